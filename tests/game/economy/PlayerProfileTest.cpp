/*
 * Checks the inventory and the player profile: how items, XP, levels and currency change, what
 * news and saves follow, and which bytes go into stream 5. AddXp drives most level tests; it adds
 * the XP, makes at most one level-up and grants the reward of the level left, while shop locks,
 * goals, music and the HUD follow. Constants for the starting balances have to be set before
 * makeProfile, since a new profile takes its accounts from them. The save tests share kBagCBA, a
 * block worked out by hand, so that writing and reading are held to the same layout.
 */
#include "game/GameMusicScope.h"
#include "support/game/EconomyFixture.h"

#include "core/audio/GameAudio.h"
#include "core/memory/GameNew.h"
#include "core/settings/TimestampStore.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/UiFlags.h"
#include "game/economy/PlayerResourcesEvents.h"
#include "game/economy/ProfileNews.h"
#include "game/goals/Goal.h"
#include "game/goals/GoalManager.h"
#include "game/uilink/UiCommands.h"
#include "support/CommandCatcher.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using gametest::EconomyFixture;

// The bytes of a stream, as a string for comparison.
std::string streamBytes(const SaveArchive& archive, uint32_t stream) {
    // The size is passed along because the streams contain zero bytes, at which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(archive.GetStreamData(stream)),
                       archive.GetStreamSize(stream));
}

// Stream 5 of a new archive read from the bytes.
void fillStream5(SaveArchive& archive, const std::string& bytes) {
    // The data must be in place before the archive is reset for reading, and Apply then selects
    // stream 5 for the reads that follow.
    archive.SetStreamData(5, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    archive.Reset();
    archive.Apply(SaveArchive::Stream5);
}

// Count 3, then c (pool 0, new), b (pool 1, new), a (pool 2, new), each with its count, worked by hand.
const std::string kBagCBA("\x03\x00\x00\x00"
                          "\x00\x00\x00\x00\x01\x00\x00\x00"
                          "c"
                          "\x03\x00\x00\x00"
                          "\x01\x00\x00\x00\x01\x00\x00\x00"
                          "b"
                          "\x02\x00\x00\x00"
                          "\x02\x00\x00\x00\x01\x00\x00\x00"
                          "a"
                          "\x01\x00\x00\x00",
                          43);

TEST(InventoryTest, CountsWalkGreatestFirstAndEmptyEntriesGo) {
    Inventory bag;
    bag.Add("b", 2);
    bag.Add("c", 3);
    bag.Add("a", 1);
    std::string order;
    for (const auto& item : bag.GetItems())
        order += item.first;
    EXPECT_EQ("cba", order);
    bag.Remove("a", 1);
    EXPECT_EQ(0, bag.GetCount("a"));
    EXPECT_EQ(2u, bag.GetItems().size());
    // 2 - 5 is -3; an entry that falls to zero or below is removed, not kept as a negative count.
    bag.Add("b", -5);
    EXPECT_EQ(0u, bag.GetItems().count("b"));
}

TEST(InventoryTest, TakingWhatIsNotHeldStoresNothing) {
    Inventory bag;
    bag.Remove("egg", 1);
    EXPECT_TRUE(bag.GetItems().empty()) << "no debt of -1 stored";
    bag.Add("nest", 0);
    EXPECT_TRUE(bag.GetItems().empty()) << "no empty entry stored";
    bag.Add("egg", 1);
    EXPECT_EQ(1, bag.GetCount("egg")) << "a later win is not eaten by a stored debt";
}

TEST(InventoryTest, TheBagBlockHasItsBytes) {
    Inventory bag;
    // Added as b, c, a, yet written as c, b, a: the block follows the order of the bag, not that
    // of the calls.
    bag.Add("b", 2);
    bag.Add("c", 3);
    bag.Add("a", 1);
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream5);
    bag.Save(archive);
    EXPECT_EQ(kBagCBA, streamBytes(archive, 5));
}

TEST(InventoryTest, LoadingKeepsCountsAlreadyHeld) {
    Inventory bag;
    // The block has 2 for b. The held 7 must win, neither replaced nor summed to 9, while c and a
    // are new and come in with their saved counts.
    bag.Add("b", 7);
    SaveArchive archive(false);
    fillStream5(archive, kBagCBA);
    bag.Load(archive);
    EXPECT_FALSE(archive.HasReadError());
    EXPECT_EQ(3, bag.GetCount("c"));
    EXPECT_EQ(7, bag.GetCount("b"));
    EXPECT_EQ(1, bag.GetCount("a"));
}

// Saves from before taking what was not held stored nothing kept a debt of -1 or an empty entry: such
// an entry is no item, and the next one won counts in full.
TEST(InventoryTest, LoadedEntriesOfNoItemsAreDropped) {
    for (const auto& [count, what] : {std::make_pair(std::string("\xFF\xFF\xFF\xFF", 4), "-1"),
                                      std::make_pair(std::string(4, '\0'), "0")}) {
        std::string bytes = kBagCBA;
        bytes.replace(bytes.size() - 4, 4, count); // the count of "a"
        Inventory bag;
        SaveArchive archive(false);
        fillStream5(archive, bytes);
        bag.Load(archive);
        EXPECT_FALSE(archive.HasReadError()) << what;
        EXPECT_EQ(0u, bag.GetItems().count("a")) << what;
        EXPECT_EQ(2u, bag.GetItems().size()) << what;
        bag.Add("a", 1);
        EXPECT_EQ(1, bag.GetCount("a")) << what;
    }
}

TEST(InventoryTest, DamagedBlocksStopAtTheFirstFailedRead) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t held;
    };
    std::string hugeCount = kBagCBA;
    // The count now claims 2^31 - 1 entries while the stream still has three. Load has to stop at
    // the failed fourth read instead of walking on to the claimed count, and the three items stay.
    hugeCount.replace(0, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    const Case cases[] = {
        {"empty stream", "", 0},
        {"cut inside a count", kBagCBA.substr(0, 2), 0},
        {"cut inside the second name", kBagCBA.substr(0, 26), 1},
        {"cut before the last count", kBagCBA.substr(0, 39), 2},
        {"count 2^31 - 1", hugeCount, 3},
    };
    // An entry here takes 13 bytes: pool, name length, one letter and count. 39 bytes are the 4 of
    // the block's count, two whole entries and the first 9 of a, so a has no count and two items
    // are held.
    for (const Case& c : cases) {
        Inventory bag;
        SaveArchive archive(false);
        fillStream5(archive, c.bytes);
        bag.Load(archive);
        EXPECT_EQ(c.held, bag.GetItems().size()) << c.what;
        EXPECT_TRUE(archive.HasReadError()) << c.what;
    }
}

class PlayerProfileTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        setInt(ConstantId::StartSoftCurrency, 500);
        setInt(ConstantId::StartHardCurrency, 20);
        setInt(ConstantId::StartFriendCurrency, 5);
        setInt(ConstantId::LowBalanceThreshold, 10);
        // Level 3, so that a test's first level-up can show that no message is scheduled yet and
        // its second that both are.
        setInt(ConstantId::BuiltInMessagesLevel, 3);
        setInt(ConstantId::InboxMessageDelaySeconds, 0);
        setString(ConstantId::FirstBuiltInFriendId, "first_friend");
        setString(ConstantId::SecondBuiltInFriendId, "second_friend");
        setString(ConstantId::InboxMessageKeySuffix, "_msg");
        // LevelUpsWaitWhileDisallowed switches this flag off and on again, so it is set here for
        // every test that expects level-ups.
        SetPlayerLevelUpAllowed(true);
    }
    // XP thresholds 0, 100, 200, 400; leaving level L grants 10 L gold and L crystals.
    void addLevels(PlayerProfile& profile) {
        const uint32_t thresholds[] = {0, 100, 200, 400};
        // Entry L holds the cost and reward of leaving level L: at level 1, 100 XP is asked and 10
        // gold and 1 crystal are given. The multiplier is read one entry lower, so level 2 uses
        // entry 1 with its 1 + 1 = 2.
        for (int32_t level = 0; level < 4; ++level)
            profile.AddLevelRecord({thresholds[level], 10 * level, level, 1.0f + float(level), 0.0f, 0.0f});
    }
    static bool scheduled(const std::string& id) { return TimestampStore::GetInstance().Has(id + "_msg"); }
};

TEST_F(PlayerProfileTest, ANewProfileStartsWithTheConstants) {
    PlayerProfile& profile = makeProfile();
    EXPECT_EQ(500, profile.softAccount.GetBalance());
    EXPECT_EQ(20, profile.hardAccount.GetBalance());
    EXPECT_EQ(5, profile.friendAccount.GetBalance());
    EXPECT_EQ(1u, profile.GetLevel());
    EXPECT_EQ(0u, profile.GetXp());
    EXPECT_EQ(PlayerProfile::kProviderBeforeLogin, profile.GetProvider());
}

TEST_F(PlayerProfileTest, XpPassingTwoThresholdsGivesOneLevelPerCheck) {
    PlayerProfile& profile = makeProfile();
    addLevels(profile);
    for (int32_t level : {2, 3}) {
        ShopItem hut("level" + std::to_string(level) + "_hut");
        hut.SetLevel(level);
        game_->shop->AddItem(hut);
    }
    auto goal = std::make_unique<Goal>("hut_goal", "HUT", 7, "", "", 2, 0, &game_->goals);
    goal->AddTask("Touch_Shopbutton", "", "", "", 0, 0, "");
    // AddGoal takes the goal over, so a plain pointer is kept for the checks below. It must not be
    // used after goals.Clear().
    Goal* waiting = goal.get();
    game_->goals.AddGoal(std::move(goal));
    game_->goals.StartGoals();
    ASSERT_FALSE(waiting->IsActive()) << "the goal waits for level 2";
    log_.clear();

    // 350 - 100 leaves 250, enough for the next 200 as well, yet one AddXp raises the level once.
    profile.AddXp(350);
    EXPECT_EQ(2u, profile.GetLevel());
    EXPECT_EQ(250u, profile.GetXp());
    EXPECT_EQ((std::vector<int32_t>{29, 31, 29, 31, 32}), recorder_->kinds());
    EXPECT_EQ(2, recorder_->events.back().number1);
    EXPECT_EQ(510, profile.softAccount.GetBalance());
    EXPECT_EQ(21, profile.hardAccount.GetBalance());
    EXPECT_FALSE(game_->shop->GetItem("level2_hut").IsLocked());
    EXPECT_TRUE(game_->shop->GetItem("level3_hut").IsLocked());
    EXPECT_TRUE(waiting->IsActive());
    EXPECT_TRUE(waiting->IsNew());
    game_->goals.Clear();
    EXPECT_FALSE(scheduled("first_friend"));

    // Adding 0 still runs the level check: 250 - 200 leaves 50 at level 3.
    profile.AddXp(0);
    EXPECT_EQ(3u, profile.GetLevel());
    EXPECT_EQ(50u, profile.GetXp());
    // 50 of the 400 XP that level 3 asks for is 12.5 percent, and the bar rests on frame 12.
    EXPECT_EQ(12, hud().GetClip("containerCare.TopBar.btn_xp.xp").frame);
    EXPECT_FALSE(hud().GetClip("containerCare.TopBar.btn_xp.xp").playing);
    EXPECT_EQ("3", hud().GetFieldText("containerCare.TopBar.btn_xp.tf"));
    EXPECT_TRUE(scheduled("first_friend"));
    EXPECT_TRUE(scheduled("second_friend"));
}

// The level-up's own music plays over the track, and the save goes to the cloud; XP short of the
// next level does neither.
TEST_F(PlayerProfileTest, ALevelUpPlaysItsMusicOverTheTrackAndUploadsTheSave) {
    const gametest::GameMusicScope tracks(game_->GetSoundManager(), {"EVT_TRACK", "EVT_PLAYER_LEVEL_UP"});
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    music.Play("EVT_TRACK");
    PlayerProfile& profile = makeProfile();
    addLevels(profile);
    // One short of the 100 asked; the single XP added below then meets the threshold exactly,
    // which is enough.
    profile.AddXp(99);
    EXPECT_FALSE(music.IsInterludeActive());
    EXPECT_EQ(0, game_->islandUploads);
    profile.AddXp(1);
    ASSERT_EQ(2u, profile.GetLevel());
    EXPECT_EQ(MusicPlayer::kInterrupted, music.GetState());
    EXPECT_TRUE(music.IsInterludeActive());
    EXPECT_EQ("EVT_TRACK", music.GetCurrent()) << "the track resumes after it";
    EXPECT_EQ(1, game_->islandUploads);
    music.Stop();
}

// Each level-up tells its news at once, where it happens: the built-in friends' messages are due
// while the level before theirs is still held, the level reached comes once the level's shop items
// are unlocked, and the upload follows the whole level-up.
TEST_F(PlayerProfileTest, ALevelUpPostsItsNewsInTheOrderOfItsEffects) {
    PlayerProfile& profile = makeProfile();
    addLevels(profile);
    ShopItem hut("level3_hut");
    hut.SetLevel(3);
    game_->shop->AddItem(hut);
    std::vector<std::string> heard;
    // An entry records the level and the lock at the moment its news arrives, so the strings show
    // the order of the effects and not just that of the news.
    auto note = [&heard, &profile, this](const char* news) {
        heard.push_back(std::string(news) + " " + std::to_string(profile.GetLevel()) +
                        (game_->shop->GetItem("level3_hut").IsLocked() ? " locked" : " unlocked"));
    };
    // The handlers hold note by reference, so note and heard have to outlive the catchers, which
    // they do by being declared earlier.
    testsupport::CommandCatcher<news::BuiltInMessagesDue> due([&note](const auto&) { note("due"); });
    testsupport::CommandCatcher<news::PlayerLevelReached> reached([&note](const auto&) { note("reached"); });
    testsupport::CommandCatcher<uicommand::UploadSaveToCloud> uploads(
        [&note](const auto&) { note("upload"); });
    profile.AddXp(99);
    EXPECT_TRUE(heard.empty()) << "no level-up, no news";
    profile.AddXp(1);
    profile.AddXp(200);
    // The due news still sees level 2 and a locked hut, so it is posted before the level rises to
    // 3. The reached news already sees the hut unlocked. The first level-up has no due news,
    // because level 2 is below BuiltInMessagesLevel.
    EXPECT_EQ(heard, (std::vector<std::string>{"reached 2 locked", "upload 2 locked", "due 2 locked",
                                               "reached 3 unlocked", "upload 3 unlocked"}));
    ASSERT_EQ(reached.seen.size(), 2u);
    EXPECT_EQ(reached.seen[1].level, 3u);
}

TEST_F(PlayerProfileTest, AddingXpOnlyCountsAPendingSave) {
    PlayerProfile& profile = makeProfile();
    addLevels(profile);
    profile.AddXp(5);
    EXPECT_EQ(1, pendingSaves());
    EXPECT_EQ(0, game_->lastSaveTime) << "nothing written yet";
    EXPECT_EQ("activated", hud().GetClip("btn_xp").label);
    profile.AddXp(0);
    EXPECT_EQ(1, pendingSaves()) << "no XP, no save";
}

TEST_F(PlayerProfileTest, LevelUpsWaitWhileDisallowed) {
    PlayerProfile& profile = makeProfile();
    addLevels(profile);
    SetPlayerLevelUpAllowed(false);
    // The 150 XP is kept while the level waits. Once level-ups are allowed, the next AddXp, even
    // of 0, runs the check and takes 100 off, which leaves 50.
    profile.AddXp(150);
    EXPECT_EQ(1u, profile.GetLevel());
    SetPlayerLevelUpAllowed(true);
    profile.AddXp(0);
    EXPECT_EQ(2u, profile.GetLevel());
    EXPECT_EQ(50u, profile.GetXp());
}

TEST_F(PlayerProfileTest, GainLevelAtTheLastLevelSetsXpToTheEnd) {
    PlayerProfile& profile = makeProfile();
    // This profile has no level records, so level 1 has no successor: the level stays and the XP
    // becomes the marker kNoFurtherLevel.
    profile.GainLevel();
    EXPECT_EQ(PlayerProfile::kNoFurtherLevel, profile.GetXp());
    EXPECT_EQ(1u, profile.GetLevel());
}

TEST_F(PlayerProfileTest, PackMultipliersOutsideTheTableAreOne) {
    PlayerProfile& profile = makeProfile();
    EXPECT_FLOAT_EQ(1.0f, profile.GetCurrencyPackMultiplier(0)) << "no table yet";
    addLevels(profile);
    EXPECT_FLOAT_EQ(1.0f, profile.GetCurrencyPackMultiplier(2)); // level 1 reads entry 0
    EXPECT_FLOAT_EQ(1.0f, profile.GetCurrencyPackMultiplier(3));
    EXPECT_FLOAT_EQ(1.0f, profile.GetCurrencyPackMultiplier(-1));
    profile.AddXp(100);
    EXPECT_FLOAT_EQ(2.0f, profile.GetCurrencyPackMultiplier(1));
}

TEST_F(PlayerProfileTest, ShortNamesAreCutWithTheSuffix) {
    setInt(ConstantId::ShortNameLength, 5);
    setString(ConstantId::ShortNameEllipsis, "..");
    PlayerProfile& profile = makeProfile();
    profile.SetProvider(4);
    profile.SetProviderName("Robin", 4);
    // Five characters fit the length of 5 and stay whole. Robins has six, so it is cut to five and
    // the suffix comes on top, seven characters in all; GetName keeps the full name.
    EXPECT_EQ("Robin", profile.GetShortName());
    profile.SetProviderName("Robins", 4);
    EXPECT_EQ("Robin..", profile.GetShortName());
    EXPECT_EQ("Robins", profile.GetName());
}

TEST_F(PlayerProfileTest, AnAccountChangeRepublishesTheResources) {
    PlayerProfile& profile = makeProfile();
    std::vector<int32_t> softSeen;
    struct Listener {
        std::vector<int32_t>* seen;
        void OnResources(PlayerResourcesEvent* event) { seen->push_back(event->softBalance); }
    } listener{&softSeen};
    // The delegate holds the address of a local listener, while the dispatcher is shared and
    // outlives this test, so the subscription has to be removed before the listener goes out of
    // scope.
    const GameEventListenerPtr subscription = MakeGameEventDelegate(&listener, &Listener::OnResources);
    EventDispatcher::GetInstance().AddListener(PlayerResourcesEvent::Type(), subscription);
    profile.softAccount.Add(5, false);
    EventDispatcher::GetInstance().RemoveListener(PlayerResourcesEvent::Type(), subscription);
    EXPECT_EQ(std::vector<int32_t>{505}, softSeen);
}

TEST_F(PlayerProfileTest, TheLowBalanceButtonsBlinkAndStop) {
    // Set before makeProfile so that crystals start at 3, under the threshold of 10, while gold
    // starts at 500. Adding 20 later makes 23, which is above it again.
    setInt(ConstantId::StartHardCurrency, 3);
    PlayerProfile& profile = makeProfile();
    profile.Update(0.0f);
    EXPECT_EQ("blinking", hud().GetClip("btn_crystals.plus_btn").label);
    EXPECT_FALSE(hud().GetClip("btn_gold.plus_btn").playing);
    profile.hardAccount.Add(20, false);
    profile.Update(0.0f);
    EXPECT_EQ(0, hud().GetClip("btn_crystals.plus_btn").frame);
    EXPECT_EQ("idle", hud().GetClip("btn_crystals.plus_btn").label) << "back on the first frame";
}

TEST_F(PlayerProfileTest, StreamFiveRoundTripsWithoutEventsOrSaves) {
    PlayerProfile& saved = makeProfile();
    addLevels(saved);
    saved.GetInventory().Add("b", 2);
    saved.GetInventory().Add("c", 3);
    saved.GetInventory().Add("a", 1);
    // Worked through: 500 - 100 gives 400, and the level-up from 130 XP adds 10, so gold ends at
    // 410 with 10 added and 100 spent. 130 - 100 leaves 30 XP.
    saved.softAccount.Spend(100);
    saved.AddXp(130);
    saved.SetProvider(2);
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream5);
    saved.Save(archive);
    // The bag, then hard (21, 1, 0), soft (410, 10, 100), friend (5, 0, 0), level 2, XP 30, provider 2.
    std::string tail;
    for (uint32_t word : {21u, 1u, 0u, 410u, 10u, 100u, 5u, 0u, 0u, 2u, 30u, 2u})
        for (int shift = 0; shift < 32; shift += 8)
            tail.push_back(char((word >> shift) & 0xFF));
    EXPECT_EQ(kBagCBA + tail, streamBytes(archive, 5));

    // A different starting balance makes sure that the 410 below comes from the stream, not from
    // the constants.
    setInt(ConstantId::StartSoftCurrency, 1);
    PlayerProfile& loaded = makeProfile();
    loaded.GetInventory().Add("a", 9);
    log_.clear();
    const int32_t savesBefore = pendingSaves();
    SaveArchive reading(false);
    fillStream5(reading, streamBytes(archive, 5));
    loaded.Load(reading);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(savesBefore, pendingSaves());
    EXPECT_EQ(410, loaded.softAccount.GetBalance());
    EXPECT_EQ(100, loaded.softAccount.GetSpentTotal());
    EXPECT_EQ(21, loaded.hardAccount.GetBalance());
    EXPECT_EQ(2u, loaded.GetLevel());
    EXPECT_EQ(30u, loaded.GetXp());
    EXPECT_EQ(2, loaded.GetProvider());
    EXPECT_EQ(9, loaded.GetInventory().GetCount("a"));
    EXPECT_EQ(3, loaded.GetInventory().GetCount("c"));
}

TEST_F(PlayerProfileTest, ACutProfileStreamKeepsWhatWasNotRead) {
    PlayerProfile& saved = makeProfile();
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream5);
    saved.Save(archive);
    const std::string whole = streamBytes(archive, 5);
    // Both constants differ from the saved ones, so a balance tells its source: 20 for hard was
    // read, 77 for soft is the new profile's own.
    setInt(ConstantId::StartSoftCurrency, 77);
    setInt(ConstantId::StartHardCurrency, 1);
    PlayerProfile& loaded = makeProfile();
    SaveArchive reading(false);
    // An empty bag takes 4 bytes and an account 12, as three words; an account has to be read
    // whole before its words are taken over.
    fillStream5(reading, whole.substr(0, 4 + 12 + 6)); // the bag, hard, and half of soft's balance
    loaded.Load(reading);
    EXPECT_TRUE(reading.HasReadError());
    EXPECT_EQ(20, loaded.hardAccount.GetBalance()) << "the hard account was read whole";
    EXPECT_EQ(77, loaded.softAccount.GetBalance()) << "a cut account is not taken";
}

} // namespace
