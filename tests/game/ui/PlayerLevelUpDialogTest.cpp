// The player's level-up dialog on the shipped HUD, with the sample data's English texts: the new
// level in its headline, the items the level unlocks, the grouped rewards, the ambience muted.
#include "support/game/EconomyFixture.h"
#include "support/game/SampleMovies.h"

#include "core/audio/GameAudio.h"
#include "core/localization/LocalizationService.h"
#include "core/memory/GameNew.h"
#include "game/data/MonsterManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/PopupQueue.h"
#include "game/ui/levelup/PlayerLevelUpDialog.h"
#include "lumora/io/TwfFileSystem.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/TrackingRecorder.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The level the player stands on when each test starts, and the one the unlocked items are given.
constexpr uint32_t kLevel = 12;
// Each level costs the same, so adding this much XP moves the player up by exactly one level.
constexpr uint32_t kLevelXp = 10;
// Must stay above the highest level a test reaches, which is 14, or there would be no record to
// climb to.
constexpr int kLevels = 20;
// Five digits, so the dialog has to group them; the hard reward of 3 is too short for that.
constexpr int32_t kSoftReward = 12500;
constexpr int32_t kHardReward = 3;

class PlayerLevelUpDialogTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
        // The sample bundle's texts, read as the game reads them.
        textFs_.setBundlePath((environment_.bundlePath() + "/data/").c_str());
        // The global pointer is borrowed: textFs_ belongs to this fixture and dies with it, so the
        // old pointer is kept here for TearDown to restore.
        savedFs_ = twf::Globals::getInstance()->fs;
        twf::Globals::getInstance()->fs = &textFs_;
        texts_ = new LocalizationService();
        texts_->SetFileSystem(new lumora::io::CTwfFileSystem(textFs_));
        ASSERT_TRUE(texts_->LoadLanguage(LANGUAGE_ENGLISH));
        // The game gets a plain pointer while texts_ holds the reference. TearDown takes the
        // pointer away again before the fixture lets go of the service.
        game_->SetLocalizationService(texts_.get());
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        PlayerProfile& profile = makeProfile();
        // Record i describes level i + 1, so the rewards sit at index 11 for level 12. The other
        // levels pay nothing, which keeps the expected rewards free of amounts from the climb.
        for (int i = 0; i < kLevels; ++i)
            profile.AddLevelRecord({kLevelXp, i == int(kLevel) - 1 ? kSoftReward : 0,
                                    i == int(kLevel) - 1 ? kHardReward : 0, 1.0f, 0.0f, 0.0f});
        // The records have to exist before this climb. Adding exactly one level's XP per round
        // also leaves no remainder, so a test starts with 0 XP towards level 13.
        while (profile.GetLevel() < kLevel)
            profile.AddXp(kLevelXp);
        // The levels on the way left their dialog up; each test starts without it.
        game_->popups.Clear();
    }
    // The text service and the file system are detached while the game still exists, then the base
    // fixture takes the game down, and the sample movies are released last. Keep this order when
    // adding to the setup.
    void TearDown() override {
        game_->SetLocalizationService(nullptr);
        twf::Globals::getInstance()->fs = savedFs_;
        EconomyFixture::TearDown();
        movies_.reset();
    }
    // The id decides the item's place in the dialog's lists, the name key its text and its
    // picture, and the level when it is unlocked.
    void AddItem(const std::string& id, const std::string& nameKey, int32_t level) {
        ShopItem item(id);
        item.SetNameKey(nameKey);
        item.SetLevel(level);
        game_->shop->AddItem(item);
    }
    // The object the dialog hands to its clip, holding the values the movie displays. Tests assert
    // that it is there before they read its members.
    plume::ASObject* Content() const {
        return game_->GetHud()->GetMovie()->find("LevelUpDialogPlayer").getMember("content").toObject();
    }
    // A null object or an absent member gives a default value instead of a crash, so a missing
    // field shows up as a failed comparison.
    static plume::ASValue Member(plume::ASObject* object, const char* name) {
        plume::ASValue value;
        if (object) object->getMemberByName(name, &value);
        return value;
    }
    static std::string Text(const plume::ASValue& value) { return value.toString(); }
    // Answers -1 for anything that is not an array, which keeps a list that was never sent apart
    // from one that was sent empty.
    static int Length(plume::ASObject* list) {
        auto* array = dynamic_cast<plume::ASArray*>(list);
        return array ? array->size() : -1;
    }
    // Looks the element up by a numeric key, as a script would. A null list or an absent index
    // gives the text of a default value.
    static std::string At(plume::ASObject* list, int index) {
        plume::ASValue value;
        if (list) list->getMember(plume::ASValue(index), &value);
        return value.toString();
    }

    twf::Fs textFs_;
    twf::Fs* savedFs_ = nullptr;
    boost::intrusive_ptr<LocalizationService> texts_;
    std::unique_ptr<gametest::SampleMovies> movies_;
};

TEST_F(PlayerLevelUpDialogTest, TheDialogShowsTheLevelItsItemsAndItsGroupedRewards) {
    // Added against the order of their ids: "b_item" comes first here but second in the dialog, so
    // the lists below prove sorting by id and not by insertion.
    AddItem("b_item", "ITEM_NEST", kLevel);
    AddItem("a_item", "ITEM_TREE", kLevel);
    AddItem("c_item", "ITEM_ROCK", kLevel + 1);
    ShowPlayerLevelUpDialog();
    plume::ASObject* content = Content();
    ASSERT_TRUE(content);
    EXPECT_DOUBLE_EQ(kLevel, Member(content, "level").toNumber());
    // Texts 65701 "You reached level #Level#!" and 65702 "#Level#" of the sample data.
    EXPECT_EQ("<font size='24' color='#063872'>You reached level 12!\n</font><font size='52' "
              "color='#FFA540'>12</font>",
              Text(Member(content, "description")));
    EXPECT_EQ("Now available", Text(Member(content, "available")));
    EXPECT_EQ("+1", Text(Member(content, "friendstone_share")));
    // The level's items in the order of their ids, their pictures in the sample data's icon folder
    // beside the movies (constant 268); the next level's stays out.
    plume::ASObject* icons = Member(content, "icons").toObject();
    plume::ASObject* names = Member(content, "names").toObject();
    EXPECT_EQ(2, Length(icons));
    EXPECT_EQ(2, Length(names));
    EXPECT_EQ("icons/ITEM_TREE.tga", At(icons, 0));
    EXPECT_EQ("icons/ITEM_NEST.tga", At(icons, 1));
    EXPECT_EQ("Nest", At(names, 1));
    plume::ASObject* rewards = Member(content, "rewards").toObject();
    plume::ASValue soft, hard;
    ASSERT_TRUE(rewards);
    // The rewards are read by position: the soft currency comes first with currency 0, the hard
    // one second with currency 1.
    rewards->getMember(plume::ASValue(0), &soft);
    rewards->getMember(plume::ASValue(1), &hard);
    EXPECT_DOUBLE_EQ(0, Member(soft.toObject(), "currency").toNumber());
    const std::string grouped = Text(Member(soft.toObject(), "quantity"));
    // The separator is left open and just its effect is checked. A text such as "12,500" starts
    // with "12", has "500" at 6 - 3 = 3, and is longer than the five bare digits.
    EXPECT_EQ(0u, grouped.find("12")) << grouped;
    EXPECT_EQ(grouped.size() - 3, grouped.rfind("500")) << grouped;
    EXPECT_GT(grouped.size(), std::string("12500").size()) << "grouped: " << grouped;
    EXPECT_DOUBLE_EQ(1, Member(hard.toObject(), "currency").toNumber());
    EXPECT_EQ("3", Text(Member(hard.toObject(), "quantity")));
    EXPECT_TRUE(game_->GetGameAudio()->GetAmbienceMixer().IsMuted());
    EXPECT_TRUE(game_->GetHud()->GetMovie()->find("LevelUpDialogPlayer").isVisible());
}

// The player's level, balances and own monsters reach the tracking; a visiting copy is no monster of
// the player's.
TEST_F(PlayerLevelUpDialogTest, TheLevelUpIsTrackedWithTheBalancesAndThePlayersOwnMonsters) {
    constexpr int32_t kLevelUpEvent = 24843;
    constexpr int32_t kTemporaryOrigin = 1;
    MonsterManager& monsters = *game_->GetManagers().GetMonsterManager();
    // Each monster gets its own template object and differs from the others just in name and
    // origin; the origin decides whether it is counted.
    const auto addMonster = [&monsters](const std::string& id, int32_t origin) {
        boost::intrusive_ptr<MonsterInstance> monster(
            new MonsterInstance(std::make_shared<MonsterTemplate>("drake")));
        monster->SetName(id);
        monster->SetOrigin(origin);
        monsters.AddInstance(monster);
    };
    // Two own monsters and one guest: the fourth tracked value has to be 2, and 3 would mean that
    // the guest was counted.
    addMonster("own_a", MonsterInstance::kOwnOrigin);
    addMonster("own_b", MonsterInstance::kOwnOrigin);
    addMonster("guest", kTemporaryOrigin);
    // Set directly, so the expected 700 and 9 do not depend on rewards paid during the climb.
    game_->playerProfile->softAccount.SetBalance(700);
    game_->playerProfile->hardAccount.SetBalance(9);
    // Created after SetUp has climbed to level 12, so the level-ups on the way there are not in
    // its record.
    testsupport::TrackingRecorder tracked;
    ShowPlayerLevelUpDialog();
    // The outer list holds a single row, so a second event would fail the test too. The last four
    // values come from the game's own counting functions, which checks their order in the event
    // without fixing the numbers.
    EXPECT_EQ(tracked.Of(kLevelUpEvent), (std::vector<std::vector<int32_t>>{
                                             {int32_t(kLevel), 700, 9, 2, CountHabitats(), CountDecorations(),
                                              CountCoinMakers(), CountBoughtExpansions()}}));
}

// The profile's level-up fills the dialog with the new level and tracks it; XP short of the next
// level does neither.
TEST_F(PlayerLevelUpDialogTest, ReachingALevelShowsTheDialogOfThatLevelAndTracksItOnce) {
    constexpr int32_t kLevelUpEvent = 24843;
    testsupport::TrackingRecorder tracked;
    PlayerProfile& profile = *game_->playerProfile;
    // Nine of the ten XP needed: one short, so neither the level nor the tracking may move. The
    // single point added below completes the level.
    profile.AddXp(kLevelXp - 1);
    EXPECT_TRUE(tracked.Of(kLevelUpEvent).empty());
    profile.AddXp(1);
    ASSERT_EQ(profile.GetLevel(), kLevel + 1);
    const std::vector<std::vector<int32_t>> levelUps = tracked.Of(kLevelUpEvent);
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0].at(0), int32_t(kLevel + 1));
    ASSERT_TRUE(Content());
    EXPECT_DOUBLE_EQ(kLevel + 1, Member(Content(), "level").toNumber());
}

// A second level while the first one's dialog is up leaves it up with the newer level.
TEST_F(PlayerLevelUpDialogTest, ALevelReachedWhileTheDialogIsUpKeepsItUpWithTheNewLevel) {
    PlayerProfile& profile = *game_->playerProfile;
    // Two level-ups in a row, to 13 and then 14, with nothing closing the dialog in between.
    profile.AddXp(kLevelXp);
    profile.AddXp(kLevelXp);
    ASSERT_EQ(profile.GetLevel(), kLevel + 2);
    EXPECT_TRUE(game_->GetHud()->GetMovie()->find("LevelUpDialogPlayer").isVisible());
    // Both levels share one entry in the queue; the second one refreshes the dialog that is
    // already up.
    EXPECT_EQ(1u, game_->popups.GetCount());
    ASSERT_TRUE(Content());
    EXPECT_DOUBLE_EQ(kLevel + 2, Member(Content(), "level").toNumber());
}

TEST_F(PlayerLevelUpDialogTest, ALevelThatUnlocksNothingSendsEmptyLists) {
    // The shop does hold an item, but for level 13, so the lists are empty because of the level
    // and not because the shop is.
    AddItem("c_item", "ITEM_ROCK", kLevel + 1);
    ShowPlayerLevelUpDialog();
    ASSERT_TRUE(Content());
    // A length of 0 also proves that an array was sent; a missing list would give -1.
    EXPECT_EQ(0, Length(Member(Content(), "icons").toObject()));
    EXPECT_EQ(0, Length(Member(Content(), "names").toObject()));
}

} // namespace
