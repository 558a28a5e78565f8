// The home island's framework events. The answer of the land purchase prompt: a balance that covers
// the price buys the pending tile, one that falls short opens the hard-currency shop with a text that
// names the missing amount. A closed level-up dialog asks for a rating once per threshold.
#include "core/events/RequirementIds.h"
#include "game/GameSceneFixture.h"
#include "support/game/ContractHud.h"

#include "core/events/RequirementEvent.h"
#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "core/options/GameOptions.h"
#include "engine/gameLoader/GenericPromptShowEvent.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/Hud.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/EmptySceneNode.h"
#include "platform/notifications/Notifications.h"
#include "sampledata/LangFile.h"
#include "support/AudioEventRecorder.h"
#include "support/NotificationsDisabled.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "support/TrackingRecorder.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The texts are addressed by position, so WriteTexts has to keep to these indexes: eight fillers
// take entries 0 to 7 of table 19, the friend point text becomes entry 8 and the coin text entry
// 9.
constexpr int32_t kMissingTextTable = 19;
constexpr int32_t kMissingSoftText = 9;
constexpr int32_t kMissingFriendText = 8;
// The application receives events at priority 200.
constexpr int32_t kAheadOfTheGame = 201;

// The fixture gives the game a shop, a fresh profile, texts and a home state with one locked tile
// at (1, -1), whose purchase is pending. Tests hand events straight to the state's OnEvent, then
// read the result from the accounts, the tile, the shop, the HUD calls and the recorders.
class HomeIslandEventsTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->shop = new Shop();
        // The pointer is about to be overwritten, so the profile already there is freed first.
        // Each test then starts with its own balances and level.
        delete game_->playerProfile;
        game_->playerProfile = new game::player::PlayerProfile();
        WriteTexts();
        game_->SetLocalizationService(texts_.get());
        mode_ = std::make_unique<MainWorldGameMode>(*game_);
        LandTileMap& tiles = mode_->GetLandTiles();
        // Any scene path yields an empty node, so tiles need no model files. The loader is set
        // before the first tile is added.
        tiles.SetSceneLoader([](const std::string&) -> boost::intrusive_ptr<lumora::scene::ISceneNode> {
            return new lumora::scene::CEmptySceneNode(0);
        });
        // The locked flag keeps its default, which is locked; tiles that should be open have to
        // clear it.
        LandTile tile;
        tile.x = 1;
        tile.z = -1;
        tiles.AddTile(tile);
        PendingLandPurchase& purchase = mode_->GetPendingLandPurchase();
        // The tile at (1, -1) costs 300 coins or 12 friend points. The record points to the map
        // inside mode_, so it is of no use once that state is gone.
        purchase = PendingLandPurchase{300, 12, 1, -1, &tiles};
    }
    void TearDown() override {
        // The state goes first, while texts and scene still exist. The service is then withdrawn
        // from the game before the fixture drops its own reference to it.
        mode_.reset();
        game_->SetLocalizationService(nullptr);
        texts_.reset();
        game_->GetManagers().ClearInstances();
        GameSceneFixture::TearDown();
    }
    // Tables 0 to 19, the last with the two texts of the missing amount.
    void WriteTexts() {
        // One more than the index, because table 19 is the twentieth.
        std::vector<sampledata::LangTable> tables(kMissingTextTable + 1);
        for (size_t t = 0; t < tables.size(); ++t)
            tables[t].name = "Table" + std::to_string(t);
        for (int32_t e = 0; e < kMissingFriendText; ++e)
            tables[kMissingTextTable].entries.push_back({"KEY_" + std::to_string(e), "filler"});
        // The extra placeholders show that just the first %d takes the number: a shortfall of 1
        // gives "%s 1 friend points missing, not %d", with the rest left as written.
        tables[kMissingTextTable].entries.push_back(
            {"MISSING_FRIEND", "%s %d friend points missing, not %d"});
        // The doubled percent sign must come out as a single one: "1 coins missing (100%)".
        tables[kMissingTextTable].entries.push_back({"MISSING_SOFT", "%d coins missing (100%%)"});
        std::string bytes, error;
        ASSERT_TRUE(sampledata::FormatLangFile(tables, bytes, error)) << error;
        ASSERT_TRUE(sampledata::WriteBinaryFile(textDir_.file("texts/text.EN.lang"), bytes, error)) << error;
        textFs_.setBundlePath((textDir_.path() + "/").c_str());
        texts_ = new LocalizationService();
        texts_->SetFileSystem(new lumora::io::CTwfFileSystem(textFs_));
        // The game's data folders would be searched before the test's own.
        const bool searched = twf::Fs::getSearchPathCount() > 0;
        twf::Fs* gameFs = twf::Globals::getInstance()->fs;
        // The global file system is the test's own only for the length of the load; the old one
        // and the search path setting are put back right after it.
        twf::Globals::getInstance()->fs = &textFs_;
        twf::Fs::enableSearchPaths(false);
        const bool loaded = texts_->LoadLanguage(LANGUAGE_ENGLISH);
        twf::Fs::enableSearchPaths(searched);
        twf::Globals::getInstance()->fs = gameFs;
        // Checked only after the globals are restored: a failing ASSERT returns at once and would
        // leave them changed for later tests.
        ASSERT_TRUE(loaded);
    }
    // Builds the event a menu command arrives as: the number is the answer and the text names the
    // prompt. The type comes from the event manager at run time, so it is stamped on by hand
    // because the event skips the queue. Each call also checks that OnEvent lets the event pass
    // on.
    void Answer(int32_t value, const char* command = "MoneyPurchase", const char* prompt = "") {
        engine::swf::FlashScriptCommandEvent event(command, "", value);
        event.type = uint16_t(engine::swf::FlashScriptCommandEvent::GetType(game_->getEventManager()));
        event.SetText(prompt);
        EXPECT_FALSE(mode_->OnEvent(event)) << "no command is consumed";
    }
    game::player::PlayerProfile& Profile() { return *game_->playerProfile; }
    // Every level is left at 10 XP.
    void RaiseLevelTo(uint32_t level) {
        constexpr uint32_t kLevelXp = 10;
        constexpr int kLevels = 30;
        // The records are appended, so a second call in the same test must not add thirty more.
        if (!levelsAdded_)
            for (int i = 0; i < kLevels; ++i)
                Profile().AddLevelRecord({kLevelXp, 0, 0, 1.0f, 0.0f, 0.0f});
        levelsAdded_ = true;
        while (Profile().GetLevel() < level)
            Profile().AddXp(kLevelXp);
        ASSERT_EQ(level, Profile().GetLevel());
    }
    bool TileLocked() const { return mode_->GetLandTiles().Find(1, -1)->locked; }

    gametest::ContractHud contractHud_; // outlives the Game's HUD
    testsupport::TempDir textDir_;
    // The file system that texts_ reads through is built on this one. Members are destroyed in
    // reverse order, so it is declared first to last longer.
    twf::Fs textFs_;
    boost::intrusive_ptr<LocalizationService> texts_;
    std::unique_ptr<MainWorldGameMode> mode_;
    bool levelsAdded_ = false;
};

TEST_F(HomeIslandEventsTest, ABalanceEqualToThePriceBuysTheTile) {
    // Exactly the price, so the balance covers it at equality and ends at 0. With one coin less
    // the shop opens instead.
    Profile().softAccount.SetBalance(300);
    testsupport::AudioEventRecorder sounds;
    Answer(1);
    EXPECT_EQ(0, Profile().softAccount.GetBalance());
    EXPECT_FALSE(TileLocked());
    const std::vector<std::string> names = sounds.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "EVT_SPEND_CONFIRM"), names.end());
    EXPECT_EQ("EVT_EXPAND_LAND_HIDE", names.back()) << "the prompt closes last";
    EXPECT_FALSE(game_->shop->hardCashShopOpen);
}

// Answer 1 pays in coins and answer 2 in friend points; tab is the currency the shop is asked to
// open on, 0 for coins and 2 for friend points.
struct ShortCase {
    int32_t answer;
    int32_t tab;
    const char* text;
};

// The answer pays the pending tile once: an answer that comes again finds nothing pending. The
// purchase is tracked with the tiles bought before it, the currency and the price.
TEST_F(HomeIslandEventsTest, APaidTileIsTrackedAndARepeatedAnswerChargesNothing) {
    constexpr int32_t kLandPurchase = 18;
    LandTileMap& tiles = mode_->GetLandTiles();
    // Five tiles are open before the first purchase, yet it is tracked with one tile bought before
    // it. Four of the five therefore do not count as bought, and the second purchase reports two.
    for (const auto& open : {std::pair{0, 0}, {0, 1}, {-1, 0}, {-1, 1}, {1, 0}}) {
        LandTile tile;
        tile.x = open.first;
        tile.z = open.second;
        tile.locked = false;
        tiles.AddTile(tile);
    }
    LandTile locked;
    locked.x = -2;
    locked.z = -2;
    tiles.AddTile(locked);
    struct Case {
        int32_t answer;
        int32_t x, z;
        std::vector<int32_t> tracked; // tiles bought before, currency, price
    };
    const Case cases[] = {{1, 1, -1, {1, 0, 300}}, {2, -2, -2, {2, 2, 12}}};
    for (const Case& c : cases) {
        // Renewed in each round, since a paid purchase is no longer pending.
        mode_->GetPendingLandPurchase() = PendingLandPurchase{300, 12, c.x, c.z, &tiles};
        Profile().softAccount.SetBalance(1000);
        Profile().friendAccount.SetBalance(100);
        testsupport::TrackingRecorder tracking;
        Answer(c.answer);
        // The repeated answer is the point of the test. One charge leaves 1000 - 300 = 700 coins
        // or 100 - 12 = 88 friend points; a second would leave 400 or 76.
        Answer(c.answer);
        EXPECT_FALSE(tiles.Find(c.x, c.z)->locked) << c.answer;
        EXPECT_EQ(c.answer == 1 ? 700 : 1000, Profile().softAccount.GetBalance()) << c.answer;
        EXPECT_EQ(c.answer == 2 ? 88 : 100, Profile().friendAccount.GetBalance()) << c.answer;
        EXPECT_EQ(tracking.Of(kLandPurchase), std::vector<std::vector<int32_t>>{c.tracked}) << c.answer;
    }
}

// The mini shop folds as the island comes; when it goes it takes its scene, instances, effects, props,
// floating texts and HUD animations with it, so that the next state shows none of them.
TEST_F(HomeIslandEventsTest, TheHomeIslandComesWithTheMiniShopFoldedAndLeavesNothingBehind) {
    game_->hud = contractHud_.Make();
    // The state from SetUp was made without a HUD, so another is built now that there is one to
    // receive the folding call. The assignment constructs the new state before it destroys the old
    // one, so the things to be cleaned up are added only afterwards.
    mode_ = std::make_unique<MainWorldGameMode>(*game_);
    const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "monster_info.monsterBar.miniShop.collapse()"),
              calls.end());

    const auto kind = std::make_shared<MonsterTemplate>("drake");
    boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(kind));
    monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    // The node hangs under the scene's root so that the empty child list at the end proves its
    // removal.
    scene_->getRootSceneNode()->addChild(monster->GetSceneNode());
    game_->GetManagers().GetMonsterManager()->AddInstance(monster);
    const auto hut = ItemTemplate::Create("hut");
    game_->GetManagers().GetItemManager()->instances["hut"] = new ItemInstance(hut);
    game_->effects.SpawnAt("spark", lumora::core::vector3df());
    game_->GetHud()->GetFloatingTexts().Spawn(FloatingTextKind::SoftCurrency, lumora::core::vector3df(), 5);
    // Makes sure there is a text to remove; otherwise the count of 0 at the end would prove
    // nothing.
    ASSERT_EQ(1u, game_->GetHud()->GetFloatingTexts().GetCount());

    // Destroying the state is the action under test. TearDown resets the pointer again, which does
    // nothing when it is already empty.
    mode_.reset();
    EXPECT_TRUE(game_->GetManagers().GetMonsterManager()->instances.empty());
    EXPECT_TRUE(game_->GetManagers().GetItemManager()->instances.empty());
    EXPECT_TRUE(scene_->getRootSceneNode()->getChildren().empty());
    EXPECT_TRUE(game_->effects.GetSpawnedEffects().empty());
    EXPECT_EQ(0u, game_->GetHud()->GetFloatingTexts().GetCount());
}

TEST_F(HomeIslandEventsTest, OneShortOpensTheShopWithATextNamingOne) {
    const ShortCase cases[] = {{1, 0, "1 coins missing (100%)"},
                               {2, 2, "%s 1 friend points missing, not %d"}};
    game_->hud = contractHud_.Make();
    for (const ShortCase& c : cases) {
        // Each balance is one below its price, 299 against 300 and 11 against 12, so the missing
        // amount is 1 in both currencies.
        Profile().softAccount.SetBalance(299);
        Profile().friendAccount.SetBalance(11);
        // Cleared in each round, or the second case could pass on the shop opened by the first.
        game_->shop->hardCashShopOpen = false;
        testsupport::AudioEventRecorder sounds;
        Answer(c.answer);
        EXPECT_EQ(299, Profile().softAccount.GetBalance());
        EXPECT_EQ(11, Profile().friendAccount.GetBalance());
        EXPECT_TRUE(TileLocked());
        EXPECT_TRUE(game_->shop->hardCashShopOpen);
        EXPECT_EQ(c.tab, game_->shop->requestedCurrency);
        EXPECT_EQ(c.text, game_->shop->hardCashShopDescription);
        EXPECT_EQ(std::vector<std::string>{"EVT_SPEND_OUTOFCASH"}, sounds.Names()) << "played once";
        EXPECT_EQ(gametest::ContractHud::Calls(*game_->GetHud()).back(),
                  "menu_hardCashShop.open(" + std::to_string(c.tab) + ", " + c.text + ")")
            << "the shop's menu opens on the tab";
    }
}

TEST_F(HomeIslandEventsTest, OtherAnswersBuyNothing) {
    Profile().softAccount.SetBalance(1000);
    // The balance would cover the price, so it is the answer alone that keeps the tile locked. The
    // values lie on both sides of the two that pay.
    for (const int32_t answer : {0, 3, -1})
        Answer(answer);
    EXPECT_EQ(1000, Profile().softAccount.GetBalance());
    EXPECT_TRUE(TileLocked());
}

TEST_F(HomeIslandEventsTest, TheRatingPromptShowsAtLevelTenThenNotBeforeFourteen) {
    testsupport::RecordingReceiver prompts;
    // Records are kept as raw bytes, so the size has to cover the whole event for the cast below
    // to read its fields.
    prompts.recordSize = sizeof(GenericPromptShowEvent);
    const int32_t promptType = GenericPromptShowEvent::GetType(game_->getEventManager());
    // Ahead of the Game, which shows and consumes prompt events.
    game_->getEventManager().addEventReceiver(&prompts, kAheadOfTheGame, {promptType});
    GameOptions& options = game_->GetOptions();
    // With this flag at 1 the player may still be asked; optionCount holds the level from which
    // the next prompt is due.
    options.optionFlagB = 1;
    options.optionCount = 10;
    RaiseLevelTo(10);
    // Hands the state the event of a closed level-up dialog. The prompt is only queued by that, so
    // the queue is dispatched here before the receiver can see it.
    const auto levelUpClosed = [&] {
        RequirementEvent closed(84);
        closed.type = uint16_t(RequirementEvent::GetType(game_->getEventManager()));
        EXPECT_FALSE(mode_->OnEvent(closed));
        game_->getEventManager().dispatchQueuedEvents();
    };
    levelUpClosed();
    // Showing the prompt moves the threshold up by four levels: 10 becomes 14, and later 14
    // becomes 18.
    EXPECT_EQ(14u, options.optionCount);
    ASSERT_EQ(1u, prompts.records.size());
    const auto& shown = reinterpret_cast<const GenericPromptShowEvent&>(prompts.records[0]);
    EXPECT_STREQ("PromptRating", shown.promptId);
    EXPECT_EQ(0x100AFu, shown.textIds[0]); // table 1, entry 175
    EXPECT_EQ(0x1009Cu, shown.textIds[1]); // 156
    EXPECT_EQ(0x1009Fu, shown.textIds[2]); // 159
    // Closes the dialog before each raise, that is at levels 10, 11, 12 and 13, all below the
    // threshold of 14. The loop ends at level 14 with the dialog not yet closed there.
    for (uint32_t level = 11; level <= 14; ++level) {
        levelUpClosed();
        RaiseLevelTo(level);
    }
    levelUpClosed();
    EXPECT_EQ(2u, prompts.records.size()) << "once at 10, once more at 14";
    EXPECT_EQ(18u, options.optionCount);
    // Level 18 meets the threshold, so only the cleared flag can hold the prompt back.
    options.optionFlagB = 0;
    RaiseLevelTo(18);
    levelUpClosed();
    EXPECT_EQ(2u, prompts.records.size()) << "a player who answered is not asked again";
    // The receiver is a local variable known to the event manager by pointer, so it has to be
    // removed before the test returns.
    game_->getEventManager().removeEventReceiver(&prompts);
}

// Coins collected: the coin makers of the home island are announced again for their next production.
TEST_F(HomeIslandEventsTest, CollectedCoinsPlanTheCoinMakersNotificationsAgain) {
    NotificationScheduler& scheduler = game_->monsterNotifications;
    auto mint = ItemTemplate::Create("mint");
    mint->SetCategory(IC_COIN_MAKER);
    auto params = std::make_unique<GeneratorParams>();
    params->productionSeconds = 90;
    mint->SetGeneratorParams(std::move(params));
    const boost::intrusive_ptr<ItemInstance> maker(new ItemInstance(mint));
    maker->CreateGenerator();
    // The state finds coin makers through the item manager, so the item is filed there once it has
    // its generator.
    game_->GetManagers().GetItemManager()->FileInstance(maker);
    RequirementEvent collected(kCoinsCollectedRequirement);
    collected.type = uint16_t(RequirementEvent::GetType(game_->getEventManager()));
    // The neighbouring id shows that only the exact requirement starts the planning. It is sent
    // first, while the plan is still empty.
    RequirementEvent other(kCoinsCollectedRequirement + 1);
    other.type = collected.type;

    EXPECT_FALSE(mode_->OnEvent(other));
    EXPECT_TRUE(scheduler.GetCoinMakerPlan().empty());
    EXPECT_FALSE(mode_->OnEvent(collected));
    const NotificationScheduler::CoinMakerPlan& plan = scheduler.GetCoinMakerPlan();
    ASSERT_EQ(plan.count(maker.get()), 1u);
    // The delay is the full production time of 90 seconds set above.
    EXPECT_EQ(plan.at(maker.get()).delaySeconds, 90);
    EXPECT_EQ(platform::scheduledLocalNotifications().size(), 1u);
    {
        const testsupport::NotificationsDisabled disabled(scheduler); // and what was planned goes
        EXPECT_FALSE(mode_->OnEvent(collected));
        EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
    }
    scheduler.SetEnabled(false);
    // Scheduled notifications are kept by the platform layer and not by the fixture, so they are
    // cleared for the tests that follow.
    platform::resetNotifications();
}

// Whether the player was below level 6 goes with the state's first answer only; without an ad server
// the review page's request fails at once and nothing opens.
TEST_F(HomeIslandEventsTest, RatingAnswersAreTrackedWithTheLevelOfTheFirstAnswer) {
    testsupport::TrackingRecorder tracking;
    // Level 3 is below the limit of 6, so the first answer has something to report.
    RaiseLevelTo(3);
    game_->GetOptions().optionFlagB = 1;
    Answer(0, "GenericPrompt", "PromptRating");
    Answer(-1, "GenericPrompt", "PromptRating");
    Answer(1, "GenericPrompt", "PromptRating");
    Answer(2, "GenericPrompt", "PromptRating");
    // Whole lists are compared, so a further record from any of the four answers would fail the
    // test too.
    EXPECT_EQ(tracking.Of(29303), (std::vector<std::vector<int32_t>>{{1}, {0}}));
    EXPECT_EQ(tracking.Of(29301), (std::vector<std::vector<int32_t>>{{0}}));
    // Answer 1 cleared the flag, and the answer 2 that came after it did not set it again.
    EXPECT_EQ(0, game_->GetOptions().optionFlagB);
}

TEST_F(HomeIslandEventsTest, APlayerWhoAgreesToRateIsNotAskedAgain) {
    GameOptions& options = game_->GetOptions();
    for (const int32_t answer : {-1, 0, 2}) {
        // Set afresh for each answer, so that a flag cleared by one could not hide behind the
        // next.
        options.optionFlagB = 1;
        Answer(answer, "GenericPrompt", "PromptRating");
        EXPECT_EQ(1, options.optionFlagB) << answer;
    }
    // The agreeing answer under another prompt's name: the name has to match as well as the
    // number.
    Answer(1, "GenericPrompt", "AnotherPrompt");
    EXPECT_EQ(1, options.optionFlagB);
    Answer(1, "GenericPrompt", "PromptRating");
    EXPECT_EQ(0, options.optionFlagB);
}

} // namespace
