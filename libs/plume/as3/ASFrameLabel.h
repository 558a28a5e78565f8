#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

// One frame label of a clip: its 0-based frame and its text. Class ids 49 and 0.
class ASFrameLabel : public ASObject {
public:
    static constexpr int kClassId = 49;
    static constexpr int kNameMember = 13;
    static constexpr int kFrameMember = 82;

    explicit ASFrameLabel(Player* player) : ASObject(player) {}

    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
    // "[FrameLabel %d:%s]" with the 1-based frame, in one buffer the next call overwrites.
    const char* toString() override;
    bool getStandardMember(int id, ASValue* out) override;

    int32_t frame = 0;
    String name;
};

ASObject* createFrameLabel(Player* player);

} // namespace plume
