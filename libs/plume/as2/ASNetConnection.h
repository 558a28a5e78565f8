#pragma once

#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A NetConnection: nothing is ever connected; "connect" accepts only the null object. Class id 33.
class ASNetConnection : public ASObject {
public:
    static constexpr int kClassId = 33;

    explicit ASNetConnection(Player* player);

    bool is(int classId) const override;
};

// The "NetConnection" constructor native.
void netConnectionConstructor(const FunctionCall& call);

} // namespace plume
