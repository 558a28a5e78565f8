/*
 * Keeps a script array as one dense list of values and answers member reads and writes on it.
 * Names made of digits and script-value keys both end up as list positions, while other names go
 * to the built-in methods or the plain object. Element writes by index pass through setAt, which
 * bounds and grows the list; push has its own bound. Construction from script runs through
 * arrayConstructor, which makes the object and lets init work out which form the arguments have.
 */
#include "plume/script/ASArray.h"

#include "plume/FunctionCall.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"

#include <cmath>

namespace plume {

namespace {

// The decimal value of a name made of digits only (the empty name is 0); false for any other name or
// one too large to be an index.
bool digitIndex(const String& name, int64_t* index) {
    int64_t value = 0;
    for (const char* p = name.c_str(); *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the name is:
        // "2147483647" passes and "2147483648" is refused. Leading zeros are accepted, so "007" is
        // 7.
        if (value > INT32_MAX) return false;
    }
    *index = value;
    return true;
}

struct OptionConstant {
    const char* name;
    int value;
};

constexpr OptionConstant kOptions[] = {
    {"CASEINSENSITIVE", ASArray::SORT_CASEINSENSITIVE},
    {"DESCENDING", ASArray::SORT_DESCENDING},
    {"UNIQUESORT", ASArray::SORT_UNIQUESORT},
    {"RETURNINDEXEDARRAY", ASArray::SORT_RETURNINDEXEDARRAY},
    {"NUMERIC", ASArray::SORT_NUMERIC},
};

} // namespace

ASArray::ASArray(Player* player) : ASObject(player) {
    setConstructor(ASValue(static_cast<ASObject*>(new ASCppFunction(player, &arrayConstructor))));
}

bool ASArray::is(int classId) const {
    return classId == CLASS_ARRAY || ASObject::is(classId);
}

// The text is built in a member, so the returned pointer lasts only until the next toString call
// on this array.
const char* ASArray::toString() {
    text_ = "";
    String buffer;
    for (int i = 0; i < elements_.size(); ++i) {
        if (i > 0) text_ += ",";
        text_ += elements_[i].toString(buffer);
    }
    return text_.c_str();
}

bool ASArray::getStandardMember(int id, ASValue* out) {
    if (id != MEMBER_LENGTH) return false;
    out->setNumber(elements_.size());
    return true;
}

// Built-in methods win over the object's own members, and elements come last. An index at or past
// the length counts as a missing member.
bool ASArray::getMemberByName(const String& name, ASValue* out) {
    if (getBuiltinMember(BUILTIN_ARRAY, name, out)) return true;
    if (ASObject::getMemberByName(name, out)) return true;
    int64_t index = 0;
    if (!digitIndex(name, &index) || index >= elements_.size()) return false;
    *out = elements_[int(index)];
    return true;
}

bool ASArray::setMember(const String& name, const ASValue& value) {
    int64_t index = 0;
    // The narrowing loses nothing because digitIndex stops at INT32_MAX. A digit name that setAt
    // refuses is not stored as a named member instead.
    if (digitIndex(name, &index)) return setAt(int32_t(index), value);
    return ASObject::setMember(name, value);
}

bool ASArray::getMember(const ASValue& key, ASValue* out) {
    const int32_t index = toInt32(key.toNumber());
    if (index < 0 || index >= elements_.size()) return false;
    *out = elements_[index];
    return true;
}

bool ASArray::setMember(const ASValue& key, const ASValue& value) {
    return setAt(toInt32(key.toNumber()), value);
}

void ASArray::enumerate(array<ASValue>* names) {
    ASObject::enumerate(names);
    for (int i = 0; i < elements_.size(); ++i)
        names->push_back(ASValue(i));
}

void ASArray::push(const ASValue& value) {
    // At the length limit the value is dropped without a signal to the caller.
    if (elements_.size() < kMaxLength) elements_.push_back(value);
}

bool ASArray::setAt(int32_t index, const ASValue& value) {
    if (index < 0 || index >= kMaxLength) return false;
    // Writing past the end makes the holes: index 5 in an array of length 2 resizes it to 6 and
    // leaves 2 to 4 undefined.
    if (index >= elements_.size()) elements_.resize(index + 1);
    elements_[index] = value;
    return true;
}

void ASArray::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    for (const ASValue& element : elements_)
        if (markReached(element.toObject())) pending->push_back(element.toObject());
}

void ASArray::clearRefs(int32_t stamp) {
    ASObject::clearRefs(stamp);
    for (ASValue& element : elements_) {
        ASObject* object = element.toObject();
        // An unreached element is blanked rather than removed, so the length and the other indices
        // stay as the script knows them.
        if (object && object->getAliveStamp() < stamp) element.setUndefined();
    }
}

void ASArray::init(const FunctionCall& call) {
    if (!call.thisPtr || !call.thisPtr->is(CLASS_ARRAY)) return;
    ASArray* self = static_cast<ASArray*>(call.thisPtr);
    // A single number is a length, not an element: 3 gives three holes and -1 gives an empty
    // array. NaN fails this test and is stored as an element.
    if (call.nargs == 1 && call.arg(0).getType() == ASValue::NUMBER && !std::isnan(call.arg(0).toNumber())) {
        const int32_t count = toInt32(call.arg(0).toNumber());
        self->elements_.resize(count < 1 ? 0 : count < kMaxLength ? count : kMaxLength);
        return;
    }
    // Here the arguments lie on the environment's stack with their count on top. The values are
    // popped from the top down, so the topmost becomes element 0. The count is cut to what the
    // stack holds, and a negative one pops nothing more.
    if (call.nargs == -1) {
        ASEnvironment* env = call.env;
        if (call.firstArgBottomIndex != -1 || !env || env->stackSize() == 0) return;
        const int32_t requested = toInt32(env->pop().toNumber());
        const int count = requested < env->stackSize() ? requested : env->stackSize();
        for (int i = 0; i < count; ++i)
            self->push(env->pop());
        return;
    }
    for (int i = 0; i < call.nargs; ++i)
        self->push(call.arg(i));
}

void arrayConstructor(const FunctionCall& call) {
    ASArray* made = new ASArray(callerPlayer(call));
    const ASValue value(static_cast<ASObject*>(made));
    // The call is const, so a copy is redirected to the new array; the arguments and environment
    // stay the caller's.
    FunctionCall filling = call;
    filling.thisPtr = made;
    filling.thisValue = &value;
    ASArray::init(filling);
    *call.result = value;
}

ASFunction* createArrayConstructor(Player* player) {
    ASCppFunction* function = new ASCppFunction(player, &arrayConstructor);
    for (const OptionConstant& option : kOptions)
        function->builtinMember(String(option.name), ASValue(option.value));
    return function;
}

} // namespace plume
