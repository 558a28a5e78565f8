#pragma once

#include <string>
#include <vector>

// The shop catalogue; data.bin fills it.
class Shop {
public:
    struct Item {
        std::string name;
    };

    const Item* FindItem(const std::string& name) const;
    void AddItem(const std::string& name) { items_.push_back(Item{name}); }
    void EndPromotions() {}

    int hardCashShopReturnState = 0;

private:
    std::vector<Item> items_;
};
