#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/String.h"

namespace plume {

class ASEnvironment;

// The three orders of Array sort and sortOn. Each answers whether a goes before b.
class StandardArraySorter {
public:
    explicit StandardArraySorter(int options) : options_(options) {}
    bool operator()(const ASValue& a, const ASValue& b) const;

private:
    bool ascending(const ASValue& a, const ASValue& b) const;
    int options_;
};

// A script compare function: a goes before b when it answers exactly 1 for (b, a).
class CustomArraySorter {
public:
    CustomArraySorter(const ASValue& function, ASEnvironment* env) : function_(function), env_(env) {}
    bool operator()(const ASValue& a, const ASValue& b) const;

private:
    ASValue function_;
    ASEnvironment* env_;
};

// The standard order of one member of each element.
class FieldArraySorter {
public:
    FieldArraySorter(int options, const String& name) : standard_(options), name_(name) {}
    bool operator()(const ASValue& a, const ASValue& b) const;

private:
    StandardArraySorter standard_;
    String name_;
};

// A stable merge sort: ties keep their order, and a comparison that answers anything at all only
// reorders the values, never reads or writes outside them.
template <class Before> void sortValues(array<ASValue>& values, const Before& before) {
    const int n = values.size();
    array<ASValue> scratch;
    scratch.resize(n);
    for (int width = 1; width < n; width *= 2) {
        for (int left = 0; left < n; left += 2 * width) {
            const int middle = left + width < n ? left + width : n;
            const int right = left + 2 * width < n ? left + 2 * width : n;
            int i = left, j = middle, out = left;
            while (i < middle && j < right)
                scratch[out++] = before(values[j], values[i]) ? values[j++] : values[i++];
            while (i < middle)
                scratch[out++] = values[i++];
            while (j < right)
                scratch[out++] = values[j++];
        }
        for (int k = 0; k < n; ++k)
            values[k] = scratch[k];
    }
}

} // namespace plume
