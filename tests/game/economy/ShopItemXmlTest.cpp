/*
 * Feeds a shop item small XML texts through a table of named files and checks which fields a load
 * sets, adds to or leaves alone. itemFile joins a fixed description with the price, rewards and
 * items a test gives, the test stores the text under a name, and LoadXml takes it by that name. A
 * load overwrites plain fields but appends to the reward and content lists. A file that lacks a
 * required part must log one error and leave the item untouched.
 */
#include "game/economy/ShopItem.h"
#include "support/EncipheredFiles.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An item file whose parts the test gives; the description is always there.
std::string itemFile(const std::string& price, const std::string& rewards, const std::string& items,
                     const std::string& rest = "") {
    // The parts are pasted in unchecked. An empty string leaves its element out altogether, while
    // a self-closed element is present but empty, and the two load differently.
    return "<shopItem><description subCategoryUID=\"eggs\" guid=\"egg_fire\"/>" + price + rewards + items +
           rest + "</shopItem>";
}

class ShopItemXmlTest : public ::testing::Test {
protected:
    // Declared before the item, so the files are in place for as long as item_ exists. GoogleTest
    // builds a new fixture for each test, so nothing loaded carries over.
    gametest::InstalledPlainFiles files_;
    ShopItem item_;
};

TEST_F(ShopItemXmlTest, TheFileSetsItsFieldsAndOnlyTheFirstItemIsRead) {
    files_.files["egg.xml"] =
        itemFile("<price><hardCurrency value=\"25\"/></price>",
                 "<rewards><softCurrency value=\"0\"/><xp value=\"40\"/></rewards>",
                 "<items><item uid=\"monster_fire\"/><item uid=\"monster_water\"/></items>",
                 "<level player=\"4\"/><quitAfterBuy quitAfterBuy=\"0\"/>");
    item_.SetOrder(3);
    item_.LoadXml("egg.xml");
    EXPECT_EQ("egg_fire", item_.GetId());
    EXPECT_EQ("eggs", item_.GetSubcategoryId());
    EXPECT_EQ(25, item_.GetHardPrice());
    EXPECT_EQ(0, item_.GetSoftPrice());
    EXPECT_EQ((std::list<std::string>{"monster_fire"}), item_.GetContents());
    // The soft reward of 0 adds no entry, so the xp reward of 40 sits at index 0. A wrong size
    // must stop the test, since the next lines index into the list.
    ASSERT_EQ(1u, item_.GetRewards().size());
    EXPECT_EQ(RET_XP, item_.GetRewards()[0].GetType());
    EXPECT_EQ(40.0f, item_.GetRewards()[0].GetValue());
    EXPECT_EQ(4, item_.GetLevel());
    EXPECT_FALSE(item_.GetQuitAfterBuy());
    EXPECT_EQ(3, item_.GetOrder()) << "fields the file does not name stay";
}

TEST_F(ShopItemXmlTest, LoadingTwiceAppendsRewardsAndContentsTwice) {
    files_.files["care.xml"] = itemFile("<price><softCurrency value=\"12\"/></price>",
                                        "<rewards><softCurrency value=\"-3\"/><xp value=\"5\"/></rewards>",
                                        "<items><item uid=\"soap\"/></items>");
    item_.LoadXml("care.xml");
    item_.LoadXml("care.xml");
    EXPECT_EQ((std::list<std::string>{"soap", "soap"}), item_.GetContents());
    // Two rewards per load, appended in file order. The price is overwritten instead, so it stays
    // 12 and does not become 24.
    ASSERT_EQ(4u, item_.GetRewards().size());
    EXPECT_EQ(RET_SOFT_CURRENCY, item_.GetRewards()[0].GetType());
    EXPECT_EQ(-3.0f, item_.GetRewards()[0].GetValue()) << "a negative value is kept";
    EXPECT_EQ(RET_XP, item_.GetRewards()[1].GetType());
    EXPECT_EQ(RET_SOFT_CURRENCY, item_.GetRewards()[2].GetType());
    EXPECT_EQ(12, item_.GetSoftPrice());
    EXPECT_EQ(0, item_.GetLevel()) << "without \"level\" a new item keeps level 0";
    // Without its element the flag keeps the true of a new item; the first test needs an explicit
    // 0 to turn it off.
    EXPECT_TRUE(item_.GetQuitAfterBuy());
}

TEST_F(ShopItemXmlTest, AnEmptyUidAddsNoContent) {
    // Empty price and rewards elements are enough to count as present.
    files_.files["empty.xml"] = itemFile("<price/>", "<rewards/>", "<items><item uid=\"\"/></items>");
    item_.LoadXml("empty.xml");
    EXPECT_TRUE(item_.GetContents().empty());
    EXPECT_TRUE(item_.GetRewards().empty());
}

// Each damaged file is reported and leaves the item as it was.
TEST_F(ShopItemXmlTest, AMissingFileOrElementIsADataErrorAndChangesNothing) {
    const std::string price = "<price><hardCurrency value=\"9\"/></price>";
    const std::string rewards = "<rewards><xp value=\"1\"/></rewards>";
    const std::string items = "<items><item uid=\"t\"/></items>";
    files_.files["no_price.xml"] = itemFile("", rewards, items);
    files_.files["no_rewards.xml"] = itemFile(price, "", items);
    files_.files["no_items.xml"] = itemFile(price, rewards, "");
    files_.files["no_description.xml"] = "<shopItem>" + price + rewards + items + "</shopItem>";
    // Twenty characters end inside the name of the description tag, after "descripti", so the
    // parser meets unfinished XML.
    files_.files["cut.xml"] = itemFile(price, rewards, items).substr(0, 20);
    files_.files["no_root.xml"] = "";
    for (const char* name : {"absent.xml", "no_price.xml", "no_rewards.xml", "no_items.xml",
                             "no_description.xml", "cut.xml", "no_root.xml"}) {
        // A new item and a new log for each file: the id and price set here would expose a partial
        // load, and the error count belongs to this file alone.
        ShopItem item("kept");
        item.SetHardPrice(4);
        testsupport::LogCapture log;
        item.LoadXml(name);
        const std::vector<std::string> errors = log.textsOf(twf::kStandardError);
        ASSERT_EQ(1u, errors.size()) << name;
        // A find result of 0 means that the message starts with this prefix; the reason after the
        // last colon is left open.
        EXPECT_EQ(0u, errors[0].find(std::string("Data error: shop item ") + name + ": ")) << errors[0];
        EXPECT_EQ("kept", item.GetId()) << name;
        EXPECT_EQ(4, item.GetHardPrice()) << name;
        EXPECT_TRUE(item.GetContents().empty()) << name;
        EXPECT_TRUE(item.GetRewards().empty()) << name;
    }
}

TEST_F(ShopItemXmlTest, TheFileIsReachedThroughTheLoadableInterface) {
    files_.files["egg.xml"] = itemFile("<price/>", "<rewards/>", "<items><item uid=\"m\"/></items>");
    // The call goes through the base type, so it checks that the interface's LoadXml reaches the
    // item's own.
    XmlLoadable& loadable = item_;
    loadable.LoadXml("egg.xml");
    EXPECT_EQ("egg_fire", item_.GetId());
}

} // namespace
