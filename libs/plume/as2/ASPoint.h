#pragma once

#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A Point of the geometry package: x, y and the computed length, with add, subtract and normalize.
// Class id 29.
class ASPoint : public ASObject {
public:
    static constexpr int kClassId = 29;

    ASPoint(Player* player, float x, float y);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;

    float x = 0, y = 0;
};

// The "Point" constructor native.
void pointConstructor(const FunctionCall& call);

} // namespace plume
