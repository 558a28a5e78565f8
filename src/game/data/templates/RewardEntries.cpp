/*
 * Converts reward and cost elements into typed entries. The list functions share one template that
 * walks a container's children and passes each element to the matching single-entry reader, so
 * single and list reading convert alike.
 */
#include "game/data/templates/RewardEntries.h"

#include "TiCPP/ticpp.h"

#include <string>

namespace {

constexpr char kSoftCurrency[] = "softcurrency";
constexpr char kHardCurrency[] = "hardcurrency";
constexpr char kXp[] = "xp";

// The match is case-sensitive: "XP" gives RET_UNKNOWN, and the entry is still made with its value.
int32_t rewardType(const std::string& name) {
    if (name == kSoftCurrency) return RET_SOFT_CURRENCY;
    if (name == kHardCurrency) return RET_HARD_CURRENCY;
    if (name == kXp) return RET_XP;
    return RET_UNKNOWN;
}

// Read is called once per child element, and its result goes after whatever the list already
// holds.
template <typename Entry, typename Read>
void readList(const ticpp::Element& container, const char* childName, std::vector<Entry>& list, Read read) {
    for (const ticpp::Node* node = container.FirstChild(childName, false); node;
         node = node->NextSibling(childName, false))
        if (const ticpp::Element* child = node->ToElement()) list.push_back(read(*child));
}

} // namespace

RewardEntry ReadRewardEntry(const ticpp::Element& reward) {
    return RewardEntry(rewardType(reward.GetAttribute("type")), reward.GetAttribute<float>("value", false));
}

CostEntry ReadCostEntry(const ticpp::Element& requirement) {
    // The reward numbering cannot be reused here: RET_SOFT_CURRENCY is 0, which as a cost means
    // CC_HARD.
    const int32_t currency = requirement.GetAttribute("type") == kSoftCurrency ? CC_SOFT : CC_HARD;
    return CostEntry(currency, requirement.GetAttribute<int32_t>("value", false));
}

void ReadRewardList(const ticpp::Element& container, const char* childName, std::vector<RewardEntry>& list) {
    readList(container, childName, list, ReadRewardEntry);
}

void ReadCostList(const ticpp::Element& container, const char* childName, std::vector<CostEntry>& list) {
    readList(container, childName, list, ReadCostEntry);
}
