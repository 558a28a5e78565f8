#pragma once

#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

struct FunctionCall;

// A Date: the calendar second it was made at, read back as local time by its own methods.
class ASDate : public ASObject {
public:
    static constexpr int kClassId = 36;

    explicit ASDate(Player* player);

    bool is(int classId) const override;
    int64_t getSeconds() const { return seconds_; }

private:
    int64_t seconds_;
};

// The "Date" constructor native.
void dateConstructor(const FunctionCall& call);

} // namespace plume
