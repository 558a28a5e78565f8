#pragma once

#include <cstdint>
#include <map>
#include <string>

// One product of the purchase catalogue, read by property name: "id", "virtual_cash_type" ("gold",
// "credit" or "social"), "amount", "promo_amount", "price", "regular_price", "localized_price",
// "localized_regular_price".
class StoreItem {
public:
    // Null when the store did not give the text.
    const char* GetStringProperty(const std::string& name) const;
    // 0 when the store did not give the number; an integer property is whole.
    int32_t GetIntProperty(const std::string& name) const;
    double GetNumberProperty(const std::string& name) const;

    void SetStringProperty(const std::string& name, std::string value) { texts_[name] = std::move(value); }
    void SetNumberProperty(const std::string& name, double value) { numbers_[name] = value; }

private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, double> numbers_;
};
