#pragma once

#include "plume/script/ASObject.h"

namespace plume {

class ASClass;

// A Rectangle of flash.geom, kept as its four edges. Writing x or y moves that edge only, so the
// rectangle resizes. Class ids 60 and 0.
class ASRectangle : public ASObject {
public:
    static constexpr int kClassId = 60;

    explicit ASRectangle(Player* player);

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;
    bool setStandardMember(int id, const ASValue& value) override;

    float left = 0, right = 0, top = 0, bottom = 0;
};

// The Rectangle class with its constructor, "contains" and "intersects".
ASClass* createRectangleClass(Player* player);

} // namespace plume
