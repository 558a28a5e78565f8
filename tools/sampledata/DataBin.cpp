/*
 * Reads the pack and item sources and assembles all the sources into the bytes of one data.bin.
 * ReadDataBinSources fills the DataBinSources, FormatDataBin lays the parts out as a header
 * followed by records, and WriteDataBinFile enciphers that result and writes it. Each record's
 * fields are gathered in a body of their own first, because the record header in front of them
 * states their length.
 */
#include "sampledata/DataBin.h"

#include "core/cipher/CipherKeys.h"
#include "game/data/items/ItemTemplate.h"
#include "sampledata/DataFile.h"

#include <sstream>

namespace sampledata {
namespace {

constexpr uint8_t kItemTemplateRecord = 7;
constexpr uint8_t kPackNameRecord = 18;
// Holds the need's place in a source line, so that an item without a need can still name a
// building set after it.
constexpr char kNoNeed[] = "-";
constexpr char kBuildingSetPrefix[] = "BDG_SET_";
// Four characters without a terminating zero, which is why FormatDataBin passes the size along
// when it makes a string of them.
constexpr char kHeader[4] = {'D', 'B', 'I', 'N'};

} // namespace

bool ReadPackRecords(const std::string& path, std::vector<PackRecord>& records, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        std::istringstream fields(line.text);
        PackRecord record;
        std::string kind;
        // The name ends at the first tab and the kind is all the rest, so a line without a tab, or
        // with a further field, has no valid kind and is refused.
        std::getline(fields, record.name, '\t');
        std::getline(fields, kind);
        // The kind sets at most one flag; "background" is accepted and leaves both at 0.
        if (kind == "startup")
            record.firstFlag = 1;
        else if (kind == "language")
            record.secondFlag = 1;
        else if (kind != "background") {
            error =
                path + ":" + std::to_string(line.number) + ": kind must be startup, background or language";
            return false;
        }
        records.push_back(record);
    }
    return true;
}

bool ReadItemRecords(const std::string& path, std::vector<ItemRecord>& records, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        std::istringstream fields(line.text);
        ItemRecord record;
        std::string category;
        // Extraction splits at any white space, not just tabs, so none of these fields can be
        // empty or contain a space.
        fields >> record.id >> category >> record.habitatElement >> record.productionAmount >>
            record.productionSeconds >> record.bonus;
        if (!fields) {
            error = path + ":" + std::to_string(line.number) +
                    ": an item needs an id, a category, an element, an amount, seconds and a bonus";
            return false;
        }
        std::string need, set, more;
        // These reads may run off the end of the line: what is absent stays an empty string, and
        // the stream's state is deliberately not tested again.
        fields >> need >> set >> more;
        // A ninth word lands in "more" and fails the line. Searching backwards from position 0 can
        // match only at the start, so rfind is a test for the prefix here.
        if (!more.empty() || (!set.empty() && set.rfind(kBuildingSetPrefix, 0) != 0)) {
            error = path + ":" + std::to_string(line.number) +
                    ": after the bonus come only a need (\"-\" for none) and a building set named \"" +
                    kBuildingSetPrefix + "...\"";
            return false;
        }
        record.bonusNeed = need == kNoNeed ? std::string() : need;
        record.setName = set;
        record.category = uint32_t(ParseBuildingCategory(category));
        records.push_back(record);
    }
    return true;
}

std::string FormatDataBin(const std::vector<PackRecord>& records, const std::vector<ItemRecord>& items,
                          const CampaignSource& campaign, const GoalsSource& goals, const ShopSource& shop,
                          const TableSource& tables) {
    std::string bytes(kHeader, sizeof(kHeader));
    // For a pack named "ab" the body is 4 + 2 bytes of name and 4 + 4 of flags, 14 in all, and the
    // record states a length of 19 with its header.
    for (const PackRecord& record : records) {
        std::string body;
        PutDataBinString(body, record.name);
        PutU32(body, record.firstFlag);
        PutU32(body, record.secondFlag);
        PutDataBinRecord(bytes, kPackNameRecord, body);
    }
    for (const ItemRecord& item : items) {
        std::string body;
        PutDataBinString(body, item.id);
        PutDataBinString(body, std::string()); // a text the game does not use
        PutDataBinString(body, item.setName);
        // The order is the record's, not the source line's: here the bonus comes before the
        // seconds. ReadItemRecords sets no tracking id, so items read from a source carry 0.
        for (uint32_t value : {item.trackingId, item.category, item.habitatElement, item.productionAmount,
                               item.bonus, item.productionSeconds})
            PutU32(body, value);
        PutDataBinString(body, item.bonusNeed);
        PutDataBinRecord(bytes, kItemTemplateRecord, body);
    }
    AppendCampaignRecords(campaign, bytes);
    AppendGoalRecords(goals, bytes);
    AppendShopRecords(shop, bytes);
    AppendTableRecords(tables, bytes);
    return bytes;
}

bool WriteDataBinFile(const std::string& path, const std::vector<PackRecord>& records, std::string& error,
                      const std::vector<ItemRecord>& items, const CampaignSource& campaign,
                      const GoalsSource& goals, const ShopSource& shop, const TableSource& tables) {
    return WriteEncipheredFile(path, FormatDataBin(records, items, campaign, goals, shop, tables),
                               DataBinKey(), error);
}

// Stops at the first source that fails, so the error is that source's message and the later ones
// are not read. Packs and items are required; the other four are skipped when their path is empty.
bool ReadDataBinSources(const DataBinSourcePaths& paths, DataBinSources& sources, std::string& error) {
    return ReadPackRecords(paths.packs, sources.packs, error) &&
           ReadItemRecords(paths.items, sources.items, error) &&
           (paths.campaign.empty() || ReadCampaignSource(paths.campaign, sources.campaign, error)) &&
           (paths.goals.empty() || ReadGoalsSource(paths.goals, sources.goals, error)) &&
           (paths.shop.empty() || ReadShopSource(paths.shop, sources.shop, error)) &&
           (paths.tables.empty() || ReadTableSource(paths.tables, sources.tables, error));
}

} // namespace sampledata
