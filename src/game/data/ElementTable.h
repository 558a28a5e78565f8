#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The elements' names and their bonus multipliers against each other element, by element id. An entry
// or a multiplier comes into being when first written or read (an empty name, multiplier 0).
class ElementTable {
public:
    struct Entry {
        std::string name;
        std::map<int32_t, float> multipliers; // by the other element's index
    };

    Entry& operator[](int32_t element) { return entries_[element]; }
    float GetMultiplier(int32_t element, int32_t other) { return entries_[element].multipliers[other]; }
    size_t GetCount() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::map<int32_t, Entry> entries_;
};
