#pragma once

#include "plume/script/ASObject.h"

namespace plume {

// The stage of an AS2 movie: "width" and "height" members, 1 until a movie root answers them.
class as_stage : public ASObject {
public:
    explicit as_stage(Player* player);
    bool is(int classId) const override;
};

} // namespace plume
