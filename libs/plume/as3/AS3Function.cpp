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

namespace plume {

namespace {

constexpr int kBindingTextSize = 64;

// Keeps `inline` values in place and uses the heap only past them.
template <class T, int N> struct InlineArray {
    InlineArray(int reserve) : values(store, N) { values.reserve(reserve); }
    alignas(T) unsigned char store[N * sizeof(T)];
    array<T> values;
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
    if (ASObject* native = nativeOverride.toObject()) {
        if (ASFunction* f = native->is(CLASS_FUNCTION) ? static_cast<ASFunction*>(native) : nullptr)
            (*f)(call);
        return;
    }
    const smart_ptr<ASFunction> held(this);
    run(call, [&call](int i) -> const ASValue& { return call.arg(i); });
}

void AS3Function::callWithArguments(const FunctionCall& call, const ASValue* arguments) {
    run(call, [arguments](int i) -> const ASValue& { return arguments[i]; });
}

template <class Argument> void AS3Function::run(const FunctionCall& call, const Argument& argument) {
    const CallDepthGuard depth("", call.name);
    if (!depth.entered()) return;
    InlineArray<ASValue, kInlineLocals> locals(localCount + 1);
    locals.values.resize(localCount + 1);
    locals.values[0].setObject(call.thisPtr);
    const int params = paramTypes.size();
    const int given = call.nargs < params ? call.nargs : params;
    for (int i = 0; i < given && i < localCount; ++i)
        locals.values[i + 1] = argument(i);
    if ((flags & kHasOptional) && call.nargs < params) {
        abc_def* block = abc.get();
        for (int p = call.nargs; p < params && p < localCount; ++p) {
            const int option = options.size() - (params - p);
            if (option >= 0 && block)
                block->getConstantValue(options[option].kind, options[option].value, &locals.values[p + 1]);
        }
    }
    InlineArray<ASValue, kInlineStack> stack(maxStack + 1);
    InlineArray<smart_ptr<ASObject>, kInlineScopes> scopes(maxScopeDepth + 1);
    AS3Frame frame;
    frame.function = this;
    frame.locals = locals.values.data();
    frame.localCount = locals.values.size();
    frame.stack = &stack.values;
    frame.scopes = &scopes.values;
    frame.result = call.result;
    if (call.env) {
        frame.env = call.env;
        execute(frame);
    } else {
        ASEnvironment own(getPlayer());
        frame.env = &own;
        execute(frame);
    }
    stack.values.resize(0);
    scopes.values.resize(0);
    locals.values.resize(0);
}

except_info* AS3Function::findHandler(const ASValue& value, int position) {
    abc_def* block = abc.get();
    if (!block) return nullptr;
    for (const smart_ptr<except_info>& entry : exceptions) {
        if (position < entry->from || position > entry->to) continue;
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
    if (value.isObject() && object && klass == topLevelClass(player, "Object")) return true;
    return false;
}

AS3FunctionBinding::AS3FunctionBinding(Player* player, ASFunction* function, ASObject* boundThis)
    : ASFunction(player), function_(function), boundThis_(boundThis) {}

bool AS3FunctionBinding::is(int classId) const {
    return classId == CLASS_AS3_FUNCTION_BINDING || ASFunction::is(classId);
}

const char* AS3FunctionBinding::toString() {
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
    FunctionCall bound = call;
    ASObject* self = boundThis_.get();
    const ASValue thisValue(self);
    bound.thisPtr = self;
    bound.thisValue = &thisValue;
    const smart_ptr<ASFunction> held(function_.get());
    (*held)(bound);
}

void AS3FunctionBinding::clearRefs(int32_t stamp) {
    ASFunction::clearRefs(stamp);
    if (function_ && function_->getAliveStamp() < stamp) function_ = nullptr;
}

void AS3FunctionBinding::markReferences(array<ASObject*>* pending) {
    ASFunction::markReferences(pending);
    if (markReached(function_.get())) pending->push_back(function_.get());
}

} // namespace plume
