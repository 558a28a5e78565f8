// The game database's item template records (type 7): read in file order past the records the loader
// steps over, then written into the item templates of their ids.
#include "game/DataBinFixture.h"

#include "engine/pack/DataBinLoader.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/ItemTemplateValues.h"
#include "sampledata/DataBin.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One record per use of the fields: the mill fills amount (60) and seconds (600), the statue fills
// bonus (3) and need. The order of the values is the one spelled out at the record table further
// down.
const sampledata::ItemRecord kMill{"mill01", "BDG_SET_ASIAN", 17, IC_COIN_MAKER, 0, 60, 0, 600, ""};
const sampledata::ItemRecord kStatue{"statue01", "", 18, IC_DECORATION, 0, 0, 3, 0, "adultFun"};

class DataBinItemsTest : public DataBinFixture {
protected:
    // The records the loader hands over, and its answer.
    bool Load() {
        // Only the item reader is set, so other record types have nobody to go to. Records are
        // appended to read_, which is not emptied here; a test that loads twice must clear it in
        // between.
        DataBinLoader loader(strings_);
        loader.SetItemTemplateReader([this](const ItemTemplateRecord& record) { read_.push_back(record); });
        return loader.Load("data.bin");
    }

    std::vector<ItemTemplateRecord> read_;
};

TEST_F(DataBinItemsTest, ItemRecordsAreReadInFileOrderPastThePacksAndTheRecordsSteppedOver) {
    std::string bytes = sampledata::FormatDataBin({{"PACK_ONE", 1, 0}}, {kMill});
    // Type 14 and an empty type 0 are stepped over by their lengths, and so is a shop item (type 2),
    // which has no reader here.
    bytes += std::string("\x0E\x09\x00\x00\x00"
                         "abcd",
                         9);
    // The stored length counts the whole record, type byte and length field included: 9 is 1 + 4 +
    // 4 bytes of content, 5 is a record with no content, 10 is 5 + 5. The explicit sizes keep the
    // zero bytes, at which a plain literal would end.
    bytes += std::string("\x00\x05\x00\x00\x00", 5);
    bytes += std::string("\x02\x0A\x00\x00\x00"
                         "shop!",
                         10);
    // Dropping the first 4 bytes removes the second file's header, so its records simply continue
    // the first file's.
    bytes += sampledata::FormatDataBin({}, {kStatue}).substr(4);
    bytes += "xyz"; // a tail too short for a record
    Write(bytes);
    ASSERT_TRUE(Load());
    ASSERT_EQ(2u, read_.size());
    const ItemTemplateRecord& mill = read_[0];
    EXPECT_EQ("mill01", mill.id);
    EXPECT_EQ("BDG_SET_ASIAN", mill.setName);
    EXPECT_EQ(17u, mill.trackingId);
    EXPECT_EQ(uint32_t(IC_COIN_MAKER), mill.category);
    EXPECT_EQ(60u, mill.productionAmount);
    EXPECT_EQ(600u, mill.productionSeconds);
    EXPECT_EQ("statue01", read_[1].id);
    EXPECT_EQ(3u, read_[1].bonus);
    EXPECT_EQ("adultFun", read_[1].bonusNeed);
}

TEST_F(DataBinItemsTest, ACutItemRecordFailsTheLoadAndKeepsTheRecordsBeforeIt) {
    const std::string whole = sampledata::FormatDataBin({}, {kMill, kStatue});
    // Six bytes off the end hit the statue, the last record; the mill before it is whole and has
    // already been handed over when the damage is found.
    Write(whole.substr(0, whole.size() - 6));
    testsupport::LogCapture log;
    EXPECT_FALSE(Load());
    ASSERT_EQ(1u, read_.size());
    EXPECT_EQ("mill01", read_[0].id);
    // A length that runs past the end.
    std::string runaway = sampledata::FormatDataBin({}, {kMill});
    // Byte 4, after the header, is the type, and bytes 5 to 8 are the length with its lowest byte
    // first. This sets that byte to 127, more than the single record offers.
    runaway[5] = char(0x7F);
    Write(runaway);
    // Without this the mill from the first load would still be in the list and hide the result.
    read_.clear();
    EXPECT_FALSE(Load());
    EXPECT_TRUE(read_.empty());
    EXPECT_FALSE(log.textsOf(twf::kStandardOutput).empty());
}

TEST_F(DataBinItemsTest, TheValuesGoToTheTemplatesByCategoryAndAnUnknownIdGetsAPlaceholder) {
    ItemManager items("ItemManager");
    // Three of the four ids used below get a template; castle01 is left out so that its record
    // meets an unknown id.
    for (const char* id : {"hut01", "mill01", "statue01"}) {
        auto made = ItemTemplate::Create(id);
        made->SetName(id);
        items.templates.emplace(id, made);
    }
    // Id, set name, tracking id, category, element, amount, bonus, seconds, need, in file order.
    const ItemTemplateRecord records[] = {
        {"hut01", "BDG_SET_ASIAN", 1, IC_HABITAT, 2, 0, 5, 0, ""},
        {"mill01", "", 2, IC_COIN_MAKER, 0, 60, 0, 600, ""},
        {"statue01", "", 3, IC_DECORATION, 0, 0, 3, 0, "adultFun"},
        {"castle01", "", 4, IC_DECORATION, 0, 0, 3, 0, "adultFun"},
    };
    // The records are applied directly, without a file or a loader, so this covers just the step
    // from record to template.
    for (const ItemTemplateRecord& record : records)
        ApplyItemTemplateRecord(items, record);

    EXPECT_EQ(IC_HABITAT, items.GetTemplate("hut01")->GetCategory());
    EXPECT_EQ("BDG_SET_ASIAN", items.GetTemplate("hut01")->GetSetName());
    EXPECT_EQ("", items.GetTemplate("mill01")->GetSetName());
    EXPECT_TRUE(items.GetTemplate("hut01")->HousesElement(2));
    // The same bonus field ends up in different places: 5 becomes the habitat's experience bonus,
    // while the decoration's 3 becomes a bonus entry named after its need.
    EXPECT_EQ(5, items.GetTemplate("hut01")->GetHabitatExperienceBonus());
    const GeneratorParams* production = items.GetTemplate("mill01")->GetGeneratorParams();
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(nullptr, production);
    EXPECT_EQ(0, production->kind) << "soft currency";
    EXPECT_EQ(60, production->amount);
    EXPECT_EQ(600, production->productionSeconds);
    ASSERT_EQ(1u, items.GetTemplate("statue01")->GetDecorationBonuses().size());
    EXPECT_EQ("adultFun", items.GetTemplate("statue01")->GetDecorationBonuses().front().name);
    EXPECT_EQ(3, items.GetTemplate("statue01")->GetDecorationBonuses().front().value);
    const auto placeholder = items.GetTemplate("castle01");
    ASSERT_NE(nullptr, placeholder);
    // The placeholder is disabled but still takes the values of its record, as the category shows.
    EXPECT_EQ("PLACE_HOLDER_DLC", placeholder->GetType());
    EXPECT_FALSE(placeholder->IsEnabled());
    EXPECT_EQ(IC_DECORATION, placeholder->GetCategory());
}

} // namespace

namespace {

// A land price record: the two little-endian prices after the type and the length.
std::string landPriceRecord(uint32_t soft, uint32_t friendPoints, uint32_t length = 13) {
    // The default length 13 is the type byte plus three 4-byte numbers: the length itself and the
    // two prices. Each number goes out lowest byte first, so 1000 (0x3E8) is written E8 03 00 00.
    // Another length changes the field alone, not the bytes that follow.
    std::string record(1, '\x0F');
    for (uint32_t value : {length, soft, friendPoints})
        for (int shift = 0; shift < 32; shift += 8)
            record += char((value >> shift) & 0xFF);
    return record;
}

TEST_F(DataBinItemsTest, LandPriceRecordsGiveOneStepEachInFileOrder) {
    // The item record in front has no reader in this test and must not disturb the prices after
    // it.
    Write(sampledata::FormatDataBin({}, {kMill}) + landPriceRecord(1000, 20) + landPriceRecord(2500, 45));
    std::vector<std::pair<uint32_t, uint32_t>> prices;
    DataBinLoader loader(strings_);
    loader.SetLandPriceReader(
        [&prices](uint32_t soft, uint32_t friendPoints) { prices.emplace_back(soft, friendPoints); });
    ASSERT_TRUE(loader.Load("data.bin"));
    EXPECT_EQ(prices, (std::vector<std::pair<uint32_t, uint32_t>>{{1000, 20}, {2500, 45}}));
}

TEST_F(DataBinItemsTest, ALandPriceRecordShorterThanItsPricesIsDamage) {
    // Length 9 has room for the first price but not the second. The intact record behind it is not
    // read either: the load stops at the damage, and the count stays 0.
    Write(sampledata::FormatDataBin({}, {}) + landPriceRecord(1000, 20, 9) + landPriceRecord(2500, 45));
    int read = 0;
    DataBinLoader loader(strings_);
    loader.SetLandPriceReader([&read](uint32_t, uint32_t) { ++read; });
    testsupport::LogCapture log;
    EXPECT_FALSE(loader.Load("data.bin"));
    EXPECT_EQ(read, 0);
}

} // namespace
