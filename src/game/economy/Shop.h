#pragma once

#include "game/data/templates/RewardEntries.h"

#include <cstdint>
#include <string>
#include <vector>

// The shop catalogue; data.bin fills it.
class Shop {
public:
    struct Item {
        std::string name;
        uint32_t level = 0; // the player level that unlocks it
        bool unlocked = false;
        std::vector<RewardEntry> rewards; // what an action bought with it grants
        float softPrice = 0.0f;
        float hardPrice = 0.0f;
    };

    const Item* FindItem(const std::string& name) const;
    // The item of the name, or an empty default one.
    const Item& GetItem(const std::string& name) const;
    Item* FindMutableItem(const std::string& name);
    void AddItem(const std::string& name, uint32_t level = 0) {
        items_.push_back(Item{name, level, false, {}});
    }
    void UnlockItemsUpToLevel(uint32_t level);
    void EndPromotions() {}

    int hardCashShopReturnState = 0;
    // The item the mini-shop opens on.
    std::string focusItem;

private:
    std::vector<Item> items_;
};
