// Three-tier achievements: one counter for all tiers, each tier paid and tracked, and their record.
#include "game/GoalsFixture.h"

#include "engine/save/SaveArchive.h"
#include "game/goals/Achievement.h"
#include "game/goals/TrophyNews.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "support/ArchiveReadBack.h"
#include "support/CommandCatcher.h"
#include "support/LogCapture.h"

namespace {

// The event number that GoalStart_Recover counts; a send of it adds one to the progress while the
// requirement listens.
constexpr int32_t kRecover = 16;
// The tracking event recorded once for each tier earned.
constexpr int32_t kAchievementTier = 24844;

// Supplies the three-tier achievement that most tests here start from; sending events, updating
// and reading tracked events come from GoalsFixture.
class AchievementTest : public gametest::GoalsFixture {
protected:
    // Targets 2, 4 and 5; tier t pays 10 (t + 1) soft and t + 1 hard.
    Achievement& AddRecoverAchievement() {
        AchievementList* list = &game_->achievements;
        // 77 comes back as the first value of the tier's tracking event, and 5 is the online
        // number seen in the trophy news.
        auto achievement = std::make_unique<Achievement>("ACH_RECOVER", "ACH_ID", "icon", 0, 77, 5);
        const char* targets[] = {"2", "4", "5"};
        // The targets are totals on one counter, not steps: 2 events earn the first tier, 2 more
        // the second and 1 more the last.
        for (int32_t tier = 0; tier < Achievement::kTierCount; ++tier)
            achievement->SetTier(tier, "GoalStart_Recover", targets[tier], "", "", 10 * (tier + 1), tier + 1);
        // Taken before the move: the list receives the pointer while the object stays where it is,
        // so the reference holds for as long as the list keeps the achievement.
        Achievement& added = *achievement;
        list->Add(std::move(achievement));
        return added;
    }
};

TEST_F(AchievementTest, EachTierPaysAndTheCounterGoesOnFromWhereItWas) {
    Achievement& achievement = AddRecoverAchievement();
    // The balances are compared as differences, so the money the player starts with does not
    // matter.
    const int32_t soft = game_->playerProfile->softAccount.GetBalance();
    const int32_t hard = game_->playerProfile->hardAccount.GetBalance();
    game_->achievements.ActivateAll();
    // A requirement registers for events in the update, so one must run between an activation and
    // the first event that is meant to count.
    update();
    // The number in the share key is the count of tiers earned, from 0 at the start to 3 once
    // completed.
    EXPECT_EQ("ACH_RECOVER_0", achievement.GetShareKey());
    for (int i = 0; i < 2; ++i)
        send(kRecover);
    EXPECT_EQ(1, achievement.GetTier());
    EXPECT_EQ("ACH_RECOVER_1", achievement.GetShareKey());
    EXPECT_EQ("ACH_ID###1", achievement.GetShareId());
    // Completed and re-armed in one frame: stopped and started again in the update, so it is
    // registered once and keeps its count.
    update();
    send(kRecover);
    EXPECT_EQ(3, achievement.GetRequirement()->GetProgress()) << "counted once, not twice";
    send(kRecover);
    EXPECT_EQ(2, achievement.GetTier());
    // Reaching 4 re-armed the requirement for the last tier, so it needs another update before the
    // fifth event.
    update();
    send(kRecover);
    EXPECT_TRUE(achievement.IsCompleted());
    EXPECT_EQ("ACH_RECOVER_3", achievement.GetShareKey());
    EXPECT_EQ(soft + 10 + 20 + 30, game_->playerProfile->softAccount.GetBalance());
    EXPECT_EQ(hard + 1 + 2 + 3, game_->playerProfile->hardAccount.GetBalance());
    const auto tiers = trackedOf(kAchievementTier);
    ASSERT_EQ(3u, tiers.size());
    // The tracking number, a number that rises by one per tier, then the soft and hard pay of that
    // tier.
    EXPECT_EQ((std::vector<int32_t>{77, 32217, 10, 1}), tiers[0].values);
    EXPECT_EQ((std::vector<int32_t>{77, 32218, 20, 2}), tiers[1].values);
    EXPECT_EQ((std::vector<int32_t>{77, 32219, 30, 3}), tiers[2].values);
    // The comma follows the number even when there is a single entry.
    EXPECT_EQ("5,", game_->achievements.GetCompletedNumbers());
}

TEST_F(AchievementTest, OnlyTheCompletionReportsTheTrophyToTheCommunity) {
    // The path prefixes outlive the test, so the old documents folder is kept here and put back at
    // the end. In between, the trophy file belongs to the fixture's own folder.
    const std::string portalDocuments = twlive::GetDocumentsPath("");
    twlive::SetPathPrefixes(twlive::GetResourcePath(""), documents_.documents());
    Achievement& achievement = AddRecoverAchievement();
    game_->achievements.ActivateAll();
    testsupport::CommandCatcher<news::TrophyEarned> trophies;
    // Reads the file afresh at each call, so it sees what has been written by then. The entry is
    // indexed by the online number 5, and having no file yet counts as not earned.
    auto trophyFlag = [] {
        const std::optional<std::vector<uint8_t>> flags = twlive::LoadTrophyData(twlive::kNoAccount);
        return flags ? int((*flags)[5]) : 0;
    };
    update();
    for (int i = 0; i < 2; ++i)
        send(kRecover);
    update();
    for (int i = 0; i < 2; ++i)
        send(kRecover);
    update();
    EXPECT_EQ(2, achievement.GetTier());
    EXPECT_EQ(0, trophyFlag()) << "two tiers earned, not the achievement";
    EXPECT_TRUE(trophies.seen.empty());
    send(kRecover);
    EXPECT_TRUE(achievement.IsCompleted());
    EXPECT_EQ(1, trophyFlag());
    ASSERT_EQ(trophies.seen.size(), 1u);
    EXPECT_EQ(trophies.seen[0].trophy, 5) << "the achievement's online number";
    twlive::SetPathPrefixes(twlive::GetResourcePath(""), portalDocuments);
}

TEST_F(AchievementTest, AProgressPastTheNextTargetPaysThatTierAtOnce) {
    Achievement& achievement = AddRecoverAchievement();
    SaveArchive written(true);
    // One entry: the key, the completed flag and tier 0, then the requirement's own completed flag
    // and its progress of 5.
    written.Apply(SaveArchive::Stream6).WriteUInt(1).WriteString("ACH_RECOVER").WriteBool(false).WriteInt(0);
    written.WriteBool(false).WriteInt(5);
    SaveArchive reading(false);
    testsupport::ReadBack(written, 6, SaveArchive::Stream6, reading);
    game_->achievements.Load(reading);
    // The activation compares the loaded count with the targets, so two tiers are earned here
    // without an event being sent.
    game_->achievements.ActivateAll();
    EXPECT_EQ(2, achievement.GetTier()) << "5 is above 2 and above 4, not above 5";
    EXPECT_FALSE(achievement.IsCompleted());
}

TEST_F(AchievementTest, TheRecordSkipsUnknownKeysAndACompletedOneStaysQuietAfterLoading) {
    Achievement& achievement = AddRecoverAchievement();
    SaveArchive written(true);
    written.Apply(SaveArchive::Stream6).WriteUInt(2);
    // The key matches no achievement, yet the four values after it must be read past; otherwise
    // the next entry would start in the middle of this one.
    written.WriteString("ACH_GONE").WriteBool(true).WriteInt(2).WriteBool(true).WriteInt(99);
    written.WriteString("ACH_RECOVER").WriteBool(true).WriteInt(2).WriteBool(true).WriteInt(5);
    SaveArchive reading(false);
    testsupport::ReadBack(written, 6, SaveArchive::Stream6, reading);
    game_->achievements.Load(reading);
    EXPECT_FALSE(reading.HasReadError());
    EXPECT_TRUE(achievement.IsCompleted());
    game_->achievements.ActivateAll();
    update();
    send(kRecover);
    EXPECT_EQ(5, achievement.GetRequirement()->GetProgress()) << "a completed achievement does not listen";

    SaveArchive again(true);
    again.Apply(SaveArchive::Stream6);
    game_->achievements.Save(again);
    // n = 1, "ACH_RECOVER", completed, tier 2, the requirement's completed flag and progress.
    std::vector<uint8_t> expected = {1, 0, 0, 0, 11, 0, 0, 0};
    for (char c : std::string("ACH_RECOVER"))
        expected.push_back(uint8_t(c));
    // Integers are little-endian: 1 for completed, 2 0 0 0 for the tier, 0 for the requirement's
    // flag and 5 0 0 0 for the progress. The requirement's flag was loaded as true but is written
    // as false.
    for (uint8_t byte : {1, 2, 0, 0, 0, 0, 5, 0, 0, 0})
        expected.push_back(byte);
    // 8 bytes before the key's letters, 11 letters and 10 bytes after them make 29. The size must
    // match before the next check reads that many bytes through the pointer.
    ASSERT_EQ(expected.size(), again.GetStreamSize(6));
    EXPECT_EQ(expected,
              std::vector<uint8_t>(again.GetStreamData(6), again.GetStreamData(6) + expected.size()));
}

TEST_F(AchievementTest, ShareKeysSplitAtTheFirstSeparator) {
    std::string key;
    // Starts at -1, so each number expected below must have been written by the call, the 0 for a
    // missing separator included.
    int32_t tiers = -1;
    Achievement::SplitShareKey("ACH_2", key, tiers);
    EXPECT_EQ("ACH", key);
    EXPECT_EQ(2, tiers);
    Achievement::SplitShareId("NAME###3", key, tiers);
    EXPECT_EQ("NAME", key);
    EXPECT_EQ(3, tiers);
    Achievement::SplitShareKey("NOSEPARATOR", key, tiers);
    EXPECT_EQ("", key);
    EXPECT_EQ(0, tiers);
    EXPECT_EQ("", game_->achievements.GetCompletedNumbers());
}

// Tiers raise a counter's target: a requirement that counts nothing is a fault of the data.
TEST_F(AchievementTest, ARequirementThatCountsNothingFailsItsCheckAtTheActivation) {
    Achievement achievement("ACH_STORE", "ACH_ID", "icon", 0, 0, 0);
    // Tier 0 is enough, since the check already fails when the achievement is activated.
    achievement.SetTier(0, "GoalStart_Building_Inventory", "", "", "", 1, 0);
    // The requirement exists, so the failure below is about its kind and not about a missing
    // object.
    ASSERT_NE(nullptr, achievement.GetRequirement());
    testsupport::LogCapture log;
    achievement.Activate(game_->goals);
    const std::vector<std::string> errors = log.textsOf(twf::kStandardError);
    ASSERT_EQ(1u, errors.size());
    // rfind with position 0 can match at the start of the text alone. The prefix ends before the
    // line number, so edits that move the check do not break the test.
    EXPECT_EQ(0u, errors[0].rfind("Check failed: counter (game/goals/Achievement.cpp:", 0)) << errors[0];
}

} // namespace
