#pragma once

class DataBinLoader;
class GiftTable;
class Lottery;
class Shop;

// Builds the shop catalogue, the gift table and the lottery from the game database's records. A
// subcategory or an item whose parent was not read before is stored unfiled and logged.
namespace shopdatabase {

void SetReaders(DataBinLoader& loader, Shop& shop, GiftTable& gifts, Lottery& lottery);

} // namespace shopdatabase
