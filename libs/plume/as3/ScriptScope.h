#pragma once

#include "plume/script/ASObject.h"

namespace plume {

// A script's global object and a method's activation object. Class id 56 only.
class ScriptScope : public ASObject {
public:
    static constexpr int kClassId = 56;
    explicit ScriptScope(Player* player) : ASObject(player) {}
    bool is(int classId) const override { return classId == kClassId; }
    const char* toString() override { return "[object ScriptScope]"; }
};

} // namespace plume
