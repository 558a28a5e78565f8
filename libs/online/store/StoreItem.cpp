/*
 * Looks up a product's values in two separate maps, texts and numbers, so a number asked for as a
 * text gives null.
 */
#include "online/store/StoreItem.h"

const char* StoreItem::GetStringProperty(const std::string& name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second.c_str();
}

int32_t StoreItem::GetIntProperty(const std::string& name) const {
    return static_cast<int32_t>(GetNumberProperty(name));
}

double StoreItem::GetNumberProperty(const std::string& name) const {
    auto it = numbers_.find(name);
    return it == numbers_.end() ? 0 : it->second;
}
