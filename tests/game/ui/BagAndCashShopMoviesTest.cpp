// The shipped bag and cash-shop movies, loaded by the shipped root menu movie as the game opens them:
// each calls its load hook and its content natives and shows what they answer.
#include "TextTables.h"
#include "support/game/EconomyFixture.h"
#include "support/game/SampleMovies.h"

#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/social/NetworkStatus.h"
#include "game/ui/baginbox/InboxBagNatives.h"
#include "game/ui/shop/HardCashNatives.h"
#include "game/ui/shop/ShopMenus.h"
#include "game/ui/social/SocialMenus.h"
#include "online/store/InGameAppStore.h"
#include "platform/store/PurchaseLibrary.h"
#include "support/LogCapture.h"
#include "support/NativeCalls.h"
#include "support/StoreCatalogueWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The step of the app store's updates, which run apart from the movies' frames.
constexpr int32_t kFrameMs = 16;
// More than a frame of the movies (30 a second).
constexpr int32_t kMovieFrameMs = 40;
// Numbers of the text tables. The item names also have a table name and keys, since shop items
// refer to their text by key; the others are reached by number.
constexpr int32_t kItemNamesTable = 2;
constexpr int32_t kShopTexts = 19;
constexpr int32_t kTabTexts = 21;

// Puts real menu movies on top of the economy fixture. A test opens a menu, runs Frame() so that
// the movie loads and calls its natives, and then reads the clips' text to see what those natives
// answered.
class BagAndCashShopMoviesTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The store's state belongs to the process, so it is reset both before and after each
        // test.
        platform::resetStore();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_, true);
        texts_.Name(kItemNamesTable, "ShopItems");
        texts_.Add(kItemNamesTable, 0, "Lantern", "LANTERN");
        texts_.Add(kItemNamesTable, 1, "Bench", "BENCH");
        texts_.Add(kShopTexts, 24, "Cash shop");
        texts_.Add(kShopTexts, 44, "Gold sack");
        texts_.Add(kTabTexts, 4, "Items");
        texts_.Add(kTabTexts, 6, "Trophies");
        texts_.Add(kTabTexts, 7, "Mail");
        // Comes after all the texts have been added and before the game is given the service.
        texts_.Load();
        game_->SetLocalizationService(texts_.Get());
        makeProfile();
        Frame();
    }
    void TearDown() override {
        // The tables belong to this fixture, so the game lets go of them before it is torn down.
        game_->SetLocalizationService(nullptr);
        // The status object is a singleton; a probe left in it would answer for later tests too.
        NetworkStatus::GetInstance()->SetProbe(nullptr);
        platform::resetStore();
        EconomyFixture::TearDown();
        movies_.reset();
    }
    // At 30 frames a second a movie frame lasts about 33 ms, so 40 ms moves the movies on by at
    // least one frame.
    void Frame() { game_->GetMenuManager()->Update(kMovieFrameMs); }
    std::string Text(const char* path) const {
        const plume::CharacterHandle field = game_->GetMenuManager()->GetMovie()->find(path);
        // A clip that does not exist gives a telling text instead of an empty one. Without that,
        // the checks for an empty card would also pass when the card is not there at all.
        return field.isValid() ? field.getText().c_str() : std::string("no clip ") + path;
    }
    void AddItem(const std::string& id, const std::string& nameKey) {
        ShopItem item(id);
        item.SetNameKey(nameKey);
        game_->shop->AddItem(item);
    }

    std::unique_ptr<gametest::SampleMovies> movies_;
    gametest::TextTables texts_;
};

TEST_F(BagAndCashShopMoviesTest, TheBagMovieOpensOnItsTabsAndShowsTheItemsTheBagHolds) {
    AddItem("bench", "BENCH");
    AddItem("lantern", "LANTERN");
    game_->playerProfile->GetInventory().Add("bench", 1);
    game_->playerProfile->GetInventory().Add("lantern", 2);
    OpenBagMenu(0);
    EXPECT_FALSE(hud().inputEnabled) << "no touches while the movie loads";
    // The menu opens over frames and not inside OpenBagMenu(): the movie has to load and call its
    // hook before anything can be read from it.
    Frame();
    Frame();
    EXPECT_TRUE(hud().inputEnabled) << "the movie's hook ran";
    EXPECT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_Bag"), 0);
    // The count of full-screen menus goes up by one with the bag and must return to 0 when it
    // closes.
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 1) << "the world's sounds fade";
    EXPECT_EQ(Text("menu_Bag.tab0.label"), "Items");
    EXPECT_EQ(Text("menu_Bag.tab2.label"), "Mail");
    // "lantern" sorts after "bench", so it comes first, although the bench went into the bag
    // before it.
    EXPECT_EQ(Text("menu_Bag.item0.label"), "Lantern") << "the greatest id first";
    EXPECT_EQ(Text("menu_Bag.item1.label"), "Bench");
    // The card is there and blank, as the bag holds two kinds of item.
    EXPECT_EQ(Text("menu_Bag.item2.label"), "");

    testsupport::NativeCalls call;
    NativeCloseBags(call({}));
    EXPECT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_Bag"), -1);
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0) << "and come back";
    // The second close finds no open bag. Lowering the count again would make it -1 and upset the
    // next full-screen menu.
    NativeCloseBags(call({}));
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0) << "a bag closed twice gives them back once";
    EXPECT_FALSE(game_->GetMenuManager()->GetMovie()->find("menu_Bag").isValid()) << "the movie is unloaded";
}

// The shipped bag movie cut short, as a damaged file is: its hook never runs, so within the menus'
// second the load is an error line and the HUD takes touches again; the bag's menu never opens and the
// world is drawn.
TEST_F(BagAndCashShopMoviesTest, ABagMovieThatDoesNotLoadIsAnErrorLineAndGivesTheHudItsTouchesBack) {
    // An empty file, one cut after a few bytes and one cut further in: each must end in the same
    // report.
    for (const size_t length : {size_t(0), size_t(10), size_t(300)}) {
        SCOPED_TRACE(length);
        movies_->ReplaceMenuMovie("BagMenu.swf",
                                  testsupport::sampleMenuMovie("BagMenu.txt").substr(0, length));
        testsupport::LogCapture log;
        OpenBagMenu(0);
        EXPECT_FALSE(hud().inputEnabled) << "no touches while the movie loads";
        // Runs whole frames up to one frame short of the limit. With a second of 1000 ms the loop
        // stops at 960, which is 24 frames; the single Frame() after the checks reaches 1000 and
        // brings the report.
        for (int32_t ms = 0; ms < MenuManager::kReportMs - kMovieFrameMs; ms += kMovieFrameMs)
            Frame();
        EXPECT_FALSE(hud().inputEnabled) << "the movie has its second";
        EXPECT_TRUE(log.textsOf(twf::kStandardError).empty());
        Frame();
        EXPECT_TRUE(log.contains(twf::kStandardError,
                                 "Error: the menu movie BagMenu does not load: its menu does not open\n"));
        EXPECT_TRUE(hud().inputEnabled);
        EXPECT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_Bag"), -1);
        EXPECT_EQ(game_->GetFullScreenMenuCount(), 0);
        // Closing a bag whose menu never opened ends the pass, before the next length is tried on
        // the same game.
        testsupport::NativeCalls call;
        NativeCloseBags(call({}));
    }
}

// A hook that runs with no load of its movie asked for does nothing: no menu, the world still drawn.
TEST_F(BagAndCashShopMoviesTest, AStrayLoadedHookShowsNoMenu) {
    // Neither movie has been asked for in this test, so both hooks are stray.
    testsupport::NativeCalls call;
    NativeBagSwfWasLoaded(call({}));
    NativeHardCashSwfWasLoaded(call({}));
    EXPECT_EQ(game_->GetMenuManager()->GetNumMenusInStack(), 0);
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0);
}

TEST_F(BagAndCashShopMoviesTest, TheCashShopMovieOpensOnItsTabAndShowsItsPacks) {
    // The probe answers in place of the real connection, so the outcome does not depend on the
    // machine running the test.
    NetworkStatus::GetInstance()->SetProbe([] { return true; });
    NetworkStatus::GetInstance()->IsReachable(true);
    // Scripted before the store starts, which then reads it. Of the two products one is gold and
    // one is credit, so the shop has something to leave out.
    platform::scriptStoreCatalogue(
        {true,
         testsupport::storeCatalogueText(
             {testsupport::storeProduct("com.tarnwick.Fablemoor.gold01", "gold", 100, 1),
              testsupport::storeProduct("credit01", "credit", 5, 1)}),
         0});
    InGameAppStore& store = game_->GetAppStore();
    store.Init();
    // The store works through its updates; these let the catalogue arrive before the shop is
    // opened.
    for (int frame = 0; frame < 3; ++frame)
        store.Update(kFrameMs);
    game_->playerProfile->softAccount.Add(30, false);

    testsupport::NativeCalls call;
    // Opening can be refused, and the rest would then fail with misleading texts, so the test
    // stops here in that case.
    ASSERT_TRUE(OpenHardCashShop(false, 0, std::string()));
    Frame();
    Frame();
    EXPECT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_hardCashShop"), 0);
    // Looked for as a part of the field's text, which may hold more than the words themselves.
    EXPECT_NE(Text("menu_hardCashShop.header.label").find("Cash shop"), std::string::npos);
    // Compared with the account and not with 30, as the profile may start with coins of its own.
    EXPECT_EQ(Text("menu_hardCashShop.coins"),
              std::to_string(game_->playerProfile->softAccount.GetBalance()));
    EXPECT_NE(Text("menu_hardCashShop.pack0.tf").find("Gold sack"), std::string::npos)
        << Text("menu_hardCashShop.pack0.tf");
    EXPECT_NE(Text("menu_hardCashShop.pack0.tf").find("x 100"), std::string::npos);
    // The catalogue's second product is credit, which does not belong on the gold tab, so the next
    // card stays blank.
    EXPECT_EQ(Text("menu_hardCashShop.pack1.tf"), "") << "the one gold pack";
    NativeExitHardCashShop(call({}));
    EXPECT_EQ(game_->GetMenuManager()->GetMenuIndexInStack("menu_hardCashShop"), -1);
    EXPECT_EQ(game_->GetFullScreenMenuCount(), 0);
}

} // namespace
