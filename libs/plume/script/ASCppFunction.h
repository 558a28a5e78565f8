#pragma once

#include "plume/script/ASFunction.h"

namespace plume {

// A native callback as a script function.
class ASCppFunction : public ASFunction {
public:
    ASCppFunction(Player* player, NativeFunction native) : ASFunction(player), native_(native) {}

    bool is(int classId) const override;
    // The built-in "call" first, then the object's lookup.
    bool getMemberByName(const String& name, ASValue* out) override;
    void operator()(const FunctionCall& call) override;

    NativeFunction getNative() const { return native_; }

private:
    NativeFunction native_;
};

} // namespace plume
