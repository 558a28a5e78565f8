// What the close-up does with touches and motion: rewards every so many reactions, shakes by the
// reading's strength, an egg warmed while a finger rests on it, and the goals told of each gesture on
// a friend's island.
#include "game/LifeFixture.h"

#include "engine/anim/AnimationKeys.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/modes/MonsterCloseUpController.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "lumora/scene/SceneCollider.h"
#include "support/InputInjector.h"

#include <gtest/gtest.h>

namespace {

// Length in milliseconds given to each clip of the fake player. Waiting kClipMs + 1 (301 ms) is
// therefore enough for a clip to have ended.
constexpr int32_t kClipMs = 300;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// Picks the given node wherever the finger is, for the masks that share a bit with its id.
class OneNodeCollider : public lumora::scene::CSceneCollider {
public:
    // Both base arguments are null because the overridden pick answers from the node field alone
    // and needs no scene.
    OneNodeCollider() : CSceneCollider(nullptr, nullptr) {}
    boost::intrusive_ptr<lumora::scene::ISceneNode> pickNodeAtScreenPosition(const lumora::core::vector2di&,
                                                                             int32_t mask, bool) override {
        // A node with id 1 answers mask 1 or 3 but not mask 2 or 16, and a node with id 0 is never
        // picked. With no node set, every pick finds nothing.
        return node && (node->getID() & mask) ? node : nullptr;
    }
    // Starts null, so touches miss until a test puts a node here. Resetting it in mid-touch stands
    // for the finger leaving the node.
    boost::intrusive_ptr<lumora::scene::ISceneNode> node;
};

// Starts each test inside a running close-up on a monster of level 2. Tests drive the controller
// directly or through an input injector, then read the outcome from the recorded sounds and
// events.
class CloseUpInteractionsTest : public gametest::LifeFixture {
protected:
    void SetUp() override {
        LifeFixture::SetUp();
        // Levels 0 and 1 become egg and baby, so the level 2 set below is neither. Tests that need
        // an egg or a baby lower the level themselves.
        setInt(ConstantId::EggEvolutionLevel, 0);
        setInt(ConstantId::BabyEvolutionLevel, 1);
        setInt(ConstantId::CuddleRewardInterval, 3);
        setInt(ConstantId::CuddlePeriodSeconds, 3600);
        monster_->SetEvolutionLevel(2);
        givePlayer({{ANIM_PLAY, kClipMs}, {ANIM_SHAKE_BACK_AND_FORTH, kClipMs}, {ANIM_SHAKE_SIDE, kClipMs}});
        game_->GetManagers().GetMonsterManager()->AddInstance(monster_);
        closeUp_ = std::make_unique<MonsterCloseUpController>(collider_.get(), game_->GetManagers(), nullptr,
                                                              nullptr);
        // The target is set before Enter, so that the close-up starts with this monster.
        closeUp_->SetTarget(monster_.get());
        closeUp_->Enter();
    }
    void TearDown() override {
        // The controller was built from the collider and the game's managers, so it is left and
        // destroyed while the base fixture still holds the game.
        closeUp_->Exit();
        closeUp_.reset();
        LifeFixture::TearDown();
    }
    // Counts the rewards by the sound each one makes. The sound log is not cleared between calls,
    // so the result is a running total.
    size_t rewards() const {
        const std::vector<std::string> names = audio_->Names();
        return size_t(std::count(names.begin(), names.end(), "EVT_REWARD_RELEASED"));
    }

    // Declared before closeUp_, so it is destroyed after it: the controller was handed a raw
    // pointer to this collider.
    boost::intrusive_ptr<OneNodeCollider> collider_ = new OneNodeCollider();
    std::unique_ptr<MonsterCloseUpController> closeUp_;
};

// With an interval of 3 the first clip pays at once and then every third one after it: clips 1, 4
// and 7.
TEST_F(CloseUpInteractionsTest, WithEveryThirdCountedRewardTheRewardsComeAfterTheFirstFourthAndSeventhClip) {
    std::vector<size_t> afterEach;
    for (int32_t clip = 0; clip < 7; ++clip) {
        closeUp_->OnPokeEnd(ANIM_PLAY);
        // The running total is stored after each clip, so a reward that comes one clip early or
        // late changes the list even if the final total is still 3.
        afterEach.push_back(rewards());
    }
    EXPECT_EQ(afterEach, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3}));
    // The cuddle count follows the rewards and not the clips: seven clips ended, three were
    // counted.
    EXPECT_EQ(monster_->GetCuddleCount(), 3u);
    // The seventh clip has just paid, so the countdown stands at the whole interval of 3, and a
    // happy clip must leave it there.
    closeUp_->OnPokeEnd(ANIM_HAPPY);
    EXPECT_EQ(closeUp_->GetRewardCountdown(), 3) << "a happy clip does not count";
}

// One motion reading, the monster's level when it arrives, and the clip it should start.
struct MotionCase {
    uint32_t level;
    float x, y, z;
    int32_t clip; // 0: none
};

class ShakeTest : public CloseUpInteractionsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ShakeTest, TheReadingChoosesTheShake) {
    const MotionCase& c = GetParam();
    // Replaces the level 2 from SetUp, so that a case can also test a baby.
    monster_->SetEvolutionLevel(c.level);
    testsupport::InputInjector input(*closeUp_);
    EXPECT_EQ(input.Motion(c.x, c.y, c.z), 0) << "motion is never consumed";
    const std::shared_ptr<AnimationPlayer> player = monster_->GetAnimationPlayer();
    // The current key counts only while a one-shot clip plays; otherwise 0 is compared, which is
    // how a case says that no shake is expected.
    EXPECT_EQ(player->IsPlayingOnce() ? player->GetCurrentKey() : 0, c.clip);
    const std::vector<std::string> names = audio_->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "EVT_MONSTER_WOBBLE"), c.clip ? 1 : 0);
    // The whole list is compared, so a shake must tell the goals exactly one thing, kind 17.
    EXPECT_EQ(requirementKinds() == std::vector<int32_t>{17}, c.clip != 0);
}

// A strong x or z reading rocks the monster back and forth, even when negative as with -1.6, and a
// y reading shakes it sideways. Three times 0.5 is a length of about 0.87 and starts nothing. The
// last case repeats the strong reading of 2 on a baby, which does not react.
INSTANTIATE_TEST_SUITE_P(Readings, ShakeTest,
                         ::testing::Values(MotionCase{2, 2, 0, 0, ANIM_SHAKE_BACK_AND_FORTH},
                                           MotionCase{2, 0, 0, -1.6f, ANIM_SHAKE_BACK_AND_FORTH},
                                           MotionCase{2, 0, 1, 0, ANIM_SHAKE_SIDE},
                                           MotionCase{2, 0.5f, 0.5f, 0.5f, 0}, MotionCase{1, 2, 0, 0, 0}));

TEST_F(CloseUpInteractionsTest, AnEggWarmsFromTouchBeganToTouchEnded) {
    monster_->SetEvolutionLevel(0);
    // The id must not be 0, or the collider could never return the box; id 1 answers masks that
    // have the lowest bit.
    NodePtr box = new lumora::scene::CEmptySceneNode(1);
    box->setName("bbox");
    monster_->GetSceneNode()->addChild(box);
    collider_->node = box;
    boost::intrusive_ptr<EggBehaviour> egg(new EggBehaviour(10.0f));
    monster_->AddBehaviour(egg);
    // The egg is paused first, so that finding it running after the touch can only be the touch's
    // doing.
    egg->Pause();
    testsupport::InputInjector input(*closeUp_);

    EXPECT_EQ(input.Began(5, 5), 1);
    EXPECT_FALSE(egg->IsPaused());
    EXPECT_EQ(input.Moved(6, 6, false), 1);
    EXPECT_FALSE(egg->IsPaused());
    EXPECT_EQ(input.Ended(6, 6), 1);
    EXPECT_TRUE(egg->IsPaused());

    // The second touch has no Ended: the move that no longer finds the egg is still consumed, yet
    // it must pause the warming by itself.
    EXPECT_EQ(input.Began(5, 5), 1);
    collider_->node.reset(); // the finger slid off the egg
    EXPECT_EQ(input.Moved(60, 60), 1);
    EXPECT_TRUE(egg->IsPaused());
    EXPECT_EQ(input.Began(60, 60), 0) << "a touch-down beside the egg is passed on";
}

// One island to visit and the event kinds that the three gestures should send there, in the order
// the gestures are made.
struct GestureCase {
    const char* name;
    // Written to the game's state kind before the gestures. Here 0 goes with home, 1 with a
    // neighbour's island and 2 with another player's.
    int32_t stateKind;
    const char* visitedUid; // null: no visited friend
    // The built-in friend has this flag false and still expects a neighbour's kinds, so its id and
    // state must be enough.
    bool neighbour;
    std::vector<int32_t> kinds; // after a tap, a cuddle and a shake
};

// A tap, a stroke and a shake give 71, 69, 70 on a neighbour's island and 74, 72, 73 on another
// player's. At home the shake alone is told, as 17, and a visit without a friend tells none of
// these kinds.
TEST_F(CloseUpInteractionsTest, EachGestureOnAFriendsIslandTellsTheGoalsWhoseIslandItWas) {
    constexpr int32_t kElement = 3;
    constexpr int32_t kShaken = 17;
    constexpr int32_t kFirstGesture = 69;
    constexpr int32_t kLastGesture = 74;
    constexpr char kBuiltIn[] = "npc-zodur";
    setString(ConstantId::FirstBuiltInFriendId, kBuiltIn);
    // Both limits are far above the three gestures of each of the five cases, so no gesture is
    // refused for being one too many.
    setInt(ConstantId::CuddleLimit, 100);
    setInt(ConstantId::VisitorInteractionLimit, 100); // a visit to an island of few monsters
    drake_->SetElementType(kElement);
    // Gives the monster a cuddle clip, which the set from SetUp lacks and the strokes below need.
    givePlayer({{ANIM_PLAY, kClipMs}, {ANIM_CUDDLE, kClipMs}, {ANIM_SHAKE_BACK_AND_FORTH, kClipMs}});
    const GestureCase cases[] = {
        {"a neighbour", 1, "ann", true, {71, 69, 70}},
        {"a built-in neighbour", 1, kBuiltIn, false, {71, 69, 70}},
        {"another player", 2, "bob", false, {74, 72, 73}},
        {"a visit without its friend", 2, nullptr, false, {}},
        {"the home island", 0, nullptr, false, {17}},
    };
    game_->friendManager = new FriendManager(game_->socialConnection);
    testsupport::InputInjector input(*closeUp_);
    // Kept across the cases so that each stroke moves on from the last one: 1000, 2000, up to
    // 5000, well within 16 bits.
    int16_t strokeX = 0;
    for (const GestureCase& c : cases) {
        game_->gameStateKind = c.stateKind;
        std::shared_ptr<Friend> visited;
        if (c.visitedUid) {
            visited = std::make_shared<Friend>(c.visitedUid, FriendManager::kCommunityProvider);
            visited->SetNeighbour(c.neighbour);
        }
        game_->friendManager->SetVisitedFriend(visited);
        // Drops what the previous case sent, so that the list below belongs to this case alone.
        recorder_->events.clear();
        // Each gesture's clip plays out before the next, so that none finds the monster busy.
        closeUp_->Poke();
        animate(kClipMs + 1.0f);
        strokeX = int16_t(strokeX + 1000);
        closeUp_->Stroke(strokeX, 0.0f);
        animate(kClipMs + 1.0f);
        input.Motion(2, 0, 0);
        std::vector<int32_t> gestures;
        for (const auto& sent : recorder_->events) {
            // The rewards of the counted clip ends tell of their own.
            if (sent.kind != kShaken && (sent.kind < kFirstGesture || sent.kind > kLastGesture)) continue;
            gestures.push_back(sent.kind);
            EXPECT_EQ(sent.text1, "drake01") << c.name << " " << sent.kind;
            // The element is checked for kinds 69 to 74; for kind 17 the test checks just the
            // monster's name.
            if (sent.kind != kShaken) {
                EXPECT_EQ(sent.number2, kElement) << c.name << " " << sent.kind;
            }
        }
        EXPECT_EQ(gestures, c.kinds) << c.name;
        // Lets the shake's clip end before the next case pokes the monster.
        animate(kClipMs + 1.0f);
    }
    game_->friendManager->SetVisitedFriend(nullptr);
}

} // namespace
