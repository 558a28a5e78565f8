#pragma once

#include "engine/objects/NamedObject.h"

#include <cstdint>
#include <string>

// A tab of the shop or of the bag; the name is its id.
class ShopCategory : public NamedObject {
public:
    ShopCategory() : ShopCategory(std::string()) {}
    explicit ShopCategory(const std::string& id) { SetName(id); }

    const std::string& GetId() const { return GetName(); }
    // The key of its name in the "ShopCategories" texts, also its icon's name.
    std::string GetNameKey() const { return nameKey_; }
    void SetNameKey(const std::string& key) { nameKey_ = key; }
    bool IsInShop() const { return inShop_; }
    void SetInShop(bool inShop) { inShop_ = inShop; }
    // Kept from the database record; nothing reads it.
    bool GetMiddleFlag() const { return middleFlag_; }
    void SetMiddleFlag(bool flag) { middleFlag_ = flag; }
    bool IsInBag() const { return inBag_; }
    void SetInBag(bool inBag) { inBag_ = inBag; }
    int32_t GetOrder() const { return order_; }
    void SetOrder(int32_t order) { order_ = order; }

private:
    std::string nameKey_;
    bool inShop_ = false;
    bool middleFlag_ = false;
    bool inBag_ = false;
    int32_t order_ = 0;
};

// A group of items inside a tab; the name is its id.
class ShopSubcategory : public NamedObject {
public:
    ShopSubcategory() : ShopSubcategory(std::string()) {}
    explicit ShopSubcategory(const std::string& id) { SetName(id); }

    const std::string& GetId() const { return GetName(); }
    // Kept from the database record; nothing reads it.
    const std::string& GetLabel() const { return label_; }
    void SetLabel(const std::string& label) { label_ = label; }

private:
    std::string label_;
};
