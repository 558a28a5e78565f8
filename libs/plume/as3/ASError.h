#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

// The top-level Error's instances: a message. Class ids 47 and 0.
class ASError : public ASObject {
public:
    static constexpr int kClassId = 47;
    static constexpr int kMessageMember = 83;

    explicit ASError(Player* player) : ASObject(player) {}

    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
    // "[Error] " and the message, in one buffer the next call overwrites.
    const char* toString() override;
    bool getStandardMember(int id, ASValue* out) override;

    String message;
};

} // namespace plume
