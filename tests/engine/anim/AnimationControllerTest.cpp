// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "support/game/ClipLibrary.h"

#include "bdae/DatabaseWriter.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "lumora/ModelFileFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::clipLibrary;
using scenetest::TestNode;

constexpr float kFrameMs = 100.0f;
constexpr float kActLength = 1000.0f;
constexpr float kIdleLength = 400.0f;
constexpr int32_t kGroupA = 1;
constexpr int32_t kGroupB = 2;
constexpr int32_t kGroupC = 3;

class TestTable : public AnimationSet {
public:
    void Load(const std::string&) override {}
};

// Records the keys it is told about and answers as set.
class RecordingEnd : public AnimationEndCallback {
public:
    explicit RecordingEnd(bool answer) : answer(answer) {}
    bool OnAnimationEnd(int32_t key) override {
        ended.push_back(key);
        return answer;
    }
    bool answer;
    std::vector<int32_t> ended;
};

// Idle: three weighted variants (20, 30, 50) of one length in groups 1-3; attack: one 1 s clip;
// hurt and eat: the clips "wave" (300 ms) and "bow" (500 ms) of one file.
class AnimationControllerTest : public lumoratest::ModelFileTest {
protected:
    AnimationControllerTest() {
        const int32_t idle = static_cast<int32_t>(kIdleLength);
        writeModel("anims/idle_a.bdae", clipLibrary({{"a", 0, idle}}));
        writeModel("anims/idle_b.bdae", clipLibrary({{"b", 0, idle}}));
        writeModel("anims/idle_c.bdae", clipLibrary({{"c", 0, idle}}));
        writeModel("anims/act.bdae", clipLibrary({{"act", 0, static_cast<int32_t>(kActLength)}}));
        writeModel("anims/moves.bdae", clipLibrary({{"wave", 0, 300}, {"bow", 300, 800}}));
        AttackDescriptor::List& idleList = table->GetList(ANIM_IDLE);
        AnimationSet::AddAnimation(idleList, "idle_a.bdae", "", 20.0f, kGroupA);
        AnimationSet::AddAnimation(idleList, "idle_b.bdae", "", 30.0f, kGroupB);
        AnimationSet::AddAnimation(idleList, "idle_c.bdae", "", 50.0f, kGroupC);
        table->GetList(ANIM_ATTACK) = AttackDescriptor::MakeSingleList("act.bdae", "");
        table->GetList(ANIM_HURT) = AttackDescriptor::MakeSingleList("moves.bdae", "wave");
        table->GetList(ANIM_EAT) = AttackDescriptor::MakeSingleList("moves.bdae", "bow");
        library->LoadLibraries("anims/");
        controller = AnimationController::Create(library);
        node->addAnimator(controller);
    }

    void frames(int count, float ms = kFrameMs) {
        for (int i = 0; i < count; ++i)
            controller->onAnimate(ms, controller->getTargetSet());
    }
    int32_t library_index() const { return controller->getCurrentLibrary(); }
    int32_t indexOf(int32_t key, size_t choice = 0) { return table->GetList(key)[choice]->index; }
    const char* clipName() const {
        const auto& timeline = controller->getTimelineController();
        return timeline->getClipName(timeline->getCurrentClip());
    }
    float time() const { return controller->getTimelineController()->getTime(); }

    std::shared_ptr<TestTable> table = std::make_shared<TestTable>();
    std::shared_ptr<AnimationLibrary> library = std::make_shared<AnimationLibrary>(table);
    boost::intrusive_ptr<TestNode> node{new TestNode()};
    AnimationControllerPtr controller;
};

TEST(AnimationKeysTest, TheKeysHoldOneToTwentySevenInTableOrder) {
    const int32_t keys[] = {
        ANIM_IDLE,       ANIM_HURT,     ANIM_ATTACK,  ANIM_CRITICAL_ATTACK, ANIM_KO,
        ANIM_EAT,        ANIM_OPEN_01,  ANIM_OPEN_02, ANIM_OPEN_03,         ANIM_OPEN_04,
        ANIM_IDLE_OPEN,  ANIM_SHAKE,    ANIM_UNBOUND, ANIM_TRAMPOLINE,      ANIM_TRAINING,
        ANIM_DANCE,      ANIM_CUDDLE,   ANIM_PLAY,    ANIM_BORED,           ANIM_HAPPY,
        ANIM_LEVELUP,    ANIM_WASH,     ANIM_JUMP,    ANIM_IDLE_COMBAT,     ANIM_SHAKE_BACK_AND_FORTH,
        ANIM_SHAKE_SIDE, ANIM_AMBULANCE};
    ASSERT_EQ(27u, sizeof(keys) / sizeof(keys[0]));
    for (int32_t i = 0; i < 27; ++i)
        EXPECT_EQ(i + 1, keys[i]);
    EXPECT_EQ(27, kAnimationKeyCount);
    EXPECT_EQ(0, ANIM_NONE);
}

TEST_F(AnimationControllerTest, LibrariesAreAddedInKeyOrderOncePerFile) {
    // Keys 1 (three idles), 2 (moves), 3 (act), 6 (moves again).
    EXPECT_EQ(0, indexOf(ANIM_IDLE, 0));
    EXPECT_EQ(1, indexOf(ANIM_IDLE, 1));
    EXPECT_EQ(2, indexOf(ANIM_IDLE, 2));
    EXPECT_EQ(3, indexOf(ANIM_HURT));
    EXPECT_EQ(4, indexOf(ANIM_ATTACK));
    EXPECT_EQ(3, indexOf(ANIM_EAT));
    EXPECT_EQ(5, library->GetAnimationSet()->getLibraryCount());
}

TEST_F(AnimationControllerTest, PlayIsIgnoredWhileLockedAndPlayLockedReplaces) {
    controller->PlayOnce(ANIM_ATTACK, true, nullptr);
    controller->Play(ANIM_EAT, false, 1.0f);
    controller->PlayOnce(ANIM_EAT, false, nullptr);
    EXPECT_EQ(ANIM_ATTACK, controller->GetCurrentKey());
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    EXPECT_FLOAT_EQ(kActLength, controller->GetOneShotDuration());

    const auto end = std::make_shared<RecordingEnd>(true);
    controller->PlayLocked(ANIM_HURT, end);
    EXPECT_EQ(ANIM_HURT, controller->GetCurrentKey());
    EXPECT_TRUE(controller->IsLocked());
    EXPECT_EQ(indexOf(ANIM_HURT), library_index());
    EXPECT_STREQ("wave", clipName());
    EXPECT_FLOAT_EQ(300.0f, controller->GetOneShotDuration());
    frames(4); // 400 ms pass the 300 ms clip
    EXPECT_EQ(std::vector<int32_t>{ANIM_HURT}, end->ended);
    EXPECT_FALSE(controller->IsLocked());
    EXPECT_FALSE(controller->IsPlayingOnce());
}

TEST_F(AnimationControllerTest, LoopKeyZeroKeepsTheClipAndStartsNothing) {
    controller->SetLoop(ANIM_ATTACK, false, true);
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    controller->SetLoop(0, false, true);
    EXPECT_EQ(0, controller->GetLoopingKey());
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    frames(25);
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    EXPECT_EQ(0, controller->GetCurrentKey());
    // Without a resume the restarted looping key is dropped too.
    controller->Play(ANIM_HURT, false, 1.0f);
    frames(4);
    EXPECT_FALSE(controller->IsPlayingOnce());
    EXPECT_EQ(indexOf(ANIM_HURT), library_index());
    EXPECT_STREQ("wave", clipName());
}

TEST_F(AnimationControllerTest, DoNotInterruptWaitsForTheOneShotsEnd) {
    struct SCase {
        bool doNotInterrupt;
        bool switchesAtOnce;
    };
    for (const SCase& c : {SCase{true, false}, SCase{false, true}}) {
        controller->Play(ANIM_ATTACK, false, 1.0f);
        frames(2);
        controller->SetLoop(ANIM_EAT, c.doNotInterrupt, true);
        EXPECT_EQ(c.switchesAtOnce ? ANIM_EAT : ANIM_ATTACK, controller->GetCurrentKey()) << c.doNotInterrupt;
        EXPECT_EQ(c.switchesAtOnce ? indexOf(ANIM_EAT) : indexOf(ANIM_ATTACK), library_index());
        frames(9); // 1100 ms in all: the attack has ended
        EXPECT_FALSE(controller->IsPlayingOnce());
        EXPECT_EQ(ANIM_EAT, controller->GetCurrentKey());
        EXPECT_EQ(indexOf(ANIM_EAT), library_index());
        EXPECT_STREQ("bow", clipName());
    }
}

TEST_F(AnimationControllerTest, LockedOneShotIsNotInterruptedByTheLoop) {
    controller->PlayOnce(ANIM_ATTACK, true, nullptr);
    controller->SetLoop(ANIM_EAT, false, true);
    EXPECT_EQ(ANIM_ATTACK, controller->GetCurrentKey());
    frames(11);
    EXPECT_EQ(ANIM_EAT, controller->GetCurrentKey());
    EXPECT_FALSE(controller->IsLocked());
}

TEST_F(AnimationControllerTest, SpeedDividesTheOneShotsLength) {
    struct SCase {
        float speed;
        int framesPlaying; // 100 ms frames still inside the clip
        float duration;
    };
    for (const SCase& c : {SCase{1.0f, 10, 1000.0f}, SCase{2.0f, 5, 500.0f}, SCase{4.0f, 2, 250.0f}}) {
        controller->Play(ANIM_ATTACK, false, c.speed);
        EXPECT_FLOAT_EQ(c.duration, controller->GetOneShotDuration()) << c.speed;
        frames(c.framesPlaying);
        EXPECT_TRUE(controller->IsPlayingOnce()) << c.speed;
        frames(1);
        EXPECT_FALSE(controller->IsPlayingOnce()) << c.speed;
    }
}

TEST_F(AnimationControllerTest, CallbackAnsweringFalseHoldsTheLockAndRestartsTheClip) {
    controller->SetLoop(ANIM_EAT, false, true);
    const auto end = std::make_shared<RecordingEnd>(false);
    controller->PlayLocked(ANIM_ATTACK, end);
    frames(10);
    EXPECT_TRUE(end->ended.empty());
    EXPECT_FLOAT_EQ(kActLength, time());
    frames(1);
    EXPECT_EQ(std::vector<int32_t>{ANIM_ATTACK}, end->ended);
    EXPECT_FALSE(controller->IsPlayingOnce());
    EXPECT_TRUE(controller->IsLocked());
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    EXPECT_LT(time(), kActLength / 2);
    controller->Play(ANIM_HURT, false, 1.0f); // still locked
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    // The clip starts over at its next end too; the callback is not asked again.
    float lowest = kActLength;
    float highest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        lowest = std::min(lowest, time());
        highest = std::max(highest, time());
    }
    EXPECT_FLOAT_EQ(kActLength, highest);
    EXPECT_LT(lowest, kActLength / 2);
    EXPECT_EQ(1u, end->ended.size());
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    // PlayLocked leaves the hold.
    controller->PlayLocked(ANIM_HURT, nullptr);
    frames(4);
    EXPECT_EQ(ANIM_EAT, controller->GetCurrentKey());
    EXPECT_FALSE(controller->IsLocked());
}

// The idle variant a draw picks: r = rand() mod (allowed weight x 100), the first whose running
// weight reaches r / 100.
int32_t expectedIdle(const std::vector<std::pair<float, int32_t>>& allowed) {
    float total = 0.0f;
    for (const auto& choice : allowed)
        total += choice.first;
    const float t = static_cast<float>(std::rand() % (static_cast<int>(total) * 100)) / 100.0f;
    float sum = 0.0f;
    for (const auto& choice : allowed) {
        sum += choice.first;
        if (t <= sum) return choice.second;
    }
    return allowed.back().second;
}

TEST_F(AnimationControllerTest, EveryLoopDrawsItsVariantAnew) {
    constexpr unsigned kSeed = 1234;
    constexpr int kLoops = 12;
    // 400 ms clips in 100 ms frames: a new clip starts at its first step, so every fourth frame passes
    // the end.
    constexpr int kFramesPerLoop = 4;
    const std::vector<std::pair<float, int32_t>> all = {
        {20.0f, indexOf(ANIM_IDLE, 0)}, {30.0f, indexOf(ANIM_IDLE, 1)}, {50.0f, indexOf(ANIM_IDLE, 2)}};
    std::srand(kSeed);
    std::vector<int32_t> expected;
    for (int i = 0; i < kLoops; ++i)
        expected.push_back(expectedIdle(all));

    std::srand(kSeed);
    controller->SetLoop(ANIM_IDLE, false, true);
    std::vector<int32_t> played{library_index()};
    frames(1);
    for (int i = 1; i < kLoops; ++i) {
        frames(kFramesPerLoop);
        played.push_back(library_index());
    }
    EXPECT_EQ(expected, played);
    EXPECT_EQ(ANIM_IDLE, controller->GetCurrentKey());
    EXPECT_FALSE(controller->IsPlayingOnce());
}

TEST_F(AnimationControllerTest, ADisabledChoiceIsNeverDrawn) {
    controller->DisableChoice(kGroupB);
    controller->DisableChoice(kGroupB);
    std::srand(99);
    controller->SetLoop(ANIM_IDLE, false, true);
    std::map<int32_t, int> seen{{library_index(), 1}};
    for (int i = 0; i < 40; ++i) {
        frames(5);
        ++seen[library_index()];
    }
    EXPECT_EQ(0u, seen.count(indexOf(ANIM_IDLE, 1)));
    EXPECT_GT(seen[indexOf(ANIM_IDLE, 0)], 0);
    EXPECT_GT(seen[indexOf(ANIM_IDLE, 2)], 0);
    // The pick for the scripts still sees it; enabling it again lets the loop draw it.
    std::map<std::string, int> picked;
    for (int i = 0; i < 60; ++i)
        ++picked[controller->PickChoice(ANIM_IDLE)->file];
    EXPECT_GT(picked["idle_b.bdae"], 0);
    controller->EnableChoice(kGroupB);
    bool drawn = false;
    for (int i = 0; i < 40 && !drawn; ++i) {
        frames(5);
        drawn = library_index() == indexOf(ANIM_IDLE, 1);
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(nullptr, controller->PickChoice(ANIM_KO));
}

TEST_F(AnimationControllerTest, AnAbsentKeyKeepsTheCurrentAnimation) {
    controller->SetLoop(ANIM_ATTACK, false, true);
    controller->Play(ANIM_KO, false, 1.0f);
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    EXPECT_EQ(ANIM_KO, controller->GetCurrentKey());
}

TEST_F(AnimationControllerTest, PlayClipLocksAndReportsTheIndex) {
    const auto end = std::make_shared<RecordingEnd>(true);
    controller->SetLoop(ANIM_ATTACK, false, true);
    controller->PlayOnce(ANIM_EAT, true, nullptr);
    controller->PlayClip(indexOf(ANIM_HURT), "bow", end);
    EXPECT_TRUE(controller->IsLocked());
    EXPECT_EQ(indexOf(ANIM_HURT), controller->GetCurrentKey());
    EXPECT_STREQ("bow", clipName());
    EXPECT_FLOAT_EQ(500.0f, controller->GetOneShotDuration());
    frames(6);
    EXPECT_EQ(std::vector<int32_t>{indexOf(ANIM_HURT)}, end->ended);
    EXPECT_EQ(ANIM_ATTACK, controller->GetCurrentKey());
}

TEST_F(AnimationControllerTest, ThePlayerForwardsToItsController) {
    AnimationPlayer player(controller);
    player.SetLoop(ANIM_EAT, false, true);
    player.PlayOnce(ANIM_ATTACK, false, nullptr);
    EXPECT_TRUE(player.IsPlayingOnce());
    EXPECT_EQ(ANIM_ATTACK, player.GetCurrentKey());
    player.SetTimelineLooping(true);
    EXPECT_TRUE(controller->getTimelineController()->isLooping());
    EXPECT_EQ("act.bdae", player.PickChoice(ANIM_ATTACK)->file);
}

TEST_F(AnimationControllerTest, TheNodesAnimationDrivesTheController) {
    controller->PlayOnce(ANIM_HURT, false, nullptr);
    for (int i = 0; i < 4; ++i)
        node->animateAnimators(100);
    EXPECT_FALSE(controller->IsPlayingOnce());
}

} // namespace

namespace {

TEST_F(AnimationControllerTest, TheCurrentClipsLengthIsItsOwnWhateverPlaysItAndAtWhatSpeed) {
    const AnimationPlayer player(controller);
    player.GetController()->SetLoop(ANIM_IDLE, false, true);
    EXPECT_FLOAT_EQ(kIdleLength, player.GetCurrentClipLength()) << "the looping clip";
    controller->Play(ANIM_ATTACK, false, 2.0f);
    EXPECT_FLOAT_EQ(kActLength, player.GetCurrentClipLength()) << "not divided by the speed";
    controller->PlayLocked(ANIM_EAT, nullptr);
    EXPECT_FLOAT_EQ(500.0f, player.GetCurrentClipLength()) << "the named clip of its file";
}

TEST_F(AnimationControllerTest, SelectingAClipByIndexPlaysItLockedFromItsStart) {
    AnimationPlayer player(controller);
    player.SelectClip(indexOf(ANIM_ATTACK));
    EXPECT_EQ(indexOf(ANIM_ATTACK), library_index());
    EXPECT_TRUE(controller->IsLocked());
    EXPECT_FLOAT_EQ(kActLength, player.GetCurrentClipLength());
}

} // namespace
