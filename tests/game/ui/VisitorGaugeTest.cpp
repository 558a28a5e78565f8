// On a friend's island the close-up rewards only the interactions the friend still counts, and its
// visitor gauge shows the count, or the time until they count again.
#include "game/LifeFixture.h"
#include "support/game/ContractHud.h"

#include "core/settings/TimestampStore.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/ui/Hud.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/modes/MonsterCloseUpController.h"
#include "game/social/FriendManager.h"
#include "game/ui/social/LikesGiftsHelp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int32_t kHome = 0;
constexpr int32_t kVisitorGaugeNeighbourVisit = 1;
constexpr int32_t kLimit = 3;
constexpr int32_t kPeriod = 3600;
constexpr int32_t kStart = 1700000000;
// One frame for each whole percentage from 0 to 100, so the frame a test reads is the percentage
// shown: 1 of 3 gives frame 33.
constexpr int32_t kPercentFrames = 101;
constexpr char kGauge[] = "monster_info.visitorBar.gaugeVisitor";
constexpr char kTime[] = "monster_info.visitorBar.skip.tf_time";

// The clock lambda in SetUp captures nothing and reads this variable at each call, so a test moves
// time by changing it.
int32_t now = kStart;

// A close-up on a neighbour's island whose every counted clip end would reward, with the friend's
// limit of three interactions an hour and the store on a clock the test moves.
class VisitorGaugeTest : public gametest::LifeFixture {
protected:
    void SetUp() override {
        LifeFixture::SetUp();
        now = kStart;
        TimestampStore::SetClock([] { return now; });
        TimestampStore::GetInstance().Reset();
        setInt(ConstantId::VisitorInteractionLimit, kLimit);
        setInt(ConstantId::HelpCooldownSeconds, kPeriod);
        setString(ConstantId::HelpCycleEndKeySuffix, "_helpEnd");
        setString(ConstantId::HelpCountKeySuffix, "_helpCount");
        setString(ConstantId::LastHelpKeySuffix, "_helpLast");
        setInt(ConstantId::CuddleRewardInterval, 1);
        // Kept far above the 16 interactions of the longest test, so a refused reward comes from
        // the friend's limit of 3 and not from this one.
        setInt(ConstantId::CuddleLimit, 100);
        setInt(ConstantId::CuddlePeriodSeconds, kPeriod);
        delete game_->hud; // the fixture's plain one
        game_->hud = contractHud_.Make(
            gametest::gameHudClipsWith({gametest::framed(testsupport::contractClip(kGauge), kPercentFrames),
                                        testsupport::contractField(kTime)}));
        game_->friendManager = new FriendManager(game_->socialConnection);
        auto visited = std::make_shared<Friend>("ann", FriendManager::kCommunityProvider);
        visited->SetNeighbour(true);
        game_->friendManager->AddFriend(visited);
        game_->friendManager->SetVisitedFriend(visited);
        game_->gameStateKind = kVisitorGaugeNeighbourVisit;
        monster_->SetEvolutionLevel(2);
        // Two monsters on the island: the monster's own cuddle limit is the island's, not the visitor's.
        game_->GetManagers().GetMonsterManager()->AddInstance(monster_);
        game_->GetManagers().GetMonsterManager()->AddInstance(new MonsterInstance(drake_));
        // Built and entered last, so that Enter runs with the contract HUD, the visited friend,
        // the game state and both monsters in place.
        closeUp_ =
            std::make_unique<MonsterCloseUpController>(nullptr, game_->GetManagers(), nullptr, nullptr);
        closeUp_->SetTarget(monster_.get());
        closeUp_->Enter();
    }
    // The close-up leaves while the game and its HUD still exist. The store is shared by the whole
    // process, so its records and this file's clock are taken out before other tests run.
    void TearDown() override {
        closeUp_->Exit();
        closeUp_.reset();
        TimestampStore::GetInstance().Reset();
        TimestampStore::SetClock(nullptr);
        LifeFixture::TearDown();
    }
    // Counts over everything the fixture's audio has recorded, so the number grows through a test
    // and only differences between two readings tell something.
    size_t rewards() const {
        const std::vector<std::string> names = audio_->Names();
        return size_t(std::count(names.begin(), names.end(), "EVT_REWARD_RELEASED"));
    }
    // One counted end of a play clip; true when it rewarded.
    bool playEnds() {
        const size_t before = rewards();
        closeUp_->OnPokeEnd(ANIM_PLAY);
        return rewards() > before;
    }
    int32_t gaugeFrame() const { return game_->hud->GetClip(kGauge).frame; }
    std::string timeText() const { return game_->hud->GetFieldText(kTime); }

    gametest::ContractHud contractHud_; // outlives the Game's HUD
    std::unique_ptr<MonsterCloseUpController> closeUp_;
};

// One row: `before` interactions are played, the clock moves by `seconds`, then one more is
// played. `counted` tells whether that last one rewards.
struct CountCase {
    const char* name;
    int32_t before;  // interactions counted first
    int32_t seconds; // then passing
    bool counted;
    int32_t count; // the friend's count afterwards
};

TEST_F(VisitorGaugeTest, AnInteractionCountsAndRewardsUpToTheLimitWithinThePeriodAndAgainAfterIt) {
    // The period is closed at its start and open at its end: after three interactions a fourth is
    // refused at 3599 seconds and counted at 3600. The count then restarts at 1 instead of going
    // on to 4.
    const CountCase cases[] = {
        {"the first", 0, 0, true, 1},
        {"the last of the limit", kLimit - 1, 0, true, kLimit},
        {"past the limit", kLimit, 0, false, kLimit},
        {"past the limit a second before the period ends", kLimit, kPeriod - 1, false, kLimit},
        {"once the period is over", kLimit, kPeriod, true, 1},
    };
    for (const CountCase& c : cases) {
        // The rows share one close-up, so the store and the clock go back to the start to keep a
        // row's count out of the next.
        TimestampStore::GetInstance().Reset();
        now = kStart;
        // Each preparing interaction must itself reward; otherwise the row would test another
        // count than its name says.
        for (int32_t i = 0; i < c.before; ++i)
            ASSERT_TRUE(playEnds()) << c.name << ": interaction " << i;
        now += c.seconds;
        EXPECT_EQ(playEnds(), c.counted) << c.name;
        EXPECT_EQ(GetVisitHelpCount(), c.count) << c.name;
    }
}

TEST_F(VisitorGaugeTest, TheGaugeShowsTheCountedInteractionsAndThenTheTimeLeftOfTheCooldown) {
    closeUp_->RefreshVisitorBar();
    EXPECT_EQ(gaugeFrame(), 0);
    EXPECT_EQ(timeText(), "0/3") << "nothing counted yet";

    // No refresh is called after an interaction: counting it redraws the bar by itself. One of
    // three is 33.3 percent, shown as frame 33.
    ASSERT_TRUE(playEnds());
    EXPECT_EQ(gaugeFrame(), 33);
    EXPECT_EQ(timeText(), "1/3");
    closeUp_->Update();
    EXPECT_EQ(timeText(), "1/3") << "below the limit the frames leave the count";

    // Reaching the limit still shows the count; the time replaces it at the next Update or
    // refresh.
    ASSERT_TRUE(playEnds());
    ASSERT_TRUE(playEnds());
    EXPECT_EQ(gaugeFrame(), 100);
    EXPECT_EQ(timeText(), "3/3");

    // 3600 less 65 leaves 3535 seconds, which is 58 minutes and 55 seconds. The gauge stays full
    // meanwhile.
    now += 65;
    closeUp_->Update();
    EXPECT_EQ(gaugeFrame(), 100);
    EXPECT_EQ(timeText(), "00:58:55") << "an hour less 65 seconds";
    closeUp_->RefreshVisitorBar();
    EXPECT_EQ(timeText(), "00:58:55") << "a close-up opened in the cooldown shows it at once";
    // Now 3665 seconds have passed, 65 more than the period, and the text stops at zero instead of
    // turning negative.
    now += kPeriod;
    closeUp_->Update();
    EXPECT_EQ(timeText(), "00:00:00") << "over, until the next interaction counts";
}

TEST_F(VisitorGaugeTest, TheHomeIslandRewardsWithoutCountingAnyVisit) {
    // Only the state changes; the visited friend stays set. The state therefore decides whether an
    // interaction counts as a visit.
    game_->gameStateKind = kHome;
    // Five interactions, two past the friend's limit, so a limit applied at home by mistake would
    // fail the last two.
    for (int32_t i = 0; i < kLimit + 2; ++i)
        EXPECT_TRUE(playEnds()) << i;
    EXPECT_EQ(GetVisitHelpCount(), 0);
    closeUp_->Update();
    EXPECT_EQ(timeText(), "") << "the visitor gauge is left alone";
}

} // namespace
