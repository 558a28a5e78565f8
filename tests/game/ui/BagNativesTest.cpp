// The bag movie's natives: its content (tabs, item cards, achievements, inbox), the inbox entries,
// and selling or placing what the bag holds.
#include "TextTables.h"
#include "game/GoalsFixture.h"
#include "support/game/ContractHud.h"

#include "engine/save/SaveArchive.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UsageTimers.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/goals/Achievement.h"
#include "game/social/MailInbox.h"
#include "game/ui/baginbox/BagContent.h"
#include "game/ui/baginbox/InboxBagNatives.h"
#include "game/ui/baginbox/InboxEntries.h"
#include "game/ui/social/SocialMenus.h"
#include "support/ArchiveReadBack.h"
#include "support/AudioEventRecorder.h"
#include "support/EngineDoubles.h"
#include "support/LogCapture.h"
#include "support/MovieObjectFixture.h"
#include "support/NativeCalls.h"
#include "support/ScriptMembers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::contractClip;
using testsupport::hasScriptMember;
using testsupport::scriptLength;
using testsupport::scriptMember;

// Table numbers; texts are added by number, while the lookups in these tests go by table name and
// key.
constexpr int32_t kAchievementTable = 3;
constexpr int32_t kMenuTable = 1;

// Calls the bag's natives directly, without a movie. A contract HUD stands in for the menus and
// notes the methods called on its clips; a native's answer is read from Call.result. The shop, bag
// and inbox are those of the fixture's game, filled by the helpers below.
class BagNativesTest : public gametest::GoalsFixture {
protected:
    void SetUp() override {
        GoalsFixture::SetUp();
        testsupport::ContractClip root = contractClip("");
        // The calls the bag makes on the root movie: loading and unloading its file, and pushing
        // and popping its menu. They are noted in order, which is how the tests see what a native
        // did.
        root.methods = {"PushMenu", "PopMenu", "RootLoadSwf", "RootUnLoadSwf"};
        testsupport::ContractClip shopList = contractClip("shop_all");
        shopList.methods = {"reloadShop"};
        // Takes the place of the menus the base fixture made, so it has to come after
        // GoalsFixture::SetUp().
        game_->menuManager = contractHud_.MakeMenus({root, shopList, contractClip("menu_Bag")});
        // Selling returns half the price, so a price of 10 gives 5 and a price of 1 gives nothing.
        setFloat(ConstantId::SellPriceFactor, 0.5f);
        texts_.Name(kMenuTable, "Menus");
        texts_.Add(kMenuTable, 3, "Reward", "ACHIEVEMETS_REWARD");
        texts_.Name(kAchievementTable, "Achievements");
        texts_.Add(kAchievementTable, 0, "Healer", "ACH_HEAL_TITLE");
        texts_.Add(kAchievementTable, 1, "Heal #x# monsters, #x# in all", "ACH_HEAL_REQ1");
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
    }
    void TearDown() override {
        // texts_ is a member of this fixture, so the game is detached from it before the base
        // tears the game down.
        game_->SetLocalizationService(nullptr);
        GoalsFixture::TearDown();
    }
    void AddItem(const std::string& id, int32_t soft, int32_t hard) {
        ShopItem item(id);
        item.SetSoftPrice(soft);
        item.SetHardPrice(hard);
        // The content gets an id of its own, so an item and the object it places can't be
        // confused.
        item.AddContent(id + "_object");
        game_->shop->AddItem(item);
    }
    Inventory& Bag() { return game_->playerProfile->GetInventory(); }
    // The inbox holding these stored messages.
    void FillInbox(const std::vector<std::string>& messages) {
        // Messages enter through the inbox's own loading, as from a save: they are written to one
        // archive, copied into a second one and read from there. This lets a test store text that
        // is no valid message.
        SaveArchive written(true);
        // The number of messages comes first, then the strings; the inbox reads them back in the
        // same order, so the two must stay in step.
        written.Apply(SaveArchive::Stream1).WriteSize(uint32_t(messages.size()));
        for (const std::string& message : messages)
            written.WriteString(message);
        SaveArchive reading(false);
        testsupport::ReadBack(written, 1, SaveArchive::Stream1, reading);
        game_->inbox.Load(reading);
    }
    std::vector<std::string> MenuCalls() const {
        // The list grows over the whole test and is never cleared here, so a later expectation has
        // to repeat the earlier calls.
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }
    static Achievement MakeAchievement(int32_t soft, int32_t hard, const std::string& target = "10") {
        // An achievement with one tier set. The target is passed as text, since that is how a
        // goal's argument is given.
        Achievement achievement("ACH_HEAL", "ACH_HEAL", "heal_icon", 0, 1, 1);
        achievement.SetTier(0, "GoalStart_Recover", target, "", "", soft, hard);
        return achievement;
    }

    gametest::TextTables texts_;
    testsupport::NativeCalls Call;
};

TEST_F(BagNativesTest, TheBagListsItsItemsFromTheGreatestIdDownAndLeavesOutWhatTheShopDoesNotList) {
    // Added in rising order of id, so the falling order expected below must come from the listing
    // and not from the insertion.
    AddItem("a_lamp", 10, 0);
    AddItem("z_lamp", 10, 0);
    Bag().Add("a_lamp", 1);
    Bag().Add("z_lamp", 3);
    // In the bag but without a shop item to describe it. The list then has two entries for three
    // kinds of thing held.
    Bag().Add("m_unlisted", 1);
    NativeGetBagContent(Call({}));
    const plume::ASValue bag = Call.result;
    ASSERT_EQ(scriptLength(bag, "inventory"), 2);
    EXPECT_EQ(testsupport::scriptText(scriptMember(bag, "inventory.0.uid")), "z_lamp");
    EXPECT_EQ(testsupport::scriptText(scriptMember(bag, "inventory.1.uid")), "a_lamp");
    EXPECT_TRUE(scriptMember(bag, "inventory.0.inventory").toBool());
    // The shop of this test has no categories; the tabs are made regardless, with the inbox as the
    // third.
    EXPECT_EQ(scriptLength(bag, "categories"), 3) << "the three tabs are there all the same";
    EXPECT_EQ(testsupport::scriptText(scriptMember(bag, "categories.2.type")), "inbox");
    EXPECT_EQ(scriptLength(bag, "achievements"), 0);
    EXPECT_EQ(testsupport::scriptText(scriptMember(bag, "ad")), "Random ad string!");
}

TEST_F(BagNativesTest, TheTabsTakeTheBagCategoriesByOrderKeyAndAMissingOneIsEmpty) {
    setString(ConstantId::TabIconPathPrefix, "icons/tabs/");
    struct Category {
        const char* id;
        int32_t order;
        bool inBag;
    };
    // Given out of order, and with two of the five not meant for the bag. What stays is c_four,
    // c_one and c_three, which the order keys 4, 1 and 3 turn into c_one, c_three, c_four.
    for (const Category& c :
         {Category{"c_four", 4, true}, Category{"c_one", 1, true}, Category{"c_two", 2, false},
          Category{"c_three", 3, true}, Category{"c_five", 5, false}}) {
        ShopCategory category(c.id);
        category.SetOrder(c.order);
        category.SetInBag(c.inBag);
        category.SetNameKey(std::string(c.id) + "_name");
        game_->shop->AddCategory(category);
    }
    std::vector<std::string> ids, icons;
    for (const MovieRecord& tab : BuildBagTabs(GetBagCategories(*game_->shop))) {
        ids.push_back(testsupport::scriptText(tab.Get("uid")));
        icons.push_back(testsupport::scriptText(tab.Get("icon")));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c_one", "c_three", "c_four"}));
    // The file name is made from the category's name key, not from its id: prefix, then
    // "c_one_name", then ".tga".
    EXPECT_EQ(icons[0], "icons/tabs/c_one_name.tga");

    // One category still gives three records. The two others have empty texts, but they keep their
    // index so that the movie can place them.
    const std::vector<MovieRecord> two = BuildBagTabs({ShopCategory("only_one")});
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(testsupport::scriptText(two[0].Get("uid")), "only_one");
    EXPECT_EQ(testsupport::scriptText(two[1].Get("uid")), "");
    EXPECT_EQ(testsupport::scriptText(two[1].Get("icon")), "");
    EXPECT_EQ(two[1].Get("index").toNumber(), 1);
}

TEST_F(BagNativesTest, AnAchievementShowsItsSoftRewardUnlessItIsNothing) {
    struct Case {
        int32_t soft, hard;
        double label, icon;
    };
    // With 250 soft and 5 hard, the soft reward is shown with icon 0. With no soft reward the hard
    // one is shown with icon 1, even when it is 0 as well.
    for (const Case& c : {Case{0, 5, 5, 1}, Case{250, 5, 250, 0}, Case{0, 0, 0, 1}}) {
        const MovieRecord record = BuildAchievementRecord(MakeAchievement(c.soft, c.hard));
        EXPECT_EQ(record.Get("reward_label").toNumber(), c.label) << c.soft << "/" << c.hard;
        EXPECT_EQ(record.Get("reward_icon").toNumber(), c.icon) << c.soft << "/" << c.hard;
        EXPECT_EQ(record.Get("trophies").toNumber(), 0);
        EXPECT_FALSE(record.Get("reward_completed").toBool());
    }
    const MovieRecord record = BuildAchievementRecord(MakeAchievement(1, 0));
    EXPECT_EQ(testsupport::scriptText(record.Get("title")), "Healer");
    // The target replaces each #x# in the text, not just the first; the text has two for that
    // reason.
    EXPECT_EQ(testsupport::scriptText(record.Get("description")), "Heal 10 monsters, 10 in all");
    // Progress out of the target, with nothing done yet.
    EXPECT_EQ(testsupport::scriptText(record.Get("completion")), "0/10");
    EXPECT_EQ(testsupport::scriptText(record.Get("reward_title")), "Reward");
    EXPECT_EQ(testsupport::scriptText(record.Get("icon")), "heal_icon");
    // A target of 1 gets no progress text, as 0/1 would tell the player nothing.
    EXPECT_EQ(testsupport::scriptText(BuildAchievementRecord(MakeAchievement(1, 0, "1")).Get("completion")),
              "");
}

TEST_F(BagNativesTest, AnInboxEntryShowsOnlyWhatItsGiftAndKindHave) {
    ShopItem lamp("lamp");
    lamp.SetIconPath("icons/shop/lamp.tga");
    game_->shop->AddItem(lamp);
    // Read from the constants instead of spelled out, so the test follows the table if the gift's
    // id changes.
    const std::string crystals = ConstantsTable::GetInstance().Get(ConstantId::CurrencyGift4).GetString();

    const boost::intrusive_ptr<testsupport::TextureDouble> picture(
        new testsupport::TextureDouble("friend.png", 4, 4));
    // Registered under the name the message gives as its picture; the entry then uses that name as
    // its icon.
    contractHud_.Host().addTexture("friend.png", picture.get(), {4, 4});
    InboxMessage gift;
    gift.id = 4;
    gift.picture = "friend.png";
    gift.giftId = crystals;
    gift.giftAmount = 3;
    gift.text = "From #PLAYERNAME#";
    gift.senderName = "Ana";
    const MovieRecord currency = BuildInboxEntry(gift);
    // The number that picks the currency's picture: 1 for this gift, while the gift made from
    // CurrencyGift2 in the inbox test gets 0.
    EXPECT_EQ(currency.Get("gift_currency").toNumber(), 1);
    EXPECT_EQ(currency.Get("gift_amount").toNumber(), 3);
    EXPECT_TRUE(currency.Get("gift_currency_visible").toBool());
    // A currency has its own clip, so the dynamic icon is hidden and its path is left out of the
    // record altogether rather than set to an empty text.
    EXPECT_FALSE(currency.Get("gift_dynamic_icon_visible").toBool());
    EXPECT_TRUE(currency.Get("gift_dynamic_icon_path").isUndefined());
    // #PLAYERNAME# in the message is replaced by the sender's name.
    EXPECT_EQ(testsupport::scriptText(currency.Get("message")), "From Ana");
    EXPECT_EQ(testsupport::scriptText(currency.Get("icon")), "friend.png");
    EXPECT_EQ(currency.Get("send_bg").toNumber(), 1);
    EXPECT_EQ(currency.Get("uid").toNumber(), 4);

    // Only the gift's id differs from the message above, so the icon path must come from the shop
    // item found by that id.
    InboxMessage item = gift;
    item.giftId = "lamp";
    EXPECT_EQ(testsupport::scriptText(BuildInboxEntry(item).Get("gift_dynamic_icon_path")),
              "icons/shop/lamp.tga");

    // No gift, no text, no picture, and a kind without a button of its own.
    InboxMessage strange;
    strange.kind = 5;
    const MovieRecord unknown = BuildInboxEntry(strange);
    // The flag is set to false, but the button's label and background are undefined: the record
    // leaves out what has no meaning instead of filling it with defaults.
    EXPECT_FALSE(unknown.Get("send_visible").toBool());
    EXPECT_TRUE(unknown.Get("send_label").isUndefined());
    EXPECT_TRUE(unknown.Get("send_bg").isUndefined());
    EXPECT_TRUE(unknown.Get("gift_currency").isUndefined()) << "no gift";
    EXPECT_TRUE(unknown.Get("message").isUndefined());
    // With no picture named, the default avatar is shown, so the icon is never left undefined
    // here.
    EXPECT_EQ(testsupport::scriptText(unknown.Get("icon")),
              ConstantsTable::GetInstance().Get(ConstantId::DefaultAvatar).GetString());
}

TEST_F(BagNativesTest, TheInboxListsItsGiftsAndNoticesAndOffersToAcceptThem) {
    const std::string coins = ConstantsTable::GetInstance().Get(ConstantId::CurrencyGift2).GetString();
    // Three stored strings: a gift, one that can't be read as a message, and a plain notice. The
    // middle one must not stop the last from being read.
    FillInbox({R"({"gifts":[{"name":")" + coins + R"(","value":20}],"message":"","sender":"Ana"})",
               "not a message", R"({"text":"Welcome!","value":0,"extra":"","sender":"Bo"})"});
    NativeGetInboxContent(Call({}));
    const plume::ASValue inbox = Call.result;
    EXPECT_TRUE(scriptMember(inbox, "inbox_accept_all_visible").toBool());
    // Accepting is offered and sending gifts to all is not; the two buttons are switched
    // separately.
    EXPECT_FALSE(scriptMember(inbox, "inbox_gift_all_visible").toBool());
    EXPECT_EQ(testsupport::scriptText(scriptMember(inbox, "inbox_accept_all_label")), "Accept All");
    ASSERT_EQ(scriptLength(inbox, "inbox_messages"), 2) << "what is no message is not shown";
    EXPECT_EQ(scriptMember(inbox, "inbox_messages.0.gift_currency").toNumber(), 0);
    EXPECT_EQ(scriptMember(inbox, "inbox_messages.0.gift_amount").toNumber(), 20);
    EXPECT_EQ(testsupport::scriptText(scriptMember(inbox, "inbox_messages.1.message")), "Welcome!");
    // The uid is not the place in the list: the notice stands at place 1 and has uid 2.
    EXPECT_EQ(scriptMember(inbox, "inbox_messages.1.uid").toNumber(), 2);
}

// Half the price comes back, in whole units; the shop's list is reloaded whatever happened.
TEST_F(BagNativesTest, SellingGivesBackPartOfThePriceOfWhatTheBagHolds) {
    AddItem("sack", 10, 0);
    AddItem("pebble", 1, 0);
    // Two are held, so the count of 1 after the sale shows that one unit is sold at a time and not
    // the whole stack.
    Bag().Add("sack", 2);
    Bag().Add("pebble", 1);
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    NativeInventorySellItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    EXPECT_EQ(game_->playerProfile->softAccount.GetBalance(), soft + 5);
    EXPECT_EQ(Bag().GetCount("sack"), 1);
    NativeInventorySellItem(Call({plume::ASValue(0.0), plume::ASValue("pebble")}));
    // 1 times 0.5 is cut down to 0. The pebble still leaves the bag, so the sale goes through
    // without paying anything.
    EXPECT_EQ(game_->playerProfile->softAccount.GetBalance(), soft + 5) << "half of 1 is nothing";
    EXPECT_EQ(Bag().GetCount("pebble"), 0);
    // One reload for each sale, including the one that paid nothing.
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"shop_all.reloadShop(0)", "shop_all.reloadShop(0)"}));
}

TEST_F(BagNativesTest, AnItemTheBagDoesNotHoldIsNeitherSoldNorPlaced) {
    // Priced in both currencies, so a refund to either account would be noticed.
    AddItem("sack", 10, 4);
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    const int32_t hard = game_->playerProfile->hardAccount.GetBalance();
    NativeInventorySellItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    EXPECT_EQ(game_->playerProfile->softAccount.GetBalance(), soft) << "no currency from nothing";
    EXPECT_EQ(game_->playerProfile->hardAccount.GetBalance(), hard);
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"shop_all.reloadShop(0)"})
        << "the shop reloads all the same";
    NativeInventoryPlaceItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    // Still the one call from the attempted sale: placing what is not held neither closes the bag
    // nor reloads the shop.
    EXPECT_EQ(MenuCalls().size(), 1u) << "nothing placed, the bag stays open";

    // The same call with one sack in the bag now goes through, which shows that the refusal above
    // came from the empty bag and not from the arguments.
    Bag().Add("sack", 1);
    NativeInventoryPlaceItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    // The menu is popped before its movie is unloaded; the first entry is left from the attempted
    // sale.
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"shop_all.reloadShop(0)", "PopMenu(menu_Bag)",
                                                     "RootUnLoadSwf(BagMenu)"}))
        << "a held item closes the bag for its placement";
}

TEST_F(BagNativesTest, WhileVisitingNothingIsSoldButTheShopReloads) {
    AddItem("sack", 10, 0);
    Bag().Add("sack", 1);
    // State 1 is the visit to another island's game. It is set after the bag is filled, so that
    // what blocks the sale is the visit and not an empty bag.
    game_->gameStateKind = 1;
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    NativeInventorySellItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    NativeInventoryPlaceItem(Call({plume::ASValue(0.0), plume::ASValue("sack")}));
    // Put back before the checks, so a failure does not leave the teardown in the visiting state.
    game_->gameStateKind = 0;
    EXPECT_EQ(game_->playerProfile->softAccount.GetBalance(), soft);
    EXPECT_EQ(Bag().GetCount("sack"), 1);
    // The one reload comes from the attempt to sell; placing adds no call, so the bag stays open.
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"shop_all.reloadShop(0)"});
}

TEST_F(BagNativesTest, TheInboxTabRunsItsTimerAndAnUnknownMessageOnlySounds) {
    UsageTimers& timers = game_->GetUsageTimers();
    // Tab 2 is the inbox, the third of the categories. Entering it starts timer 3, and changing to
    // another tab stops it, so the time is counted while the inbox is shown.
    NativeBagCategoryChanged(Call({plume::ASValue(2.0)}));
    EXPECT_TRUE(timers.IsRunning(3));
    NativeBagCategoryChanged(Call({plume::ASValue(0.0)}));
    EXPECT_FALSE(timers.IsRunning(3));

    // Made after the tab changes, so that the sounds it notes are those of the gift alone.
    testsupport::AudioEventRecorder sounds;
    // The inbox is empty, so there is no message 7 to answer. The sound is played before or
    // regardless of the lookup, and nothing else follows.
    NativeSendGift(Call({plume::ASValue(7.0)}));
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"EVT_SOCIAL_GIFT"});
    EXPECT_TRUE(MenuCalls().empty()) << "nothing answered, nothing reloaded";
}

TEST_F(BagNativesTest, TheLoadedBagOpensOnItsTab) {
    OpenBagMenu(1);
    // Set by hand, so that the true seen afterwards must come from the hook.
    hud().inputEnabled = false;
    NativeBagSwfWasLoaded(Call({}));
    // The load is asked for when the bag is opened; the menu is pushed when the movie reports
    // back, and not earlier.
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"RootLoadSwf(BagMenu)", "PushMenu(menu_Bag)"}));
    EXPECT_TRUE(hud().inputEnabled);
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 1) << "the world's sounds fade";
}

// A report of the bag's movie with no load asked for, or once more after it was shown, is stray: no
// menu is pushed and the world is still drawn.
TEST_F(BagNativesTest, AStrayLoadedReportDoesNothing) {
    testsupport::LogCapture log;
    NativeBagSwfWasLoaded(Call({}));
    EXPECT_TRUE(MenuCalls().empty());
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0);
    EXPECT_TRUE(log.contains(twf::kStandardError,
                             "The menu movie BagMenu reports a load nobody asked for: nothing is done\n"));
    // One request allows one push. The first report uses it up, so the second finds no load
    // outstanding; pushing again would put the menu on the stack twice and leave the full-screen
    // count at 2.
    OpenBagMenu(1);
    NativeBagSwfWasLoaded(Call({}));
    NativeBagSwfWasLoaded(Call({}));
    EXPECT_EQ(MenuCalls(), (std::vector<std::string>{"RootLoadSwf(BagMenu)", "PushMenu(menu_Bag)"}));
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 1);
}

} // namespace
