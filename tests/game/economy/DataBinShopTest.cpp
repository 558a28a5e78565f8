// The game database's shop, gift and lottery records (types 2, 3, 4, 13 and 16) and the land prices
// (type 15): read as the data tool writes them, built into the catalogue, the gift table and the
// lottery, and a damaged record ends the reading without a crash.
#include "game/DataBinFixture.h"

#include "engine/pack/DataBinLoader.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopDatabase.h"
#include "sampledata/ConstantRows.h"
#include "sampledata/DataBin.h"
#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"
#include "sampledata/ShopSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The type number for the category record that one test below writes byte by byte.
constexpr uint8_t kShopCategoryRecord = 3;
// The sample's constants: the lottery's card category and its experience and currency gifts.
constexpr int kCardCategoryEntry = 276;
// Both ends belong to the range, so it covers seven entries, 385 to 391.
constexpr int kFirstAmountGiftEntry = 385;
constexpr int kLastAmountGiftEntry = 391;
constexpr const char* kSampleLanguages[] = {"EN", "FR"};

// Parents come before their children, so each record finds the one it is filed under. ITEM_1
// appears twice with different values to show which record wins, and the two gift weights add up
// to 100, which makes the draws easy to follow.
sampledata::ShopSource SampleShop() {
    sampledata::ShopSource shop;
    shop.categories.push_back({"CAT_B", "B_KEY", true, false, true, 4});
    shop.categories.push_back({"CAT_A", "A_KEY", false, true, false, 9});
    shop.subcategories.push_back({"SUB_B", "B_LABEL", "CAT_B"});
    shop.subcategories.push_back({"SUB_A", "A_LABEL", "CAT_A"});
    // The numbers after the subcategory are level 3, soft price 200, hard price 0, soft currency
    // reward 15, experience reward 7, order 2, tracking id 501 and server item id 11.
    shop.items.push_back({"ITEM_1", "HUT", "ITEM_HUT", "SUB_B", 3, 200, 0, 15, 7, 2, 501, 11, "PACK_1"});
    shop.items.push_back({"ITEM_2", "MILL", "", "SUB_B", 1, 0, 5, 0, 0, 1, 502, 12, ""});
    shop.items.push_back({"ITEM_3", "BED", "ITEM_BED", "SUB_A", 2, 50, 0, 0, 9, 1, 503, 0, ""});
    shop.items.push_back({"ITEM_1", "SECOND", "OTHER", "SUB_A", 9, 1, 1, 0, 0, 0, 0, 0, ""});
    shop.gifts.push_back({"GIFT_A", 60.5f, 2});
    shop.gifts.push_back({"GIFT_B", 39.5f, 1});
    shop.lotteryGifts.push_back({"First", "ITEM_3", {{50.0f, 0.0f, 10.0f}}});
    shop.lotteryGifts.push_back({"Second", "ITEM_1", {{0.0f, 25.0f, 0.5f}}});
    shop.landPrices.push_back({500, 5});
    shop.landPrices.push_back({1000, 10});
    return shop;
}

std::string sampleSource(const std::string& name) {
    return std::string(SAMPLE_DATA_SOURCES) + "/" + name;
}

// The names of the pictures the sample menus' icons list gives (its first column).
std::set<std::string> sampleIconNames() {
    std::set<std::string> names;
    std::ifstream in(sampleSource("menus/icons.tsv"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        // Blank lines fail the extraction and are skipped, as are lines whose first word starts
        // with #. A file that cannot be opened gives an empty set, so the picture checks fail
        // instead of passing unnoticed.
        if (words >> name && name[0] != '#') names.insert(name);
    }
    return names;
}

// The texts of a table of the language's readable source, by key.
std::map<std::string, std::string> sampleTexts(const std::string& language, const std::string& table) {
    std::vector<sampledata::LangTable> tables;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a map.
    EXPECT_TRUE(sampledata::ReadLangSource(sampleSource("texts/" + language + ".txt"), tables, error))
        << error;
    std::map<std::string, std::string> texts;
    for (const sampledata::LangTable& read : tables)
        if (read.name == table)
            for (const sampledata::LangEntry& entry : read.entries)
                texts[entry.key] = entry.text;
    return texts;
}

bool Lists(const Shop::ItemList& items, const std::string& id) {
    return std::any_of(items.begin(), items.end(), [&](const ShopItem& item) { return item.GetId() == id; });
}

// Keeps the list's order, so the tests can compare the order of filing as well as the content.
std::vector<std::string> IdsOf(const Shop::ItemList& items) {
    std::vector<std::string> ids;
    for (const ShopItem& item : items)
        ids.push_back(item.GetId());
    return ids;
}

// Owns the objects the readers fill. They outlive the loader, which exists only during Load.
class DataBinShopTest : public DataBinFixture {
protected:
    // The readers must be registered before the file is read, since they are what carries the
    // records into the members. Nothing is cleared here, so a test that loads more than once has
    // to reset what it checks.
    bool Load() {
        DataBinLoader loader(strings_);
        shopdatabase::SetReaders(loader, shop_, gifts_, lottery_);
        loader.SetLandPriceReader(
            [this](uint32_t soft, uint32_t friendPrice) { landPrices_.emplace_back(soft, friendPrice); });
        return loader.Load("data.bin");
    }

    Shop shop_;
    GiftTable gifts_;
    Lottery lottery_;
    std::vector<std::pair<uint32_t, uint32_t>> landPrices_;
};

TEST_F(DataBinShopTest, TheRecordsFillTheCatalogueGiftsLotteryAndLandPrices) {
    // The shop is the last argument; the empty ones before it leave the other tables without
    // records.
    Write(sampledata::FormatDataBin({{"PACK", 1, 0}}, {}, {}, {}, SampleShop()));
    ASSERT_TRUE(Load());

    const ShopCategory b = shop_.GetCategory("CAT_B");
    EXPECT_EQ("B_KEY", b.GetNameKey());
    EXPECT_TRUE(b.IsInShop());
    EXPECT_FALSE(b.GetMiddleFlag());
    EXPECT_TRUE(b.IsInBag());
    EXPECT_EQ(4, b.GetOrder());
    const ShopCategory a = shop_.GetCategory("CAT_A");
    EXPECT_FALSE(a.IsInShop());
    EXPECT_TRUE(a.GetMiddleFlag());
    EXPECT_EQ(9, a.GetOrder());
    EXPECT_EQ("A_LABEL", shop_.GetSubcategory("SUB_A").GetLabel());
    ASSERT_EQ(1u, shop_.GetSubcategoriesOfCategory("CAT_B").size());
    EXPECT_EQ("SUB_B", shop_.GetSubcategoriesOfCategory("CAT_B").front().GetId());

    // ITEM_1 is filed first and ITEM_2 second, and the list gives them back in reverse.
    EXPECT_EQ((std::vector<std::string>{"ITEM_2", "ITEM_1"}), IdsOf(shop_.GetItemsOfSubcategory("SUB_B")))
        << "the last filed first";
    // SUB_A receives ITEM_3 and then the second ITEM_1 record. That record adds a filing under its
    // own subcategory but does not replace the stored item, so one item is listed under both SUB_B
    // and SUB_A.
    EXPECT_EQ((std::vector<std::string>{"ITEM_1", "ITEM_3"}), IdsOf(shop_.GetItemsOfSubcategory("SUB_A")))
        << "a second record of an id is filed, the first stored item listed";

    const ShopItem& hut = shop_.GetItem("ITEM_1");
    EXPECT_EQ("HUT", hut.GetNameKey()) << "the first record of an id stays";
    // The path is built from the name key HUT, not from the item's id.
    EXPECT_EQ("icons/shop/HUT.tga", hut.GetIconPath());
    EXPECT_EQ((std::list<std::string>{"ITEM_HUT"}), hut.GetContents());
    EXPECT_EQ("SUB_B", hut.GetSubcategoryId());
    EXPECT_EQ(3, hut.GetLevel());
    EXPECT_EQ(200, hut.GetSoftPrice());
    EXPECT_EQ(0, hut.GetHardPrice());
    // A reward of 0 makes no entry: 15 and 7 give two rewards here, soft currency first, while
    // ITEM_2 with two zeros has none.
    ASSERT_EQ(2u, hut.GetRewards().size());
    EXPECT_EQ(RET_SOFT_CURRENCY, hut.GetRewards()[0].GetType());
    EXPECT_FLOAT_EQ(15.0f, hut.GetRewards()[0].GetValue());
    EXPECT_EQ(RET_XP, hut.GetRewards()[1].GetType());
    EXPECT_FLOAT_EQ(7.0f, hut.GetRewards()[1].GetValue());
    EXPECT_EQ(2, hut.GetOrder());
    EXPECT_EQ(501, hut.GetTrackingId());
    EXPECT_EQ(11, hut.GetServerItemId());
    EXPECT_EQ("PACK_1", hut.GetPackName());
    EXPECT_TRUE(hut.IsLocked());
    EXPECT_TRUE(hut.GetQuitAfterBuy());

    const ShopItem& mill = shop_.GetItem("ITEM_2");
    EXPECT_EQ((std::list<std::string>{""}), mill.GetContents()) << "an empty content id is kept";
    EXPECT_TRUE(mill.GetRewards().empty());
    EXPECT_EQ(5, mill.GetHardPrice());

    ASSERT_EQ(2u, gifts_.GetCount());
    EXPECT_EQ(2, gifts_.GetAmountOf("GIFT_A"));
    // An index picks that gift directly, whereas -1 below asks for a draw by weight.
    EXPECT_EQ("GIFT_B", gifts_.Pick(1).name) << "file order";
    gifts_.SetRandom([] { return 6000; }); // 60.00 of 100: inside the first weight of 60.5
    EXPECT_EQ("GIFT_A", gifts_.Pick(-1).name);
    // 61.00 lies past the first weight of 60.5, so the draw falls to the second gift, which covers
    // the rest up to 100.
    gifts_.SetRandom([] { return 6100; });
    EXPECT_EQ("GIFT_B", gifts_.Pick(-1).name);

    ASSERT_EQ(2u, lottery_.GetGiftCount());
    const LotteryGift& first = lottery_.GetGifts()[0];
    EXPECT_EQ("First", first.name);
    EXPECT_EQ("ITEM_3", first.giftId);
    EXPECT_FLOAT_EQ(50.0f, first.weights[0]);
    EXPECT_FLOAT_EQ(10.0f, first.weights[2]);
    const LotteryGift& second = lottery_.GetGifts()[1];
    EXPECT_EQ("ITEM_1", second.giftId);
    EXPECT_FLOAT_EQ(25.0f, second.weights[1]);
    EXPECT_FLOAT_EQ(0.5f, second.weights[2]);

    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{500, 5}, {1000, 10}}), landPrices_);
}

// The sample lottery's gifts as their cards show them: each a shop item whose name every language gives
// and whose picture the icons hold; an experience or currency gift is filed under the subcategory where
// the draw looks for it and the category where the card looks for it (both named by the card
// category's constant).
TEST_F(DataBinShopTest, EverySampleLotteryGiftIsAShopItemNamedPicturedAndFiledForItsCard) {
    sampledata::ShopSource sample;
    std::vector<sampledata::ConstantRow> constants;
    std::string error;
    ASSERT_TRUE(sampledata::ReadShopSource(sampleSource("shop.tsv"), sample, error)) << error;
    ASSERT_TRUE(sampledata::ReadConstantRows(SAMPLE_CONSTANTS, constants, error)) << error;
    Write(sampledata::FormatDataBin({}, {}, {}, {}, sample));
    ASSERT_TRUE(Load());
    std::string cards;
    std::set<std::string> amountGifts;
    for (const sampledata::ConstantRow& row : constants) {
        if (row.index == kCardCategoryEntry) cards = row.value;
        if (row.index >= kFirstAmountGiftEntry && row.index <= kLastAmountGiftEntry)
            amountGifts.insert(row.value);
    }
    // Stays empty if the constants have no such row, and the filing checks below would then look
    // under an empty id.
    ASSERT_FALSE(cards.empty());
    const std::set<std::string> icons = sampleIconNames();
    // With an empty lottery the loop would check nothing and the test would pass.
    ASSERT_NE(0u, lottery_.GetGiftCount());
    for (const LotteryGift& gift : lottery_.GetGifts()) {
        SCOPED_TRACE(gift.giftId);
        const ShopItem& item = shop_.GetItem(gift.giftId);
        // GetItem returns a reference, which cannot be null, so a gift the shop lacks shows up as
        // a different id. The test stops there, because the checks below would describe the wrong
        // item.
        ASSERT_EQ(gift.giftId, item.GetId()) << "the shop lists the gift";
        // Looking up a missing key with [] gives an empty text, so a key that is absent and one
        // with no text fail alike.
        for (const char* language : kSampleLanguages)
            EXPECT_FALSE(sampleTexts(language, "ShopItems")[item.GetNameKey()].empty())
                << language << " names " << item.GetNameKey();
        EXPECT_EQ(1u, icons.count(item.GetNameKey())) << "a picture for " << item.GetNameKey();
        // The remaining checks concern just the experience and currency gifts; other gifts may be
        // filed anywhere.
        if (!amountGifts.count(gift.giftId)) continue;
        // The same constant is used as two kinds of id: here it names a subcategory, and in the
        // next check a category whose subcategories are searched together.
        EXPECT_TRUE(Lists(shop_.GetItemsOfSubcategory(cards), gift.giftId)) << "for the draw";
        EXPECT_TRUE(Lists(shop_.GetItemsOfSubcategories(cards), gift.giftId)) << "for the card";
    }
}

// The record is put together by hand because the sample's flags are booleans and could not hold a
// 2. A reader that took any nonzero byte as true would fail here.
TEST_F(DataBinShopTest, OnlyAFlagOfOneIsTrue) {
    std::string fields;
    sampledata::PutDataBinString(fields, "CAT");
    sampledata::PutDataBinString(fields, "KEY");
    // One byte per flag, in the order shop, middle, bag. The values 2, 1, 2 must read as false,
    // true, false.
    fields += std::string("\x02\x01\x02", 3);
    sampledata::PutU32(fields, 7);
    // The file opens with these four bytes, and the records follow directly.
    std::string bytes("DBIN");
    sampledata::PutDataBinRecord(bytes, kShopCategoryRecord, fields);
    Write(bytes);
    ASSERT_TRUE(Load());
    const ShopCategory category = shop_.GetCategory("CAT");
    EXPECT_FALSE(category.IsInShop());
    EXPECT_TRUE(category.GetMiddleFlag());
    EXPECT_FALSE(category.IsInBag());
    EXPECT_EQ(7, category.GetOrder());
}

// A missing parent is not an error: the load succeeds and the record can be found by its own id,
// but lists under the unknown parent stay empty.
TEST_F(DataBinShopTest, AnUnknownParentLeavesTheRecordStoredButUnfiled) {
    sampledata::ShopSource shop;
    shop.subcategories.push_back({"SUB", "LABEL", "NO_CATEGORY"});
    shop.items.push_back({"ITEM", "KEY", "C", "NO_SUB", 1, 10, 0, 0, 0, 0, 0, 0, ""});
    Write(sampledata::FormatDataBin({}, {}, {}, {}, shop));
    ASSERT_TRUE(Load());
    EXPECT_TRUE(shop_.HasSubcategory("SUB"));
    EXPECT_TRUE(shop_.GetSubcategoriesOfCategory("NO_CATEGORY").empty());
    EXPECT_EQ(10, shop_.GetItem("ITEM").GetSoftPrice());
    EXPECT_TRUE(shop_.GetItemsOfSubcategory("NO_SUB").empty());
    // FindItem is given the content id C and arrives at ITEM, while GetItem above goes by the
    // item's own id. The pointer is checked before it is followed.
    ASSERT_NE(nullptr, shop_.FindItem("C"));
    EXPECT_EQ("ITEM", shop_.FindItem("C")->GetId());
}

TEST_F(DataBinShopTest, DamagedRecordsEndTheReadingAndKeepWhatCameBefore) {
    const std::string whole = sampledata::FormatDataBin({}, {}, {}, {}, SampleShop());
    // Steps back from the id's text over its 4-byte length, then over the record's 5-byte head of
    // type and length.
    const size_t firstItem = whole.find("ITEM_1") - 4 - 5; // the first item record's type byte
    const size_t firstGift = whole.find("GIFT_A") - 4 - 5;
    struct Case {
        const char* what;
        std::string bytes;
        // Counts filings, not distinct items, so an undamaged sample gives 4 with ITEM_1 counted
        // twice.
        size_t itemsKept;
    };
    std::string longName = whole;
    // Overwrites the length in front of the id, lowest byte first: 0x012c is 300. The explicit
    // size of 4 is needed because the literal contains zero bytes, at which a plain conversion
    // would stop.
    longName.replace(whole.find("ITEM_2") - 4, 4, std::string("\x2c\x01\x00\x00", 4)); // 300 bytes
    std::string shortRecord = whole;
    // Skips the type byte to reach the record's length. Ten bytes hold just the name, 4 for its
    // length and 6 for GIFT_A, so the weight and amount fall outside.
    shortRecord.replace(firstGift + 1, 4, std::string("\x0a\x00\x00\x00", 4)); // shorter than its fields
    std::string tinyLength = whole;
    // Three bytes cannot hold even the 4-byte length of the first text.
    tinyLength.replace(firstItem + 1, 4, std::string("\x03\x00\x00\x00", 4));
    for (const Case& c :
         {Case{"cut inside an item", whole.substr(0, firstItem + 30), 0},
          Case{"a name of 300 bytes", longName, 1}, Case{"a gift longer than its record", shortRecord, 4},
          Case{"a length of 3", tinyLength, 0}}) {
        SCOPED_TRACE(c.what);
        // The shop and the gifts are what the checks below count, so both start empty for each
        // case. The lottery and land prices are not looked at here.
        shop_ = Shop();
        gifts_.Clear();
        Write(c.bytes);
        EXPECT_FALSE(Load());
        EXPECT_EQ(2u, shop_.GetCategories().size()) << "the records before the damage stay";
        // The item with the damage is not kept: a bad ITEM_2 leaves 1, a bad first item leaves 0,
        // and damage in the gifts, which come after the items, leaves all 4.
        EXPECT_EQ(c.itemsKept, IdsOf(shop_.GetItemsOfSubcategories("CAT_B")).size() +
                                   IdsOf(shop_.GetItemsOfSubcategories("CAT_A")).size());
        // In each case the damage lies at or before the first gift, so none may be stored, not
        // even the one whose name could still be read.
        EXPECT_EQ(0u, gifts_.GetCount());
    }
}

} // namespace
