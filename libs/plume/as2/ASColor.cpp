#include "plume/as2/ASColor.h"

#include "plume/FunctionCall.h"
#include "plume/base/Finite.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"

#include <cmath>

namespace plume {

namespace {

constexpr float kChannelMax = 255.0f;
constexpr float kPercent = 100.0f;
constexpr int kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3;
constexpr int kMultiplier = 0, kOffset = 1;
const char* const kTransformNames[CxForm::kChannels][2] = {
    {"ra", "rb"}, {"ga", "gb"}, {"ba", "bb"}, {"aa", "ab"}};

Character* targetOf(const FunctionCall& call) {
    ASColor* self = thisOf<ASColor>(call);
    return self ? self->getTarget() : nullptr;
}

int scaledMultiplier(const CxForm& cxform, int channel) {
    return toInt32(std::ceil(cxform.m[channel][kMultiplier] * kChannelMax));
}

void getRGB(const FunctionCall& call) {
    Character* target = targetOf(call);
    if (!target) return;
    const CxForm& c = target->getCxForm();
    call.result->setNumber(scaledMultiplier(c, kRed) << 16 | scaledMultiplier(c, kGreen) << 8 |
                           scaledMultiplier(c, kBlue));
}

void setRGB(const FunctionCall& call) {
    Character* target = targetOf(call);
    if (!target || call.nargs < 1) return;
    const int32_t n = toInt32(call.arg(0).toNumber());
    CxForm c;
    const int32_t channels[3] = {(n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF};
    for (int i = kRed; i <= kBlue; ++i) {
        c.m[i][kMultiplier] = 0;
        c.m[i][kOffset] = float(channels[i]);
    }
    target->setCxForm(c);
}

void getTransform(const FunctionCall& call) {
    Character* target = targetOf(call);
    if (!target) return;
    ASObject* made = new ASObject(callerPlayer(call));
    call.result->setObject(made);
    for (int channel = kRed; channel <= kAlpha; ++channel) {
        const int m = scaledMultiplier(target->getCxForm(), channel);
        made->setMember(String(kTransformNames[channel][0]), ASValue(float(m) / kChannelMax * kPercent));
        made->setMember(String(kTransformNames[channel][1]), ASValue(m));
    }
}

void setTransform(const FunctionCall& call) {
    Character* target = targetOf(call);
    ASObject* values = call.arg(0).toObject();
    if (!target || call.nargs < 1 || !values) return;
    CxForm c;
    for (int channel = kRed; channel <= kAlpha; ++channel) {
        ASValue value;
        if (values->getNamedMember(String(kTransformNames[channel][0]), &value))
            c.m[channel][kMultiplier] = finite(float(value.toNumber()) / kPercent);
        if (values->getNamedMember(String(kTransformNames[channel][1]), &value))
            c.m[channel][kOffset] = finite(float(value.toNumber()));
    }
    target->setCxForm(c);
}

const BuiltinMethod kColorMethods[] = {
    {"getRGB", getRGB}, {"setRGB", setRGB}, {"getTransform", getTransform}, {"setTransform", setTransform}};

} // namespace

ASColor::ASColor(Player* player, Character* target) : ASObject(player), target_(target) {
    installMethods(this, kColorMethods);
    setConstructor(ASValue(static_cast<ASObject*>(new ASCppFunction(player, &colorConstructor))));
}

bool ASColor::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void colorConstructor(const FunctionCall& call) {
    ASObject* target = call.arg(0).toObject();
    if (call.nargs != 1 || !target || !target->is(CLASS_CHARACTER)) return;
    call.result->setObject(new ASColor(callerPlayer(call), static_cast<Character*>(target)));
}

} // namespace plume
