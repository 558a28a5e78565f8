/*
 * Runs the bytecode functions that scripts define. A call picks an environment, works out `this`,
 * fills a frame with arguments and preloaded values, executes the slice of code_ and then cuts the
 * environment back to its earlier sizes. Functions marked by setFunction2 get a register file as
 * well as named locals; the others use named locals alone. The garbage collection passes mark and
 * clear the with-stack objects, while the target clip is held weakly and pinned only during a
 * call.
 */
#include "plume/script/ASScriptFunction.h"

#include "plume/FunctionCall.h"
#include "plume/display/Character.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"
#include "plume/script/ScriptLimits.h"

namespace plume {

namespace {

ASObject* rootMovie(Player* player) {
    Root* root = player ? player->getRoot() : nullptr;
    return root ? root->getRootMovie() : nullptr;
}

} // namespace

// length_ starts at 0 and operator() hands it to execute, so setLength has to come before the
// first call.
ASScriptFunction::ASScriptFunction(Player* player, const ActionBuffer& code, int32_t start,
                                   const WithStack& with)
    : ASFunction(player), code_(code), with_(with), start_(start) {}

bool ASScriptFunction::is(int classId) const {
    return classId == CLASS_SCRIPT_FUNCTION || ASFunction::is(classId);
}

bool ASScriptFunction::getMemberByName(const String& name, ASValue* out) {
    return getBuiltinMember(BUILTIN_SCRIPT_FUNCTION, name, out) || ASFunction::getMemberByName(name, out);
}

void ASScriptFunction::add_arg(int32_t reg, const String& name) {
    arg_spec spec;
    spec.reg = reg;
    spec.name = name;
    args_.push_back(spec);
}

void ASScriptFunction::setFunction2(uint8_t registerCount, uint16_t flags) {
    isFunction2_ = true;
    registerCount_ = registerCount;
    flags_ = flags;
}

void ASScriptFunction::setTarget(Character* target) {
    target_ = target;
}

void ASScriptFunction::markReferences(array<ASObject*>* pending) {
    ASFunction::markReferences(pending);
    for (WithStackEntry& entry : with_)
        if (markReached(entry.object.get())) pending->push_back(entry.object.get());
}

void ASScriptFunction::clearRefs(int32_t stamp) {
    ASFunction::clearRefs(stamp);
    // Only the object pointer is dropped; the entry stays, so the with-stack keeps its depth.
    for (WithStackEntry& entry : with_)
        if (entry.object && entry.object->getAliveStamp() < stamp) entry.object = nullptr;
}

// The first search walks up the prototypes and stores the depth where it stops in superLevel_;
// later calls go straight to that depth. If the nearest prototype holds this very function under
// `name` and the next one holds another, the search stops at depth 1. A chain that ends early
// gives null.
ASObject* ASScriptFunction::findSuper(ASObject* thisPtr, const char* name) {
    ASObject* level = thisPtr ? thisPtr->getProto() : nullptr;
    if (superLevel_ >= 0) {
        for (int i = 0; i < superLevel_ && level; ++i)
            level = level->getProto();
        return level;
    }
    const String called(name);
    for (int8_t depth = 0; level; ++depth) {
        superLevel_ = depth;
        ASValue own;
        if (!level->getMemberByName(called, &own) || own.toObject() != this) return level;
        level = level->getProto();
    }
    return nullptr;
}

void ASScriptFunction::setUpFrame(const FunctionCall& call, ASEnvironment* env, ASObject* self) {
    const int declared = call.nargs < args_.size() ? call.nargs : args_.size();
    const ASValue thisValue(self);
    const ASValue super(call.thisPtr ? call.thisPtr->getProto() : nullptr);
    if (!isFunction2_) {
        for (int i = 0; i < declared; ++i)
            env->addLocal(args_[i].name, call.arg(i));
        env->setLocal(String("this"), thisValue);
        if (call.thisPtr) env->addLocal(String("super"), super);
        return;
    }
    array<ASValue>& registers = env->localRegisters();
    const int fileSize = registerCount_ + 1;
    // The new file is the tail of the shared register array and is addressed from the end: with
    // registerCount_ 4, fileSize is 5, register 0 is the last element and register 4 the fifth
    // from the end.
    registers.resize(registers.size() + fileSize);
    env->setRegisterFileSize(fileSize);
    auto reg = [&registers](int n) -> ASValue& { return registers[registers.size() - 1 - n]; };
    for (int i = 0; i < declared; ++i) {
        if (args_[i].reg != 0 && args_[i].reg < fileSize)
            reg(args_[i].reg) = call.arg(i);
        else if (args_[i].reg == 0)
            env->addLocal(args_[i].name, call.arg(i));
    }
    // Preloads take registers from 1 upward in the fixed order of the tests below, so `this` and
    // the root alone land in 1 and 2. They run after the arguments and overwrite one placed in the
    // same register.
    int n = 1;
    auto preload = [&](const ASValue& value) {
        if (n < fileSize) reg(n) = value;
        ++n;
    };
    if (flags_ & PRELOAD_THIS) preload(thisValue);
    if (!(flags_ & SUPPRESS_THIS)) env->addLocal(String("this"), thisValue);
    ASValue arguments;
    if (!(flags_ & SUPPRESS_ARGUMENTS) || (flags_ & PRELOAD_ARGUMENTS)) {
        ASArray* list = new ASArray(env->getPlayer());
        arguments.setObject(list);
        for (int i = 0; i < call.nargs; ++i)
            list->push(call.arg(i));
    }
    if (flags_ & PRELOAD_ARGUMENTS) preload(arguments);
    if (!(flags_ & SUPPRESS_ARGUMENTS)) env->addLocal(String("arguments"), arguments);
    if (flags_ & PRELOAD_SUPER) {
        ASValue value;
        if (call.thisPtr) value.setObject(findSuper(call.thisPtr, call.name));
        preload(value);
    }
    if (!(flags_ & SUPPRESS_SUPER) && call.thisPtr) env->addLocal(String("super"), super);
    if (flags_ & PRELOAD_ROOT) preload(ASValue(rootMovie(env->getPlayer())));
    if (flags_ & PRELOAD_PARENT) preload(env->getVariable(String("_parent"), WithStack()));
    if (flags_ & PRELOAD_GLOBAL) {
        Player* player = getPlayer();
        preload(ASValue(player ? player->getGlobal() : nullptr));
    }
}

void ASScriptFunction::operator()(const FunctionCall& call) {
    const CallDepthGuard depth("", call.name);
    if (!depth.entered()) return;
    // target_ is weak, so this strong pointer keeps the clip alive if the body removes it.
    const smart_ptr<Character> target(target_.get());
    ASEnvironment* env = call.env;
    if (call.thisPtr && call.thisPtr->is(CLASS_CHARACTER))
        if (ASEnvironment* own = static_cast<Character*>(call.thisPtr)->getEnvironment()) env = own;
    if (!env) return;
    ASObject* self = nullptr;
    if (call.thisPtr) {
        ASObject* inner = call.thisPtr->getThisPtr();
        self = inner ? inner : call.thisPtr;
    } else {
        self = env->getTarget();
    }
    // The defining clip's environment replaces the one chosen above, but only while the clip has a
    // depth or is a parentless one with id -1. `self` is already fixed, so a call without `this`
    // keeps the earlier environment's target.
    if (target && (target->getDepth() != 0 || (!target->getParent() && target->getId() == -1)))
        if (ASEnvironment* own = target->getEnvironment()) env = own;

    // The sizes must be read from the final env before anything is added to it. Cutting back to
    // them after execute leaves the locals and registers of an enclosing call in place.
    const int stackBefore = env->stackSize();
    const int framesBefore = env->localFrames().size();
    const int registersBefore = env->localRegisters().size();
    const int fileBefore = env->registerFileSize();
    env->addLocal(String(), ASValue());
    setUpFrame(call, env, self);
    code_.execute(env, start_, length_, call.result, with_, isFunction2_);
    if (env->stackSize() != stackBefore) env->dropTo(stackBefore);
    env->localFrames().resize(framesBefore);
    if (isFunction2_) {
        env->localRegisters().resize(registersBefore);
        env->setRegisterFileSize(fileBefore);
    }
}

} // namespace plume
