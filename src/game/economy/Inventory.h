#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class SaveArchive;

// The player's bag: how many of each item the player holds without having placed it. Walked from
// the greatest name to the smallest.
class Inventory {
public:
    using Items = std::map<std::string, int32_t, std::greater<std::string>>;

    int32_t GetCount(const std::string& name) const;
    // A held name loses its entry once its count falls to 0 or below. An absent name is only
    // inserted for a positive delta: taking what is not held must not store a debt.
    void Add(const std::string& name, int32_t delta);
    void Remove(const std::string& name, int32_t count) { Add(name, -count); }
    const Items& GetItems() const { return items_; }

    // Count, then each name (pooled) with its count. Loading keeps the counts already held, drops
    // entries of no items (a count of 0 or below) and stops at the first failed read.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    Items items_;
};
