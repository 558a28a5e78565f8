/*
 * Checks how likes, gifts and help on a friend's island earn friend currency, and how cool-downs
 * hold them back. Most tests add a friend, make it the visited one, act, and then compare the
 * pending currency, the sent mail, the logged requirements and the entries of the TimestampStore.
 * Time stands still unless a test moves now, so waits can be set to the second. A like runs in two
 * steps: SendLike starts a leaderboard request, and the currency comes only when the test answers
 * it. The last tests cover the hours and minutes texts used in the prompts.
 */
#include "game/SocialFixture.h"

#include "game/ui/social/LikesGiftsHelp.h"
#include "game/ui/social/SocialMenus.h"
#include "game/ui/social/SocialNatives.h"
#include "plume/FunctionCall.h"

#include <gtest/gtest.h>

namespace {

using gametest::SocialFixture;

constexpr int32_t kDay = 86400;
constexpr int32_t kHelpCooldown = 3600;

struct Prompt {
    std::string uid, message, button, title;
};
// Kept at file level because the handler is a plain function that cannot hold the fixture. SetUp
// empties it, so no test sees the prompts of another.
std::vector<Prompt> prompts;

void recordPrompt(const std::string& uid, const std::string& message, const std::string& button,
                  const std::string& title) {
    prompts.push_back({uid, message, button, title});
}

// Entries 63-83 as a small sample: like 5, gifts 10 then 2 after two, help 15 per cycle of three.
class LikesGiftsHelpTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        setInt(ConstantId::LikeFriendCurrency, 5);
        setInt(ConstantId::GiftFriendCurrency, 10);
        setInt(ConstantId::FurtherGiftFriendCurrency, 2);
        // With two gifts at the full amount, three gifts in a run earn 10, 10 and 2.
        setInt(ConstantId::RewardedGiftsPerRun, 2);
        setInt(ConstantId::HelpCycleFriendCurrency, 15);
        setString(ConstantId::HelpCycleGiftName, "flower");
        setInt(ConstantId::HelpCycleGiftQuantity, 2);
        setString(ConstantId::LikeGiftName, "heart");
        setInt(ConstantId::LikeGiftQuantity, 1);
        // This limit is also the length of a help cycle: the third help pays the 15.
        setInt(ConstantId::VisitorInteractionLimit, 3);
        setInt(ConstantId::GiftCooldownSeconds, kDay);
        setInt(ConstantId::HelpCooldownSeconds, kHelpCooldown);
        // The four suffixes differ, so one friend's gift time, help cycle end, help count and last
        // help do not share a key.
        setString(ConstantId::GiftTimeKeySuffix, "_gift");
        setString(ConstantId::HelpCycleEndKeySuffix, "_helpEnd");
        setString(ConstantId::HelpCountKeySuffix, "_helpCount");
        setString(ConstantId::LastHelpKeySuffix, "_helpLast");
        setString(ConstantId::LikedMarker, "liked");
        setString(ConstantId::LastLikeTimeKey, "lastLike");
        setInt(ConstantId::LikeCooldownSeconds, kDay);
        setString(ConstantId::PromptTitle, "Friends");
        // Entry 73 has both placeholders twice, so a replacement that stops at the first match
        // would show in the message.
        UseTexts({{73, "#username# waits #time#; #username# again in #time#"},
                  {158, "OK"},
                  {214, "Like again in #time#"}});
        prompts.clear();
        SetGenericPromptHandler(recordPrompt);
        // The gift count lives outside the fixture. Without the reset, gifts sent in an earlier
        // test could push the first gift here down to the small amount.
        ResetRunGiftCount();
    }
    void TearDown() override {
        SetGenericPromptHandler(nullptr);
        SocialFixture::TearDown();
    }
    // The like mark is stored under the bare uid with no suffix, and only this exact value counts
    // as liked.
    bool Liked(const std::string& uid) const { return TimestampStore::GetInstance().Get(uid) == "liked"; }
};

TEST_F(LikesGiftsHelpTest, ALikeBeforeTheCooldownEndsPromptsTheTimeLeftInHoursAndMinutes) {
    Visit(AddFriend("ann", true));
    TimestampStore::GetInstance().SetTime("lastLike", now);
    // Leaves 11140 of the 86400 seconds: 3 hours, 5 minutes and 40 seconds. The prompt says 3:05,
    // as the odd seconds are dropped.
    now += kDay - (3 * 3600 + 5 * 60 + 40);
    SendLike();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].uid, "GenericCannotLikeMoreToday");
    EXPECT_EQ(prompts[0].message, "Like again in 3:05");
    EXPECT_EQ(prompts[0].button, "OK");
    EXPECT_EQ(prompts[0].title, "Friends");
    EXPECT_TRUE(leaderboard_.started.empty());
}

TEST_F(LikesGiftsHelpTest, ALikeIsSentThenTheLeaderboardsAnswerPaysAndMarksTheFriend) {
    const auto bob = AddFriend("bob", false);
    bob->SetHearts(7);
    Visit(bob);
    SendLike();
    EXPECT_EQ(leaderboard_.started, (std::vector<std::string>{"update facebook:bob", "read facebook:bob"}));
    // The day's like is spent on sending, before the leaderboard has answered.
    EXPECT_EQ(TimestampStore::GetInstance().GetTime("lastLike"), now);
    ASSERT_EQ(mail_.sent.size(), 1u);
    EXPECT_EQ(mail_.sent[0],
              "facebook:bob 0 {\"gifts\":[{\"name\":\"heart\",\"value\":1}],\"message\":\"REPLY\","
              "\"sender\":\"twlive:\"}");
    // A friend who is no neighbour counts for 79 and 81; a neighbour counts for 78 and 80, as a
    // later test shows.
    EXPECT_EQ(log_, (std::vector<std::string>{"requirement 79", "requirement 81"})) << "bob is no neighbour";
    EXPECT_FALSE(Liked("bob")) << "only the answer marks the like";
    EXPECT_EQ(Pending(), 0);

    // The answer finishes the like: hearts go from 7 to 8, the level becomes the answered 4, the 5
    // currency are added and the mark is written.
    LeaderboardRequest::Answer({"", 7, 4});
    EXPECT_EQ(bob->GetHearts(), 8);
    EXPECT_EQ(bob->GetLevel(), 4);
    EXPECT_EQ(Pending(), 5);
    EXPECT_TRUE(Liked("bob"));
    EXPECT_TRUE(IsFriendLiked(bob));
    EXPECT_EQ(tracked, std::vector<std::string>{"35395 24866 35402 5"}) << "a like on Facebook";
}

TEST_F(LikesGiftsHelpTest, TheSocialBarsLikeButtonSendsTheLike) {
    Visit(AddFriend("ann", true));
    // The call carries no arguments, so the friend liked is the one being visited.
    NativeSendLike(plume::FunctionCall());
    EXPECT_EQ(leaderboard_.started, (std::vector<std::string>{"update facebook:ann", "read facebook:ann"}));
}

TEST_F(LikesGiftsHelpTest, ABusyLeaderboardChangesNothingAndTheLikeStaysForLater) {
    const auto ann = AddFriend("ann", true);
    Visit(ann);
    // Another request occupies the leaderboard, so the like cannot start its own.
    ASSERT_TRUE(LeaderboardRequest::Start("twlive:other", true, false, nullptr, nullptr, nullptr));
    SendLike();
    EXPECT_FALSE(TimestampStore::GetInstance().Has("lastLike")) << "the day's like is not spent";
    EXPECT_TRUE(mail_.sent.empty());
    EXPECT_TRUE(log_.empty());

    // Failing the other request frees the leaderboard. The second try then goes through, and the
    // log holds one pair of requirements because the first try left none.
    LeaderboardRequest::Fail();
    SendLike();
    EXPECT_TRUE(TimestampStore::GetInstance().Has("lastLike"));
    EXPECT_EQ(log_, (std::vector<std::string>{"requirement 78", "requirement 80"}));
}

TEST_F(LikesGiftsHelpTest, AnUnreachableLeaderboardSpendsNoLikeAndShowsTheFriendUnliked) {
    Visit(AddFriend("ann", true));
    leaderboard_.up = false;
    SendLike();
    EXPECT_FALSE(TimestampStore::GetInstance().Has("lastLike"));
    EXPECT_TRUE(mail_.sent.empty());
    EXPECT_EQ(Pending(), 0);
}

TEST_F(LikesGiftsHelpTest, AFriendLikedBeforeGetsNoRewardButTheRequirementStill) {
    const auto ann = AddFriend("ann", true);
    Visit(ann);
    // Writes the mark by hand, as an earlier like would have left it. Now just 80 is logged, where
    // a first like logs 78 as well.
    TimestampStore::GetInstance().Set("ann", "liked");
    SendLike();
    EXPECT_TRUE(leaderboard_.started.empty());
    EXPECT_FALSE(TimestampStore::GetInstance().Has("lastLike"));
    EXPECT_EQ(log_, std::vector<std::string>{"requirement 80"});
}

TEST_F(LikesGiftsHelpTest, TheFirstGiftsOfARunEarnTheFullAmountAndLaterOnesTheSmallOne) {
    // Running totals, not single amounts: 10, then 10 + 10, then 20 + 2.
    const int32_t expected[] = {10, 20, 22};
    const char* uids[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // Each gift goes to a new friend, as a second one to the same friend would be refused by
        // the cool-down.
        EXPECT_TRUE(SendGiftToFriend(AddFriend(uids[i], true), true, 0));
        EXPECT_EQ(Pending(), expected[i]) << "gift " << i + 1;
    }
    ResetRunGiftCount();
    EXPECT_TRUE(SendGiftToFriend(AddFriend("d", true), true, 0));
    // 22 from before plus the full 10 again.
    EXPECT_EQ(Pending(), 32) << "a new run starts over";
    EXPECT_EQ(mail_.sent.size(), 4u);
}

TEST_F(LikesGiftsHelpTest, AGiftWithinTheCooldownIsRefusedWithBothPlaceholdersFilledEverywhere) {
    const auto ann = AddFriend("ann", true);
    EXPECT_TRUE(SendGiftToFriend(ann, true, 0));
    EXPECT_FALSE(IsGiftCooldownOver(ann));
    // Ann is the only neighbour here, so her cool-down alone settles the answer.
    EXPECT_FALSE(CanGiftAnyNeighbour());
    // 3720 seconds are left of the day, which the prompt gives as 1:02.
    now += kDay - 3600 - 120;
    // The second argument decides whether a refusal is shown; the gift is refused either way.
    EXPECT_FALSE(SendGiftToFriend(ann, false, 0));
    EXPECT_TRUE(prompts.empty()) << "no refusal asked for";
    EXPECT_FALSE(SendGiftToFriend(ann, true, 0));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].uid, "GenericCannotSendMoreGiftToday");
    EXPECT_EQ(prompts[0].message, "ann name waits 1:02; ann name again in 1:02");
    // Now exactly one day has passed since the gift, and that already counts as over.
    now += 3600 + 120;
    EXPECT_TRUE(CanGiftAnyNeighbour());
    EXPECT_FALSE(SendGiftToFriend(nullptr, true, 0));
}

TEST_F(LikesGiftsHelpTest, HelpCountsToTheCyclePaysItThenCountsOneAfterTheCooldown) {
    const auto ann = AddFriend("ann", true);
    Visit(ann);
    for (int32_t count = 1; count <= 3; ++count) {
        EXPECT_TRUE(RegisterVisitHelp());
        EXPECT_EQ(GetVisitHelpCount(), count);
    }
    EXPECT_EQ(Pending(), 15);
    ASSERT_EQ(mail_.sent.size(), 1u);
    EXPECT_NE(mail_.sent[0].find("\"name\":\"flower\",\"value\":2"), std::string::npos) << mail_.sent[0];
    EXPECT_EQ(GetSecondsSinceHelpReward(), 0);

    // One second short of the hour. The refused help leaves the count at 3 and does not restart
    // the wait.
    now += kHelpCooldown - 1;
    EXPECT_FALSE(RegisterVisitHelp()) << "in cool-down";
    EXPECT_EQ(GetVisitHelpCount(), 3);
    EXPECT_EQ(GetSecondsSinceHelpReward(), kHelpCooldown - 1);
    // At exactly 3600 seconds help is taken again. It counts as the first of the new cycle, so the
    // count is 1 and not 0.
    now += 1;
    EXPECT_TRUE(RegisterVisitHelp());
    EXPECT_EQ(GetVisitHelpCount(), 1) << "the first help of the next cycle";
    EXPECT_TRUE(RegisterVisitHelp());
    EXPECT_TRUE(RegisterVisitHelp());
    EXPECT_EQ(Pending(), 30) << "the second cycle pays after three actions too";
}

TEST_F(LikesGiftsHelpTest, WithoutAVisitedFriendNothingCounts) {
    EXPECT_FALSE(RegisterVisitHelp());
    EXPECT_EQ(GetVisitHelpCount(), 0);
    // With nobody visited the full cool-down is returned, which reads as a wait already over.
    EXPECT_EQ(GetSecondsSinceHelpReward(), kHelpCooldown);
    EXPECT_FALSE(SendSocialMessage(kLikeMessage));
    SendLike();
    EXPECT_TRUE(leaderboard_.started.empty());
}

TEST_F(LikesGiftsHelpTest, ANewFriendIsWelcomedOnceAndKnownAfterwards) {
    const auto ann = AddFriend("ann", true, 2);
    EXPECT_TRUE(IsNewFriend(ann));
    WelcomeNewFriend(ann);
    // Being known depends on the entry being there, not on its value. Welcoming stores an empty
    // text, so the friend is known but not liked.
    EXPECT_FALSE(IsNewFriend(ann)) << "an empty value is a known friend";
    EXPECT_FALSE(IsFriendLiked(ann));
    EXPECT_EQ(log_, std::vector<std::string>{"requirement 68"});
    ASSERT_EQ(mail_.sent.size(), 1u);
    EXPECT_EQ(mail_.sent[0].rfind("twlive:ann 1 ", 0), 0u) << mail_.sent[0];
}

TEST_F(LikesGiftsHelpTest, ASendersNameCannotAddMembersToTheMessage) {
    // The quotes in this name would end the JSON string early and add an "admin" member if they
    // were written as they are.
    game_->friendManager->SetUserName(2, "Eve\",\"admin\":\"1");
    WelcomeNewFriend(AddFriend("ann", true));
    ASSERT_EQ(mail_.sent.size(), 1u);
    // The name arrives in lower case with a backslash before each quote, so it stays one string
    // value.
    EXPECT_NE(mail_.sent[0].find("\"sender\":\"twlive:eve\\\",\\\"admin\\\":\\\"1\"}"), std::string::npos)
        << mail_.sent[0];
}

TEST_F(LikesGiftsHelpTest, AnImmediateGainSpawnsTheSocialTextAndADelayedOneWaits) {
    AddPendingFriendCurrency(4, false);
    ShowFriendCurrencyGain(0, false);
    FloatingTextContainer& texts = game_->GetMenuManager()->GetFloatingTexts();
    ASSERT_EQ(texts.GetCount(), 1u);
    EXPECT_EQ(texts.GetEntries()[0].kind, FloatingTextKind::Social);
    EXPECT_EQ(texts.GetEntries()[0].value, 4);
    // Set after the first gain, so only the delayed gain below uses the 500 milliseconds.
    setInt(ConstantId::GiftFeedbackDelayMs, 500);
    AddPendingFriendCurrency(6, true);
    EXPECT_EQ(texts.GetCount(), 1u) << "the gift's feedback waits";
    texts.Update(500);
    // Both gains are still pending, 4 + 6; showing the first one did not take it off the total.
    EXPECT_EQ(Pending(), 10);
}

// One length of time with the text expected from each of the two formatters.
struct TimeCase {
    int32_t seconds;
    const char* hoursMinutes;
    const char* withSeconds;
};

class TimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTest, HoursAndMinutesHaveTwoDigitMinutesAndSeconds) {
    EXPECT_EQ(FormatHoursMinutes(GetParam().seconds), GetParam().hoursMinutes);
    EXPECT_EQ(FormatHoursMinutesSeconds(GetParam().seconds), GetParam().withSeconds);
}

// Hours are not padded, while minutes and seconds are: 3661 gives 1:01:01. Seconds are cut off
// rather than rounded, so 59 gives 0:00.
INSTANTIATE_TEST_SUITE_P(Seconds, TimeTextTest,
                         ::testing::Values(TimeCase{3661, "1:01", "1:01:01"}, TimeCase{59, "0:00", "0:00:59"},
                                           TimeCase{11140, "3:05", "3:05:40"},
                                           TimeCase{36000, "10:00", "10:00:00"},
                                           TimeCase{4210, "1:10", "1:10:10"}));

} // namespace
