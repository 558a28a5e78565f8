#pragma once

#include <string>
#include <vector>

class Achievement;
class MovieRecord;
class Shop;
class ShopCategory;
namespace plume {
struct FunctionCall;
}

// Everything the bag movie shows in one object: its three tabs, a card per item in the bag, the
// achievements and the inbox.
void NativeGetBagContent(const plume::FunctionCall& call);

// The shop's categories flagged for the bag, by ascending order key and, among equal keys, descending
// id.
std::vector<ShopCategory> GetBagCategories(const Shop& shop);
// The three tab records; a tab without a flagged category has an empty id and icon.
std::vector<MovieRecord> BuildBagTabs(const std::vector<ShopCategory>& categories);
MovieRecord BuildAchievementRecord(const Achievement& achievement);
