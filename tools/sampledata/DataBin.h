#pragma once

#include "sampledata/CampaignRecords.h"
#include "sampledata/GoalSource.h"
#include "sampledata/ShopSource.h"
#include "sampledata/TableSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// One pack-name record of data.bin.
struct PackRecord {
    std::string name;
    uint32_t firstFlag = 0;  // not 0: a startup pack
    uint32_t secondFlag = 0; // not 0: the language pack
};

// One item template record of data.bin (type 7): what the game database adds to an item's info.xml.
struct ItemRecord {
    std::string id;
    std::string setName;
    uint32_t trackingId = 0;
    uint32_t category = 0; // 1 habitat, 2 coin maker, 4 decoration
    uint32_t habitatElement = 0;
    uint32_t productionAmount = 0;
    uint32_t bonus = 0;
    uint32_t productionSeconds = 0;
    std::string bonusNeed;
};

// Reads "id<TAB>category<TAB>element<TAB>amount<TAB>seconds<TAB>bonus[<TAB>need[<TAB>set]]" lines, the
// category a "BDGCAT_" name, the need "-" for none, the building set a "BDG_SET_" name ("#" starts a
// comment). False with a message.
bool ReadItemRecords(const std::string& path, std::vector<ItemRecord>& records, std::string& error);

// Reads "name<TAB>startup|background|language" lines ("#" starts a comment). False with a message.
bool ReadPackRecords(const std::string& path, std::vector<PackRecord>& records, std::string& error);
// The plain bytes of a data.bin holding these pack records after its 4-byte header, then the item
// records, then the campaign's records, then the goals, tutorial steps and achievements, then the shop,
// then the monster values, powerups, elements, levels, level unlocks and data strings.
std::string FormatDataBin(const std::vector<PackRecord>& records, const std::vector<ItemRecord>& items = {},
                          const CampaignSource& campaign = {}, const GoalsSource& goals = {},
                          const ShopSource& shop = {}, const TableSource& tables = {});
// That data.bin enciphered with the game database key, written to the path (folders made).
bool WriteDataBinFile(const std::string& path, const std::vector<PackRecord>& records, std::string& error,
                      const std::vector<ItemRecord>& items = {}, const CampaignSource& campaign = {},
                      const GoalsSource& goals = {}, const ShopSource& shop = {},
                      const TableSource& tables = {});

// The readable sources of a whole data.bin.
struct DataBinSources {
    std::vector<PackRecord> packs;
    std::vector<ItemRecord> items;
    CampaignSource campaign;
    GoalsSource goals;
    ShopSource shop;
    TableSource tables;
};
// The source files' paths; an empty optional one leaves its part empty.
struct DataBinSourcePaths {
    std::string packs, items, campaign, goals, shop, tables;
};
// Reads every source of the paths. False with a message.
bool ReadDataBinSources(const DataBinSourcePaths& paths, DataBinSources& sources, std::string& error);

} // namespace sampledata
