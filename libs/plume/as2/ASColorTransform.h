#pragma once

#include "plume/base/CxForm.h"
#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A ColorTransform: the multipliers and offsets of the four channels as members whose names ignore
// case, and "rgb" / "color" to write a flat colour. Class id 32.
class ASColorTransform : public ASObject {
public:
    static constexpr int kClassId = 32;

    ASColorTransform(Player* player, const CxForm& cxform);

    bool is(int classId) const override;
    bool getMemberByName(const String& name, ASValue* out) override;
    bool setMember(const String& name, const ASValue& value) override;
    using ASObject::setMember;

    CxForm cxform;
};

// Arguments 0 to 7 set the red, green, blue and alpha multipliers, then the four offsets; with none or
// more than eight nothing is set.
void applyColorTransformArguments(const FunctionCall& call, CxForm* cxform);

// The "ColorTransform" constructor native.
void colorTransformConstructor(const FunctionCall& call);

} // namespace plume
