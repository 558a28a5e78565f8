// AS3Function, part: the opcodes that resolve names, read and write properties, call, construct and
// iterate, and the name resolution they share.
#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Interpreter.h"
#include "plume/as3/AS3Opcodes.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ScriptScope.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASProperty.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "plume/script/EnvironmentPool.h"

#include <cmath>

namespace plume {
namespace as3 {

namespace {

const char* const kConstructorName = "constructor";

// A checked downcast: null and objects of other kinds both give null.
ASClass* asClass(ASObject* object) {
    return object && object->is(CLASS_AS3_CLASS) ? static_cast<ASClass*>(object) : nullptr;
}

// The member lookup of an object with its class's builtin methods after its own members.
bool lookupMember(ASObject* object, int nameId, const String& text, ASValue* out) {
    // An own member comes first and so hides a builtin method of the same name.
    if (object->getMemberAt(nameId, text, out)) return true;
    ASClass* klass = asClass(object->getClassLink());
    return klass && klass->findBuiltinMethod(text, out);
}

} // namespace

// Returns the object that holds the name, not its value, so a caller can read, write or call
// through it; no getter runs here. Null means that no scope, class or package has the name.
ASObject* findProperty(AS3Function* function, array<smart_ptr<ASObject>>& scopes, int multinameIndex) {
    abc_def* abc = function->getAbc();
    const int id = abc->nameId(multinameIndex);
    const String& text = abc->nameText(multinameIndex);
    ASValue found;
    // Walks from the innermost scope outward: with scopes [global, this, activation] the
    // activation is asked first, so its variables hide members of the same name further out.
    for (int i = scopes.size() - 1; i >= 0; --i) {
        ASObject* scope = scopes[i].get();
        if (!scope) continue;
        if (lookupMember(scope, id, text, &found)) return scope;
        // Members of the class objects themselves are visible from an instance's scope, up the
        // chain of superclasses. The class is returned then, as it is the holder, and not the
        // scope.
        for (ASClass* klass = asClass(scope->getClassLink()); klass; klass = klass->getSuperClass())
            if (klass->getMemberAt(id, text, &found)) return klass;
    }
    // Only when every scope has missed does the multiname's namespace pick a package. A class of
    // that name wins over a plain package member, for which the package itself is the holder.
    AS3Engine* engine = abc->engine;
    ASPackage* package =
        engine ? engine->findPackage(abc->getMultinameNamespace(multinameIndex), false) : nullptr;
    if (!package) return nullptr;
    if (ASClass* klass = package->findClass(text, true)) return klass;
    return package->hasMember(text) ? package : nullptr;
}

// `out` must not be the same value as `value`, since it is cleared before `value` is read; callers
// therefore read into a local and store it afterwards. A missing name, undefined and null all give
// undefined without an exception.
void getProperty(const ASValue& value, int nameId, const String& text, ASValue* out, bool bind) {
    out->setUndefined();
    ASObject* object = value.toObject();
    bool found = false;
    if (object)
        found = lookupMember(object, nameId, text, out);
    else if (!value.isUndefined() && !value.isNull())
        found = value.getMember(text, out);
    if (!found) {
        out->setUndefined();
        return;
    }
    // An accessor is replaced by what its getter returns, called with the original value as
    // receiver. The result goes through a local because `out` holds the accessor while it runs.
    if (out->isProperty()) {
        ASValue read;
        out->callGetter(value, &read);
        *out = read;
    }
    // This comes after the getter, so a function that a getter returns is bound too. A function
    // that is already a binding keeps its first receiver, and members of primitive values stay
    // unbound.
    ASObject* member = out->toObject();
    if (bind && object && member && member->is(CLASS_AS3_FUNCTION) && !member->is(CLASS_AS3_FUNCTION_BINDING))
        out->setObject(new AS3FunctionBinding(object->getPlayer(), static_cast<ASFunction*>(member), object));
}

void getPropertyByKey(ASObject* object, const ASValue& key, ASValue* out) {
    out->setUndefined();
    if (!object || key.isUndefined()) return;
    // String keys take the same path as compiled names, with getters and method binding; other
    // keys go straight to the object's keyed lookup. `text` may refer into `buffer`, which
    // therefore has to outlive it.
    if (key.isString()) {
        String buffer;
        const String& text = key.toString(buffer);
        getProperty(ASValue(object), object->findSlot(text), text, out, true);
        return;
    }
    if (!object->getMember(key, out)) out->setUndefined();
}

// `object` must not be null: unlike the read above, this does not check, and OP_SETPROPERTY leaves
// before the call when the receiver is no object.
void setPropertyByKey(ASObject* object, const ASValue& key, const ASValue& value) {
    if (key.isString()) {
        String buffer;
        const String& text = key.toString(buffer);
        object->setMemberAt(object->findSlot(text), text, value);
        return;
    }
    object->setMember(key, value);
}

// The receiver travels as the call's this only, so that eight arguments fit the environment's inline
// store.
void Interpreter::popArguments(int count, ASEnvironment& env, ASValue* receiver) {
    *receiver = std::move(stack_[stack_.size() - count - 1]);
    // The receiver has to be taken first, because this also drops its place on the stack.
    moveArguments(count, env);
}

// With a stack of [x, r, a, b] and a count of 2, base is 1: b is pushed, then a, and the stack
// shrinks to [x]. The first argument thus ends on top of `env`, which is why callers pass
// env.stackSize() - 1 as its index.
void Interpreter::moveArguments(int count, ASEnvironment& env) {
    const int base = stack_.size() - count - 1;
    for (int i = stack_.size() - 1; i > base; --i)
        env.push(std::move(stack_[i]));
    stack_.resize(base);
}

bool Interpreter::readPropertyCall(PropertyCall* c) {
    c->multiname = multinameOperand();
    const int64_t count = u30();
    // The extra one is the receiver below the arguments. The sum is made in 64 bits, so a huge
    // count cannot wrap round and pass the check.
    if (failed_ || !need(count + 1)) return false;
    c->count = int(count);
    // Only the value is moved out. Its place stays below the arguments until the caller drops
    // both, so size - count - 1 remains the base of the call.
    c->receiver = std::move(stack_[stack_.size() - c->count - 1]);
    // Methods are read unbound here, since the receiver is handed to the call as its this and a
    // binding object would be wasted.
    if (const ASValue* member = cachedProperty(c->receiver, c->multiname, false))
        c->function = member;
    else
        getProperty(c->receiver, abc_->nameId(c->multiname), abc_->nameText(c->multiname), &c->read, false);
    return true;
}

const ASValue* Interpreter::cachedProperty(const ASValue& receiver, int multinameIndex, bool bind) {
    ASObject* object = receiver.toObject();
    MemberCacheEntry* site = object ? abc_->propertySite(multinameIndex) : nullptr;
    if (!site) return nullptr;
    // The site is shared by every object read through this multiname, so it is checked against
    // this object and refilled when it describes another one.
    if (!object->isCachedIn(*site)) object->cacheMember(abc_->nameText(multinameIndex), site);
    const ASValue* member = site->member;
    // An accessor needs its getter run, and a miss may still be a builtin method; both are left to
    // getProperty.
    if (!member || member->isProperty()) return nullptr;
    const ASObject* value = member->toObject();
    // Binding makes a new object for the receiver, which a shared site cannot supply, so functions
    // take the long way when `bind` is set.
    return bind && value && value->is(CLASS_AS3_FUNCTION) ? nullptr : member;
}

void Interpreter::call(uint8_t op) {
    PropertyCall c;
    if (!readPropertyCall(&c)) return;
    const int mn = c.multiname;
    const int count = c.count;
    const int base = stack_.size() - count - 1;
    const String& text = abc_->nameText(mn);
    const ASValue& function = *c.function;
    // Calling a class by name is a conversion: Type(x) gives x when x is an instance and null
    // otherwise, with no constructor run. It applies only if the property read is that very class
    // and the operand is an object; other cases go on to the ordinary call.
    if (op == OP_CALLPROPERTY && abc_->engine) {
        ASClass* klass = abc_->engine->findClass(abc_->getMultinameNamespace(mn), text, false);
        // A copy, because the resize below destroys the argument on the stack. Without arguments
        // the receiver is the value tested.
        const ASValue first = count > 0 ? stack_[base + 1] : c.receiver;
        if (klass && function.toObject() == klass && first.isObject()) {
            stack_.resize(base);
            push(AS3Function::isInstanceOf(first, klass) ? first : ASValue(static_cast<ASObject*>(nullptr)));
            return;
        }
    }
    ASValue result, thrown;
    ASObject* callee = function.toObject();
    // The arguments can stay on this stack only for a byte-code method with no native override.
    // The environment must have nothing pending either, as callInPlace takes whatever is pending
    // afterwards for the callee's exception.
    if (callee && callee->is(CLASS_AS3_FUNCTION) &&
        !static_cast<AS3Function*>(callee)->nativeOverride.toObject() &&
        f_.env->pendingException().isUndefined()) {
        callInPlace(static_cast<AS3Function*>(callee), c, text.c_str(), &result, &thrown);
    } else {
        // Other callees get an environment of their own with the arguments moved into it. Its
        // exception is taken out before the environment goes back at the end of this block.
        PooledEnvironment pooled(fn_->getPlayer());
        ASEnvironment& env = pooled.get();
        moveArguments(count, env);
        call_method(&result, function, &env, c.receiver, count, env.stackSize() - 1, text.c_str());
        thrown = std::move(env.pendingException());
    }
    if (op == OP_CALLPROPERTY) {
        push(result);
        return;
    }
    if (!thrown.isUndefined()) throwValue(thrown, pos_, true);
}

void Interpreter::callInPlace(AS3Function* callee, const PropertyCall& c, const char* name, ASValue* result,
                              ASValue* thrown) {
    const int base = stack_.size() - c.count - 1;
    // The running code may replace the property this function came from, so a reference is held
    // for the length of the call.
    const smart_ptr<ASObject> held(callee);
    ASEnvironment* env = f_.env;
    FunctionCall call;
    call.result = result;
    // A receiver that is a primitive has no object, so the value itself is passed along as well.
    call.thisPtr = c.receiver.toObject();
    call.thisValue = &c.receiver;
    call.env = env;
    call.nargs = c.count;
    call.firstArgBottomIndex = -1; // the arguments are not on the environment's stack
    call.name = name;
    callee->callOnStack(call, stack_, base);
    // Cuts back to the base whatever the callee left above it, which drops the arguments and the
    // receiver's place together.
    stack_.resize(base);
    *thrown = std::move(env->pendingException());
}

// Turns [class, a, b] with a count of 2 into [object]. The operands are gone before the class is
// checked, so the failing path also leaves exactly one value in their place.
void Interpreter::construct() {
    const int64_t wide = u30();
    if (failed_ || !need(wide + 1)) return;
    const int count = int(wide);
    PooledEnvironment pooled(fn_->getPlayer());
    ASEnvironment& env = pooled.get();
    ASValue classValue;
    popArguments(count, env, &classValue);
    ASClass* klass = asClass(classValue.toObject());
    if (!klass) {
        push(ASValue());
        return;
    }
    // Static initialization has to come before the first instance, whose initializers and
    // constructor may read static members.
    if (!klass->isInitialized()) klass->staticInit();
    // Held here because the constructor runs script while nothing on this stack refers to the
    // object yet.
    smart_ptr<ASObject> object(klass->newOp(fn_->getPlayer()));
    klass->initializeInstance(object.get());
    ASValue result;
    if (ASFunction* constructor = klass->getConstructorFunction())
        call_method(&result, ASValue(constructor), &env, ASValue(object.get()), count, env.stackSize() - 1,
                    kConstructorName);
    // The constructor's return value is ignored; constructProp, in contrast, lets it replace the
    // object.
    push(ASValue(object.get()));
}

void Interpreter::constructProp() {
    PooledEnvironment pooled(fn_->getPlayer());
    ASEnvironment& env = pooled.get();
    PropertyCall c;
    if (!readPropertyCall(&c)) return;
    moveArguments(c.count, env);
    const int mn = c.multiname;
    const String& text = abc_->nameText(mn);
    // Copied, not referenced: it may point at a cached member that is valid only until code runs,
    // and it may be overwritten below.
    ASValue function = *c.function;
    const multiname& m = abc_->multinames[mn];
    // Namespace index 0 is not looked up in the table; the empty name serves as the package.
    const String& package = m.ns ? abc_->stringAt(abc_->namespaces[m.ns].name) : abc_->emptyName;
    // When the receiver has no such object, the class constructor in this block is tried. If that
    // is missing too, undefined is pushed, so the stack depth is the same on every path.
    if (!function.isObject()) {
        AS3Function* constructor = abc_->getClassConstructor(abc_->getMultinameNamespace(mn), text);
        if (!constructor) {
            push(ASValue());
            return;
        }
        function.setObject(constructor);
    }
    smart_ptr<ASObject> object(abc_->createObject(package, text));
    ASValue result;
    call_method(&result, function, &env, ASValue(object.get()), c.count, env.stackSize() - 1,
                kConstructorName);
    // A constructor that returns something other than undefined decides the result; otherwise it
    // is the new object.
    push(result.isUndefined() ? ASValue(object.get()) : result);
}

void Interpreter::superOpcode(uint8_t op) {
    // OP_CONSTRUCTSUPER has no multiname operand. The 0 is never used as a name, since `name`
    // below takes the constructor's instead. For the others the multiname must be read before the
    // count, as they follow each other in the code.
    const int mn = op == OP_CONSTRUCTSUPER ? 0 : multinameOperand();
    // A read has no argument and a write has one, so neither carries a count; the call forms read
    // theirs from the code.
    const int64_t wide =
        op == OP_GETSUPER || op == OP_SETSUPER ? (op == OP_SETSUPER ? 1 : 0) : int64_t(u30());
    if (failed_ || !need(wide + 1)) return;
    const int count = int(wide);
    PooledEnvironment pooled(fn_->getPlayer());
    ASEnvironment& env = pooled.get();
    ASValue receiver;
    popArguments(count, env, &receiver);
    // The target comes from the running function, and the multiname only names the call. With no
    // super method the operands are still consumed, and the forms that yield a value push
    // undefined.
    ASFunction* super = fn_->getSuperMethod();
    ASValue result;
    const char* name = op == OP_CONSTRUCTSUPER ? kConstructorName : abc_->nameText(mn).c_str();
    if (super) call_method(&result, ASValue(super), &env, receiver, count, env.stackSize() - 1, name);
    // The void, setting and constructing forms leave nothing on the stack.
    if (op == OP_GETSUPER || op == OP_CALLSUPER) push(result);
}

void Interpreter::iterate(uint8_t op) {
    if (op == OP_HASNEXT2) {
        const int objectRegister = index(f_.localCount, "a local past the frame");
        const int indexRegister = index(f_.localCount, "a local past the frame");
        if (failed_) return;
        ASObject* object = local(objectRegister).toObject();
        if (!object) {
            push(ASValue(false));
            return;
        }
        array<ASValue> names;
        // The list is built anew at every step, so the position is kept as a name and not as an
        // index.
        object->enumerate(&names);
        ASValue& at = local(indexRegister);
        int next = 0;
        // A number in the register, as before the first step, starts the walk at 0. Later it holds
        // the last name given: for names [x, y], "x" leads to y and true, while "y" gives next =
        // 2, which is past the end, so false.
        if (!(at.getType() == ASValue::NUMBER && !std::isnan(at.toNumber()))) {
            String buffer;
            const String current = at.toString(buffer);
            next = -1;
            // The last match counts. With a name listed twice in a row, stopping at the first
            // match would return the same name for ever.
            for (int i = 0; i < names.size(); ++i)
                if (String(names[i].toString()) == current) next = i + 1;
            // The current name was deleted since the last step, so there is no place to go on from
            // and the walk ends.
            if (next < 0) {
                push(ASValue(false));
                return;
            }
        }
        const bool taken = next < names.size();
        at = taken ? names[next] : ASValue("");
        push(ASValue(taken));
        return;
    }
    if (!need(2)) return;
    // The key lies above the object it was taken from.
    const ASValue key = pop();
    const ASValue target = pop();
    ASObject* object = target.toObject();
    if (!object) {
        push(ASValue());
        return;
    }
    const String name(key.toString());
    ASValue value;
    // Inherited members do not count. A name deleted during the walk yields an empty text or
    // undefined instead of a stale value.
    const bool has = object->hasOwnMember(name) && object->getMemberByName(name, &value);
    if (op == OP_NEXTNAME)
        push(has ? ASValue(name) : ASValue(""));
    else
        push(has ? value : ASValue());
}

// Each case reads its operands and checks the stack depth before it pops. After a failed check it
// just leaves the switch, since bad() has already set the loop's limit to 0.
void Interpreter::objectOpcode() {
    Player* player = fn_->getPlayer();
    switch (op_) {
    case OP_FINDPROPSTRICT:
    case OP_FINDPROPERTY: {
        const int mn = multinameOperand();
        if (!failed_) push(ASValue(findProperty(fn_, scopes_, mn)));
        break;
    }
    // Finds the holder and reads the property in one step, so the holder itself never reaches the
    // stack.
    case OP_GETLEX: {
        const int mn = multinameOperand();
        if (failed_) break;
        ASValue value;
        getProperty(ASValue(findProperty(fn_, scopes_, mn)), abc_->nameId(mn), abc_->nameText(mn), &value,
                    true);
        push(value);
        break;
    }
    case OP_GETPROPERTY: {
        const int mn = multinameOperand();
        if (failed_) break;
        ASValue value;
        // A runtime name lies on the stack above the object: [o, k] becomes [value]. Once the key
        // is popped the object is on top, and the result overwrites it there.
        if (abc_->multinames[mn].isRuntimeName()) {
            if (!need(2)) break;
            const ASValue key = pop();
            getPropertyByKey(top().toObject(), key, &value);
        } else {
            if (!need(1)) break;
            // The member is copied before the top is overwritten, because that may release the
            // object the pointer leads into.
            if (const ASValue* member = cachedProperty(top(), mn, true))
                value = *member;
            else
                getProperty(top(), abc_->nameId(mn), abc_->nameText(mn), &value, true);
        }
        top() = value;
        break;
    }
    case OP_SETPROPERTY:
    case OP_INITPROPERTY: {
        const int mn = multinameOperand();
        // A failed operand comes back as index 0, so the failure is tested before the table is
        // consulted.
        const bool runtime = !failed_ && abc_->multinames[mn].isRuntimeName();
        if (failed_ || !need(runtime ? 3 : 2)) break;
        const ASValue value = pop();
        const ASValue key = runtime ? pop() : ASValue();
        const ASValue receiver = pop();
        ASObject* object = receiver.toObject();
        // The operands are already popped, so a write to something that is no object has no effect
        // and leaves the stack balanced.
        if (!object) break;
        if (runtime)
            setPropertyByKey(object, key, value);
        else
            object->setMemberAt(abc_->nameId(mn), abc_->nameText(mn), value);
        break;
    }
    case OP_DELETEPROPERTY: {
        const int mn = multinameOperand();
        const bool runtime = !failed_ && abc_->multinames[mn].isRuntimeName();
        if (failed_ || !need(runtime ? 2 : 1)) break;
        const ASValue key = runtime ? pop() : ASValue(abc_->nameText(mn));
        ASObject* object = top().toObject();
        bool deleted = false;
        // A key that is an object is passed on as it is; other keys are deleted by their text. The
        // object's place on the stack takes the boolean.
        if (object)
            deleted =
                key.isObject() ? object->deleteMember(key) : object->deleteMember(String(key.toString()));
        top() = ASValue(deleted);
        break;
    }
    case OP_GETSLOT: {
        const int slot = int(u30());
        if (failed_ || !need(1)) break;
        ASObject* object = top().toObject();
        ASValue value;
        // Without an object the read gives undefined; only a slot that an existing object lacks
        // ends the function.
        if (object && !object->getSlot(slot, &value)) bad("a slot past the object");
        top() = value;
        break;
    }
    case OP_SETSLOT: {
        const int slot = int(u30());
        if (failed_ || !need(2)) break;
        const ASValue value = pop();
        const ASValue receiver = pop();
        ASObject* object = receiver.toObject();
        if (object && !object->setSlot(slot, value)) bad("a slot past the object");
        break;
    }
    case OP_GETSUPER:
    case OP_SETSUPER:
    case OP_CALLSUPER:
    case OP_CALLSUPERVOID:
    case OP_CONSTRUCTSUPER:
        superOpcode(op_);
        break;
    case OP_CALLPROPERTY:
    case OP_CALLPROPVOID:
        call(op_);
        break;
    case OP_CONSTRUCT:
        construct();
        break;
    case OP_CONSTRUCTPROP:
        constructProp();
        break;
    case OP_NEWFUNCTION: {
        const int method = index(abc_->methods.size(), "a method past the block");
        if (failed_) break;
        // Local 0 is the method's this, so the new function keeps it however it is called later.
        push(ASValue(new AS3FunctionBinding(player, abc_->methods[method].get(), local(0).toObject())));
        break;
    }
    case OP_NEWOBJECT: {
        const int64_t wide = u30();
        // Each member takes a name and a value. Doubled in 64 bits, a count of 0x80000000 asks for
        // 4294967296 values and fails, where 32 bits would wrap it to 0.
        if (failed_ || !need(2 * wide)) break;
        const int count = int(wide);
        smart_ptr<ASObject> object(new ASObject(player));
        for (int i = 0; i < count; ++i) {
            // Pairs come off from the last to the first, with the value above its name.
            const ASValue value = pop();
            const ASValue name = pop();
            const String text(name.isString() ? name.toString() : "");
            object->setNamedMember(text, value);
        }
        push(ASValue(object.get()));
        break;
    }
    case OP_NEWARRAY: {
        const int64_t wide = u30();
        if (failed_ || !need(wide)) break;
        const int count = int(wide);
        ASArray* made = ASArray::create(player);
        // Read from the bottom up without popping, so the value pushed first becomes element 0;
        // the stack is cut back afterwards.
        for (int i = stack_.size() - count; i < stack_.size(); ++i)
            made->push(stack_[i]);
        stack_.resize(stack_.size() - count);
        push(ASValue(static_cast<ASObject*>(made)));
        break;
    }
    case OP_NEWACTIVATION: {
        // Sized from the body's traits, so every activation variable has its slot.
        ScriptScope* scope = new ScriptScope(player);
        scope->setSlotCount(fn_->activationSlots);
        push(ASValue(static_cast<ASObject*>(scope)));
        break;
    }
    case OP_NEWCLASS: {
        // The local hides the method of the same name, hence the explicit this.
        const int index = this->index(abc_->instances.size(), "a class past the block");
        if (failed_ || !need(1)) break;
        // The base class operand is not needed, because the class is looked up by the name in its
        // instance record. Without an engine the result is null.
        stack_.pop_back();
        const int name = int(abc_->instances[index]->name);
        ASClass* klass = abc_->engine ? abc_->engine->findClass(abc_->getMultinameNamespace(name),
                                                                abc_->nameText(name), true)
                                      : nullptr;
        push(ASValue(static_cast<ASObject*>(klass)));
        break;
    }
    case OP_NEWCATCH: {
        // The operand is read to move past it and to check its range; its value is not used.
        index(fn_->exceptions.size(), "an exception past the table");
        if (failed_) break;
        ASObject* found = nullptr;
        // No new scope is made: the innermost ScriptScope already on the scope stack is pushed, or
        // null if there is none.
        for (int i = scopes_.size() - 1; i >= 0 && !found; --i)
            if (scopes_[i] && scopes_[i]->is(ScriptScope::kClassId)) found = scopes_[i].get();
        push(ASValue(found));
        break;
    }
    case OP_HASNEXT2:
    case OP_NEXTNAME:
    case OP_NEXTVALUE:
        iterate(op_);
        break;
    case OP_COERCE: {
        const int mn = multinameOperand();
        if (!failed_) findProperty(fn_, scopes_, mn);
        break;
    }
    case OP_ASTYPELATE:
    case OP_ISTYPELATE: {
        if (!need(2)) break;
        ASClass* klass = asClass(pop().toObject());
        // The class is popped and the value stays on top: "is" replaces it with a boolean, while
        // "as" keeps an instance and turns anything else into null.
        const bool instance = AS3Function::isInstanceOf(top(), klass);
        if (op_ == OP_ISTYPELATE)
            top() = ASValue(instance);
        else if (!instance)
            top() = ASValue(static_cast<ASObject*>(nullptr));
        break;
    }
    default:
        break;
    }
}

} // namespace as3
} // namespace plume
