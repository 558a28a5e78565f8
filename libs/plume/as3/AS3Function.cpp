/*
 * Runs ActionScript 3 methods: it lays out a call's locals, builds the value and scope stacks and
 * hands the frame to the interpreter. A call either gets locals of its own through run or uses the
 * caller's stack through callOnStack; both pass the depth guard and meet in runOver, which fills
 * in default arguments. The exception lookup used by the interpreter also lives here, with the
 * instance test it relies on. A binding wraps a function with a fixed this and forwards calls to
 * it.
 */
#include "plume/as3/AS3Function.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Frame.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "plume/script/ScriptLimits.h"

#include <cstdio>
#include <new>

namespace plume {

namespace {

constexpr int kBindingTextSize = 64;

// Keeps `inline` values in place and uses the heap only past them.
template <class T, int N> struct InlineArray {
    InlineArray(int reserve) : values(store, N) { values.reserve(reserve); }
    // Raw bytes aligned for T, so no T is built merely by creating the struct.
    alignas(T) unsigned char store[N * sizeof(T)];
    array<T> values;
};

// The locals of one call, each built once in its place: this, the arguments, then undefined ones.
// Inline up to kInlineLocals, on the heap past them.
class CallLocals {
public:
    // Needs a count of at least 1, for this, and a given below count. With count 5 and given 2,
    // place 0 is this, 1 and 2 are the arguments, and 3 and 4 become undefined. A count of 10
    // still fits inline and 11 goes to the heap.
    CallLocals(int count, const FunctionCall& call, int given)
        : count_(count), values_(count <= AS3Function::kInlineLocals
                                     ? reinterpret_cast<ASValue*>(store_)
                                     : static_cast<ASValue*>(allocate(sizeof(ASValue) * size_t(count)))) {
        new (values_) ASValue(call.thisPtr);
        for (int i = 0; i < given; ++i)
            new (values_ + 1 + i) ASValue(call.arg(i));
        for (int i = 1 + given; i < count_; ++i)
            new (values_ + i) ASValue();
    }
    // The places were built by placement new, so their destructors are run by hand. Memory is
    // freed only when it is not the inline store, with the same size it was allocated with.
    ~CallLocals() {
        for (int i = 0; i < count_; ++i)
            values_[i].~ASValue();
        if (values_ != reinterpret_cast<ASValue*>(store_))
            deallocate(values_, sizeof(ASValue) * size_t(count_));
    }
    // values_ may point into this object's own store_, so a copy would point into the wrong
    // object.
    CallLocals(const CallLocals&) = delete;
    CallLocals& operator=(const CallLocals&) = delete;

    ASValue* values() { return values_; }
    int count() const { return count_; }

private:
    alignas(ASValue) unsigned char store_[AS3Function::kInlineLocals * sizeof(ASValue)];
    int count_;
    ASValue* values_;
};

ASClass* topLevelClass(Player* player, const char* name) {
    AS3Engine* engine = player ? player->getAS3Engine() : nullptr;
    return engine ? engine->findClass(String(""), String(name), false) : nullptr;
}

} // namespace

AS3Function::AS3Function(abc_def* block, int methodIndex, Player* player)
    : ASFunction(player), abc(block), index(methodIndex) {}

AS3Function::~AS3Function() = default;

bool AS3Function::is(int classId) const {
    return classId == CLASS_AS3_FUNCTION || ASFunction::is(classId);
}

bool AS3Function::getMemberByName(const String& name, ASValue* out) {
    if (getBuiltinMember(BUILTIN_AS3_FUNCTION, name, out)) return true;
    return ASFunction::getMemberByName(name, out);
}

void AS3Function::operator()(const FunctionCall& call) {
    // An object in nativeOverride replaces the body entirely: the bytecode is not run even when
    // that object is no function.
    if (ASObject* native = nativeOverride.toObject()) {
        if (ASFunction* f = native->is(CLASS_FUNCTION) ? static_cast<ASFunction*>(native) : nullptr)
            (*f)(call);
        return;
    }
    // The script may drop the last other reference to this function while its body is still
    // running.
    const smart_ptr<ASFunction> held(this);
    run(call);
}

// Place 0 is this and argument i sits at i + 1. With one parameter, three arguments and a
// localCount of 4, places 2 and 3 are cleared, as those arguments have no parameter. Past the
// depth limit the call returns without touching the result.
void AS3Function::callOnStack(const FunctionCall& call, array<ASValue>& stack, int base) {
    const CallDepthGuard depth("", call.name);
    if (!depth.entered()) return;
    const int count = localCount + 1;
    // Growing may move the storage, so the size is settled before the pointer is taken. For the
    // same reason the caller's stack must not grow while the body runs over it.
    if (stack.size() < base + count) stack.resize(base + count);
    ASValue* locals = stack.data() + base;
    locals[0].setObject(call.thisPtr);
    // Arguments past the parameters are no locals.
    for (int i = paramTypes.size(); i < call.nargs && i < localCount; ++i)
        locals[i + 1].setUndefined();
    runOver(call, locals, count);
}

void AS3Function::run(const FunctionCall& call) {
    const CallDepthGuard depth("", call.name);
    if (!depth.entered()) return;
    const int params = paramTypes.size();
    // Capped by the parameters here and by localCount below, so a surplus argument is never
    // written past the locals.
    const int given = call.nargs < params ? call.nargs : params;
    CallLocals locals(localCount + 1, call, given < localCount ? given : localCount);
    runOver(call, locals.values(), locals.count());
}

void AS3Function::runOver(const FunctionCall& call, ASValue* locals, int count) {
    const int params = paramTypes.size();
    if ((flags & kHasOptional) && call.nargs < params) {
        abc_def* block = abc.get();
        for (int p = call.nargs; p < params && p < localCount; ++p) {
            // Defaults belong to the last parameters. With three parameters, two options and one
            // argument, p = 1 takes option 0 and p = 2 takes option 1, stored in places 2 and 3. A
            // negative index means a parameter without a default, which is left as it is.
            const int option = options.size() - (params - p);
            if (option >= 0 && block)
                block->getConstantValue(options[option].kind, options[option].value, &locals[p + 1]);
        }
    }
    InlineArray<ASValue, kInlineStack> stack(maxStack + 1);
    InlineArray<smart_ptr<ASObject>, kInlineScopes> scopes(maxScopeDepth + 1);
    AS3Frame frame;
    frame.function = this;
    frame.locals = locals;
    frame.localCount = count;
    frame.stack = &stack.values;
    frame.scopes = &scopes.values;
    frame.result = call.result;
    if (call.env) {
        frame.env = call.env;
        execute(frame);
    } else {
        // The frame needs an environment in any case, because an exception without a handler is
        // stored in it.
        ASEnvironment own(getPlayer());
        frame.env = &own;
        execute(frame);
    }
    stack.values.resize(0);
    scopes.values.resize(0);
}

// Entries are tried in table order and the first match wins, so an inner range has to be listed
// before the one around it.
except_info* AS3Function::findHandler(const ASValue& value, int position) {
    abc_def* block = abc.get();
    if (!block) return nullptr;
    for (const smart_ptr<except_info>& entry : exceptions) {
        // Both ends count as inside: a range from 10 to 20 covers position 20 but not 21.
        if (position < entry->from || position > entry->to) continue;
        // A type index of 0 names no type and is matched as Object. A named type that cannot be
        // found gives null, which isInstanceOf answers with false, so the search moves on.
        ASClass* type =
            entry->excType == 0
                ? topLevelClass(getPlayer(), "Object")
                : (block->engine ? block->engine->findClass(block->getMultinameNamespace(entry->excType),
                                                            block->nameText(entry->excType), true)
                                 : nullptr);
        if (isInstanceOf(value, type)) return entry.get();
    }
    return nullptr;
}

// Tries the class link and its ancestors first, then the value's own test against the class and
// against its constructor function. The last two tests accept functions for Function and objects
// for Object, which may carry no class link.
bool AS3Function::isInstanceOf(const ASValue& value, ASClass* klass) {
    if (!klass) return false;
    ASObject* object = value.toObject();
    ASObject* link = object ? object->getClassLink() : nullptr;
    if (link && link->is(CLASS_AS3_CLASS) && ASClass::inherits(static_cast<ASClass*>(link), klass))
        return true;
    if (value.instanceOf(klass)) return true;
    if (klass->getConstructorFunction() && value.instanceOf(klass->getConstructorFunction())) return true;
    Player* player = klass->getPlayer();
    if (value.isFunction() && klass == topLevelClass(player, "Function")) return true;
    // The object check keeps a null object value from passing as an Object here.
    if (value.isObject() && object && klass == topLevelClass(player, "Object")) return true;
    return false;
}

// The function is owned but this is held weakly, so a stored binding does not keep its object
// alive. Once that object has gone, a call runs with a null this.
AS3FunctionBinding::AS3FunctionBinding(Player* player, ASFunction* function, ASObject* boundThis)
    : ASFunction(player), function_(function), boundThis_(boundThis) {}

bool AS3FunctionBinding::is(int classId) const {
    return classId == CLASS_AS3_FUNCTION_BINDING || ASFunction::is(classId);
}

const char* AS3FunctionBinding::toString() {
    // One buffer serves all bindings, so the text lasts until the next call on any of them. Up to
    // 53 characters of the inner text fit beside the suffix and the terminator; longer results are
    // cut.
    static char text[kBindingTextSize];
    const char* inner = function_ ? function_->toString() : nullptr;
    std::snprintf(text, sizeof text, "%s (binding)", inner ? inner : "");
    return text;
}

bool AS3FunctionBinding::getMemberByName(const String& name, ASValue* out) {
    if (getBuiltinMember(BUILTIN_AS3_FUNCTION, name, out)) return true;
    return ASFunction::getMemberByName(name, out);
}

void AS3FunctionBinding::operator()(const FunctionCall& call) {
    if (!function_) return;
    // Works on a copy, so the caller's record keeps its own this. thisValue lives on this stack
    // frame and is valid only until the call returns.
    FunctionCall bound = call;
    ASObject* self = boundThis_.get();
    const ASValue thisValue(self);
    bound.thisPtr = self;
    bound.thisValue = &thisValue;
    // The called code may release this binding, and function_ with it, so the function is held
    // separately until it returns.
    const smart_ptr<ASFunction> held(function_.get());
    (*held)(bound);
}

void AS3FunctionBinding::clearRefs(int32_t stamp) {
    ASFunction::clearRefs(stamp);
    // A stamp below the current one means that the function was not reached in this pass, so the
    // reference is let go.
    if (function_ && function_->getAliveStamp() < stamp) function_ = nullptr;
}

void AS3FunctionBinding::markReferences(array<ASObject*>* pending) {
    ASFunction::markReferences(pending);
    // Only the function is marked; boundThis_ is left out in keeping with its weak hold.
    if (markReached(function_.get())) pending->push_back(function_.get());
}

} // namespace plume
