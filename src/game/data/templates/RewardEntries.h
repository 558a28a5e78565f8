#pragma once

#include <cstdint>
#include <vector>

namespace ticpp {
class Element;
}

// The numbering of a reward entry's type; soft currency is 0 here but 1 for a cost.
enum RewardEntryType : int32_t {
    RET_SOFT_CURRENCY = 0,
    RET_HARD_CURRENCY = 1,
    RET_XP = 2,
    RET_UNKNOWN = 3, // a type name the reader did not know: gives nothing
};

// The numbering of a cost entry's currency.
enum CostCurrency : int32_t {
    CC_HARD = 0,
    CC_SOFT = 1,
};

// What an action gives: an amount of one kind.
class RewardEntry {
public:
    RewardEntry(int32_t type, float value) : type_(type), value_(value) {}
    int32_t GetType() const { return type_; }
    float GetValue() const { return value_; }

private:
    int32_t type_;
    float value_;
};

// What an action costs: an amount of one currency.
class CostEntry {
public:
    CostEntry(int32_t currency, int32_t amount) : currency_(currency), amount_(amount) {}
    int32_t GetCurrency() const { return currency_; }
    int32_t GetAmount() const { return amount_; }

private:
    int32_t currency_;
    int32_t amount_;
};

// One "reward" element: "type" by exact name, "value" a float (0 when absent or unreadable).
RewardEntry ReadRewardEntry(const ticpp::Element& reward);
// One "requirement" element: "softcurrency" is soft, any other type hard; "value" an integer (0 when
// absent or unreadable).
CostEntry ReadCostEntry(const ticpp::Element& requirement);

// Appends an entry for each child of the container named childName, in document order.
void ReadRewardList(const ticpp::Element& container, const char* childName, std::vector<RewardEntry>& list);
void ReadCostList(const ticpp::Element& container, const char* childName, std::vector<CostEntry>& list);
