/*
 * Turns a frame label into text and answers its two script members; the frame is stored from 0 but
 * shown from 1, so a stored 0 reads as 1.
 */
#include "plume/as3/ASFrameLabel.h"

#include <cstdio>

namespace plume {

namespace {
constexpr int kTextSize = 512;
}

const char* ASFrameLabel::toString() {
    static char text[kTextSize];
    // Text beyond 511 characters is cut to fit.
    std::snprintf(text, sizeof text, "[FrameLabel %d:%s]", frame + 1, name.c_str());
    return text;
}

bool ASFrameLabel::getStandardMember(int id, ASValue* out) {
    if (id == kNameMember) {
        out->setString(name);
        return true;
    }
    if (id == kFrameMember) {
        out->setNumber(frame + 1);
        return true;
    }
    return false;
}

ASObject* createFrameLabel(Player* player) {
    return new ASFrameLabel(player);
}

} // namespace plume
