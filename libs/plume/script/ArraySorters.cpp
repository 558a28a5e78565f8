/*
 * Supplies the "a goes before b" tests for sorting script arrays: by text or number, by a script
 * function, or by a named field whose two values are passed on to the standard test.
 */
#include "plume/script/ArraySorters.h"

#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/NumberConversion.h"

#include <cstring>

namespace plume {

namespace {

int compareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Folds only the ASCII letters A to Z; other bytes compare by their unsigned value.
        const unsigned char x = static_cast<unsigned char>(*a >= 'A' && *a <= 'Z' ? *a + ('a' - 'A') : *a);
        const unsigned char y = static_cast<unsigned char>(*b >= 'A' && *b <= 'Z' ? *b + ('a' - 'A') : *b);
        if (x != y || !x) return int(x) - int(y);
    }
}

} // namespace

bool StandardArraySorter::ascending(const ASValue& a, const ASValue& b) const {
    if (options_ & ASArray::SORT_NUMERIC) return a.toNumber() < b.toNumber();
    const char* x = a.toString();
    const char* y = b.toString();
    if (options_ & ASArray::SORT_CASEINSENSITIVE) {
        // Texts that differ only in case fall through to the exact comparison, so "A" goes before
        // "a".
        const int folded = compareFolded(x, y);
        if (folded != 0) return folded < 0;
    }
    return std::strcmp(x, y) < 0;
}

bool StandardArraySorter::operator()(const ASValue& a, const ASValue& b) const {
    // Descending swaps the operands instead of negating the answer, so equal values still give
    // false both ways.
    return options_ & ASArray::SORT_DESCENDING ? ascending(b, a) : ascending(a, b);
}

bool CustomArraySorter::operator()(const ASValue& a, const ASValue& b) const {
    const int before = env_->stackSize();
    env_->push(a);
    // b is on top and so is the first argument: an answer of 1 says b is greater, which puts a
    // first.
    env_->push(b);
    ASValue answer;
    call_method(&answer, function_, env_, function_, 2, env_->stackSize() - 1, "???");
    env_->dropTo(before);
    return toInt32(answer.toNumber()) == 1;
}

bool FieldArraySorter::operator()(const ASValue& a, const ASValue& b) const {
    ASValue x, y;
    if (!a.getMember(name_, &x)) x.setUndefined();
    if (!b.getMember(name_, &y)) y.setUndefined();
    // The member can be a property rather than a value; its getter runs with the element as
    // `this`.
    if (x.isProperty()) x.callGetter(a, &x);
    if (y.isProperty()) y.callGetter(b, &y);
    return standard_(x, y);
}

} // namespace plume
