#include "plume/as2/ASColorTransform.h"

#include "plume/base/String.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/NumberConversion.h"

#include <strings.h>

namespace plume {

namespace {

constexpr int kTransformMultiplier = 0, kTransformOffset = 1;
constexpr int kArgumentCount = 2 * CxForm::kChannels;
constexpr int kTransformAlpha = 3;
constexpr float kFullOffset = 255.0f;
constexpr int kFlatColour = -1;

struct Member {
    const char* name;
    int channel; // kFlatColour: "rgb" and "color"
    int part;
};

const Member kMembers[] = {
    {"redMultiplier", 0, kTransformMultiplier},
    {"greenMultiplier", 1, kTransformMultiplier},
    {"blueMultiplier", 2, kTransformMultiplier},
    {"alphaMultiplier", 3, kTransformMultiplier},
    {"redOffset", 0, kTransformOffset},
    {"greenOffset", 1, kTransformOffset},
    {"blueOffset", 2, kTransformOffset},
    {"alphaOffset", 3, kTransformOffset},
    {"rgb", kFlatColour, 0},
    {"color", kFlatColour, 0},
};

const Member* findChannelMember(const String& name) {
    for (const Member& member : kMembers)
        if (strcasecmp(member.name, name.c_str()) == 0) return &member;
    return nullptr;
}

void setFlatColour(CxForm* cxform, int32_t rgb) {
    const int32_t channels[] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
    for (int channel = 0; channel < CxForm::kChannels; ++channel) {
        cxform->m[channel][kTransformMultiplier] = 0;
        cxform->m[channel][kTransformOffset] =
            channel == kTransformAlpha ? kFullOffset : float(channels[channel]);
    }
}

} // namespace

ASColorTransform::ASColorTransform(Player* player, const CxForm& cxform) : ASObject(player), cxform(cxform) {}

bool ASColorTransform::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

bool ASColorTransform::getMemberByName(const String& name, ASValue* out) {
    const Member* member = findChannelMember(name);
    if (!member) return ASObject::getMemberByName(name, out);
    if (member->channel == kFlatColour)
        out->setUndefined();
    else
        out->setNumber(cxform.m[member->channel][member->part]);
    return true;
}

bool ASColorTransform::setMember(const String& name, const ASValue& value) {
    const Member* member = findChannelMember(name);
    if (!member) return ASObject::setMember(name, value);
    if (member->channel == kFlatColour)
        setFlatColour(&cxform, toInt32(value.toNumber()));
    else
        cxform.m[member->channel][member->part] = finiteFloat(value);
    return true;
}

void applyColorTransformArguments(const FunctionCall& call, CxForm* cxform) {
    if (call.nargs < 1 || call.nargs > kArgumentCount) return;
    for (int i = 0; i < call.nargs; ++i)
        cxform->m[i % CxForm::kChannels][i < CxForm::kChannels ? kTransformMultiplier : kTransformOffset] =
            finiteFloat(call.arg(i));
}

void colorTransformConstructor(const FunctionCall& call) {
    ASColorTransform* made = new ASColorTransform(callerPlayer(call), CxForm());
    applyColorTransformArguments(call, &made->cxform);
    call.result->setObject(made);
}

} // namespace plume
