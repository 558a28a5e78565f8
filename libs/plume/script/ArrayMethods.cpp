// ASArray, part: the script methods of built-in table 9.
#include "plume/FunctionCall.h"
#include "plume/player/Natives.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ArraySorters.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"

namespace plume {

namespace {

// The array a method runs on, or null: a method taken to another object does nothing.
ASArray* self(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_ARRAY) ? static_cast<ASArray*>(call.thisPtr) : nullptr;
}

void answerArray(const FunctionCall& call, ASArray* made) {
    // Called before the new array is filled, so the result already holds a reference to it while
    // elements are added.
    call.result->setObject(made);
}

// A position argument: negative ones count from the end once; then clamped to 0 .. length.
int32_t position(const ASValue& value, int32_t length) {
    // With length 5, -2 becomes 3, -9 becomes -4 and then 0, and 8 becomes 5.
    int64_t at = toInt32(value.toNumber());
    if (at < 0) at += length;
    return int32_t(at < 0 ? 0 : at > length ? length : at);
}

void toStringMethod(const FunctionCall& call) {
    if (ASArray* a = self(call)) call.result->setString(a->toString());
}

void pushMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    for (int i = 0; i < call.nargs; ++i)
        a->push(call.arg(i));
    call.result->setNumber(a->size());
}

void popMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    // On an empty array the result is left as the caller set it.
    if (!a || a->size() == 0) return;
    *call.result = a->elements().back();
    // Removed only after the result has its copy, since back() refers to the element inside the
    // array.
    a->elements().pop_back();
}

void concatMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    ASArray* made = new ASArray(callerPlayer(call));
    answerArray(call, made);
    for (const ASValue& value : a->elements())
        made->push(value);
    for (int i = 0; i < call.nargs; ++i) {
        ASObject* other = call.arg(i).toObject();
        if (!other || !other->is(CLASS_ARRAY)) continue;
        // Loops over a copy, so the walk does not depend on the source array staying unchanged
        // while values are pushed.
        const array<ASValue> values = static_cast<ASArray*>(other)->elements();
        for (const ASValue& value : values)
            made->push(value);
    }
}

// Non-string elements and separators count as empty text.
void joinMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    const String separator(call.nargs > 0 ? call.arg(0).toString() : ",");
    String text;
    for (int i = 0; i < a->size(); ++i) {
        if (i > 0) text += separator;
        text += a->elements()[i].toString();
    }
    call.result->setString(text);
}

void reverseMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    array<ASValue>& values = a->elements();
    // Swaps from both ends towards the middle: with 5 elements it exchanges 0 with 4 and 1 with 3,
    // and element 2 stays. An empty array starts with j at -1 and skips the loop.
    for (int i = 0, j = values.size() - 1; i < j; ++i, --j) {
        ASValue kept(values[i]);
        values[i] = values[j];
        values[j] = kept;
    }
}

// Sorts a copy, so a comparison that changes the array only changes what is replaced afterwards.
template <class Before> void sortInto(ASArray* a, const Before& before) {
    array<ASValue> values = a->elements();
    sortValues(values, before);
    a->elements() = values;
}

void sortMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    // A comparison function is script and may drop the last outside reference to the array, which
    // is still written to and returned below.
    const smart_ptr<ASObject> held(a);
    const ASValue& first = call.arg(0);
    // The first argument is either a comparison function or the option bits.
    const bool custom = first.toObject() && first.toObject()->is(CLASS_FUNCTION);
    const int options = toInt32((custom ? call.arg(1) : first).toNumber());
    if (a->size() > 0) {
        // A comparison function needs an environment to run in; without one the order stays as it
        // is.
        if (custom && call.env)
            sortInto(a, CustomArraySorter(first, call.env));
        else if (!custom)
            sortInto(a, StandardArraySorter(options));
    }
    call.result->setObject(a);
}

void sortOnMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    // Without a second argument the options are 0, which gives an ascending text comparison of the
    // field.
    const int options = call.nargs >= 2 ? toInt32(call.arg(1).toNumber()) : 0;
    sortInto(a, FieldArraySorter(options, String(call.arg(0).toString())));
}

void shiftMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a || a->size() == 0) return;
    *call.result = a->elements()[0];
    // The remaining elements move down by one, so the copy into the result has to come first.
    a->elements().remove(0);
}

void unshiftMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    // Builds the new order apart and then replaces the elements, which keeps the arguments in
    // their given order: unshift(1, 2) on [3] gives [1, 2, 3] and answers 3.
    array<ASValue> values;
    for (int i = 0; i < call.nargs; ++i)
        values.push_back(call.arg(i));
    for (const ASValue& value : a->elements())
        values.push_back(value);
    a->elements() = values;
    call.result->setNumber(a->size());
}

void sliceMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    const int32_t length = a->size();
    // The end is exclusive: with length 5, slice(1, -1) has start 1 and end 4 and copies elements
    // 1 to 3. A start at or past the end gives an empty array.
    const int32_t start = call.nargs > 0 ? position(call.arg(0), length) : 0;
    const int32_t end = call.nargs > 1 ? position(call.arg(1), length) : length;
    ASArray* made = new ASArray(callerPlayer(call));
    answerArray(call, made);
    for (int32_t i = start; i < end; ++i)
        made->push(a->elements()[i]);
}

void spliceMethod(const FunctionCall& call) {
    ASArray* a = self(call);
    if (!a) return;
    const int32_t length = a->size();
    int64_t start = call.nargs > 0 ? toInt32(call.arg(0).toNumber()) : 0;
    if (start < 0) start += length;
    // The second argument is a count, not an end position. The sum is made in 64 bits because a
    // large count added to start could overflow 32; the clamps below bring it back into range.
    int64_t end = call.nargs >= 2 ? start + toInt32(call.arg(1).toNumber()) : length;
    start = start < 0 ? 0 : start > length ? length : start;
    end = end < 0 ? 0 : end > length ? length : end;
    const bool inserts = call.nargs >= 3 && !call.arg(2).isUndefined();
    ASArray* removed = new ASArray(callerPlayer(call));
    answerArray(call, removed);
    array<ASValue> kept;
    // Each element goes to exactly one of the two lists. For splice(1, 2, x) on [a, b, c, d],
    // `removed` becomes [b, c] and `kept` becomes [a, x, d].
    for (int32_t i = 0; i < length; ++i) {
        const ASValue& value = a->elements()[i];
        if (i == start && inserts) kept.push_back(call.arg(2));
        if (i >= start && i < end)
            removed->push(value);
        else
            kept.push_back(value);
    }
    // Replaced only after the loop, which reads its elements by reference from the old content.
    a->elements() = kept;
}

// Pairs script names with the functions above; a method has to be listed here for
// buildArrayMethods to install it.
constexpr BuiltinMethod kArrayMethods[] = {
    {"toString", toStringMethod}, {"push", pushMethod},     {"pop", popMethod},
    {"concat", concatMethod},     {"join", joinMethod},     {"reverse", reverseMethod},
    {"sort", sortMethod},         {"sortOn", sortOnMethod}, {"shift", shiftMethod},
    {"unshift", unshiftMethod},   {"slice", sliceMethod},   {"splice", spliceMethod},
};

} // namespace

void buildArrayMethods() {
    installMethods(BUILTIN_ARRAY, kArrayMethods);
}

} // namespace plume
