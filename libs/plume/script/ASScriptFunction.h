#pragma once

#include "plume/as2/ActionBuffer.h"
#include "plume/base/String.h"
#include "plume/script/ASFunction.h"
#include "plume/script/WithStackEntry.h"

#include <cstdint>

namespace plume {

class Character;

// A function of DefineFunction or DefineFunction2: a slice of the action buffer that defined it, the
// with-stack in force there and the display object it was defined on (weak).
class ASScriptFunction : public ASFunction {
public:
    // DefineFunction2 flags.
    enum Flags : uint16_t {
        PRELOAD_THIS = 0x01,
        SUPPRESS_THIS = 0x02,
        PRELOAD_ARGUMENTS = 0x04,
        SUPPRESS_ARGUMENTS = 0x08,
        PRELOAD_SUPER = 0x10,
        SUPPRESS_SUPER = 0x20,
        PRELOAD_ROOT = 0x40,
        PRELOAD_PARENT = 0x80,
        PRELOAD_GLOBAL = 0x100,
    };
    struct arg_spec {
        int32_t reg = 0; // 0: a local variable
        String name;
    };

    ASScriptFunction(Player* player, const ActionBuffer& code, int32_t start, const WithStack& with);

    bool is(int classId) const override;
    // The built-in "call" first, then the object's lookup.
    bool getMemberByName(const String& name, ASValue* out) override;
    void operator()(const FunctionCall& call) override;
    // Also lets go of the with-stack objects that were not reached.
    void clearRefs(int32_t stamp) override;

    void add_arg(int32_t reg, const String& name);
    void setLength(int32_t length) { length_ = length; }
    void setFunction2(uint8_t registerCount, uint16_t flags);
    void setTarget(Character* target);

    const ActionBuffer& getCode() const { return code_; }
    int32_t getStart() const { return start_; }
    int32_t getLength() const { return length_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    // The object PreloadSuper gives: the first one up the chain whose member of the call's name is
    // not this function; the level found first is kept.
    ASObject* findSuper(ASObject* thisPtr, const char* name);
    // Declares the arguments and the preloaded values of a call on `env`.
    void setUpFrame(const FunctionCall& call, ASEnvironment* env, ASObject* self);

    ActionBuffer code_;
    WithStack with_;
    int32_t start_;
    int32_t length_ = 0;
    array<arg_spec> args_;
    bool isFunction2_ = false;
    uint8_t registerCount_ = 0;
    int8_t superLevel_ = -1;
    uint16_t flags_ = 0;
    weak_ptr<Character> target_;
};

} // namespace plume
