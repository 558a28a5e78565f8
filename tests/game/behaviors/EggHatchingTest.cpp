/*
 * Follows an egg from warming to hatching and on to the baby. The egg's countdown runs only while
 * it is warmed; when it ends, the egg gives way to a hatching behaviour that plays four opening
 * clips and then asks for the evolution. The monster's Update drives the countdown and carries out
 * the evolution, while animate moves the opening from clip to clip. Two tests save the monster
 * halfway and check where each behaviour goes on after loading.
 */
#include "MonsterRoundTrip.h"
#include "game/LifeFixture.h"
#include "support/TrackingRecorder.h"

#include "engine/anim/AnimationKeys.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/behaviors/HatchingBehaviour.h"
#include "game/behaviors/MonsterAIControllers.h"

#include <gtest/gtest.h>

namespace {

// The tests animate 10 ms more than this, enough to cross the end of one clip but not of the next.
constexpr int32_t kOpeningMs = 500;
constexpr int32_t kHatchIdleMs = 400;
constexpr float kIncubation = 10.0f;

class EggHatchingTest : public gametest::LifeFixture {
protected:
    void SetUp() override {
        LifeFixture::SetUp();
        // With four steps each opening clip adds a quarter to the progress.
        setInt(ConstantId::EggOpeningSteps, 4);
        setInt(ConstantId::CloseUpWidgetScale, 60);
        setFloat(ConstantId::EggWidgetOffsetX, 0.5f);
        setFloat(ConstantId::EggWidgetOffsetY, 2.0f);
        setFloat(ConstantId::ZoomWidgetOffsetLevel0, 1.5f);
        monster_->SetEvolutionLevel(0);
        // The idle and shake clips are there beside the four opening clips, because the monster
        // also needs something to play before and between them.
        givePlayer({{ANIM_IDLE, kHatchIdleMs},
                    {ANIM_SHAKE, kHatchIdleMs},
                    {ANIM_OPEN_01, kOpeningMs},
                    {ANIM_OPEN_02, kOpeningMs},
                    {ANIM_OPEN_03, kOpeningMs},
                    {ANIM_OPEN_04, kOpeningMs}});
    }
    boost::intrusive_ptr<EggBehaviour> attachEgg(float seconds) {
        boost::intrusive_ptr<EggBehaviour> egg(new EggBehaviour(seconds));
        monster_->AddBehaviour(egg);
        return egg;
    }
    // Returns null when no hatching is attached. The pointer shares no ownership, so a caller that
    // needs it after the behaviour has left the monster must take a reference of its own.
    HatchingBehaviour* hatching() const {
        for (const auto& behaviour : monster_->GetBehaviours())
            if (auto* found = dynamic_cast<HatchingBehaviour*>(behaviour.get())) return found;
        return nullptr;
    }
};

// Warming and lifting switch the sound, the bar, the widget's scale and its offset together. The
// time goes 10, 6 after four warmed seconds, still 6 after five lifted ones, then 4 after two more
// warmed ones.
TEST_F(EggHatchingTest, WarmingCountsDownWithTheFillingSoundAndLiftingFreezesIt) {
    const boost::intrusive_ptr<EggBehaviour> egg = attachEgg(kIncubation);
    EXPECT_EQ(Behaviour::InProgress, egg->GetState()) << "running at once";
    monster_->Update(3.0f);
    EXPECT_FLOAT_EQ(kIncubation, egg->GetRemaining()) << "not warmed: no time passes";

    egg->Warm(true);
    EXPECT_EQ("EVT_EGG_THERMO_FILLING", sounds().GetEffectName());
    EXPECT_FLOAT_EQ(0.0f, sounds().GetEffectVolumeFactor()) << "the volume times no progress";
    ASSERT_NE(nullptr, widget());
    EXPECT_TRUE(widget()->IsBarVisible());
    EXPECT_EQ(120, widget()->GetScale());
    EXPECT_EQ(lumora::core::vector3df(0.5f, 2.0f, 0.0f), widget()->GetOffset());
    monster_->Update(4.0f);
    EXPECT_FLOAT_EQ(6.0f, egg->GetRemaining());
    // Warming an egg that is already warmed is allowed; the volume now follows the progress, 4 of
    // 10 seconds or 0.4.
    egg->Warm(true);
    EXPECT_FLOAT_EQ(0.4f, sounds().GetEffectVolumeFactor()) << "the volume times the progress";

    egg->Warm(false);
    EXPECT_TRUE(sounds().GetEffectName().empty()) << "the channel is stopped";
    EXPECT_FALSE(widget()->IsBarVisible());
    EXPECT_EQ(60, widget()->GetScale());
    // The egg's own offset is replaced by the one for level 0 in the close-up view.
    EXPECT_EQ(lumora::core::vector3df(0.0f, 1.5f, 0.0f), widget()->GetOffset());
    monster_->Update(5.0f);
    EXPECT_FLOAT_EQ(6.0f, egg->GetRemaining()) << "frozen";
    egg->Warm(true);
    monster_->Update(2.0f);
    EXPECT_FLOAT_EQ(4.0f, egg->GetRemaining()) << "resumed where it stopped";
}

// Having no time left is not enough, since the egg must also be warmed: the first update leaves it
// in progress and the one after Warm finishes it.
TEST_F(EggHatchingTest, AnEggOfNoTimeCompletesAtItsFirstWarmedUpdateWithoutTheCompleteSound) {
    const boost::intrusive_ptr<EggBehaviour> egg = attachEgg(0.0f);
    monster_->Update(0.1f);
    EXPECT_EQ(Behaviour::InProgress, egg->GetState()) << "not warmed yet";
    egg->Warm(true);
    EXPECT_FALSE(widget()->IsBarVisible()) << "no time left to show";
    audio_->events.clear();
    monster_->Update(0.1f);
    EXPECT_EQ(Behaviour::Finished, egg->GetState());
    for (const std::string& name : audio_->Names())
        EXPECT_NE("EVT_EGG_THERMO_COMPLETE", name) << "the thermometer was hidden";
    EXPECT_NE(nullptr, hatching());
}

TEST_F(EggHatchingTest, ACompletedEggHatchesThroughTheFourOpeningClipsIntoABaby) {
    setString(ConstantId::EggWaitingFx, "fx_wait");
    setString(ConstantId::EggWarmFx, "fx_open");
    setString(ConstantId::EggHatchFx, "fx_hatch");
    const boost::intrusive_ptr<EggBehaviour> egg = attachEgg(1.0f);
    testsupport::TrackingRecorder tracked;
    egg->Warm(true);
    // Cleared after the warming has begun, so that neither the filling sound nor an earlier status
    // mixes with those of the completion.
    audio_->events.clear();
    status_->states.clear();
    monster_->Update(1.0f);
    EXPECT_EQ(Behaviour::Finished, egg->GetState());
    const std::vector<std::string> names = audio_->Names();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "EVT_EGG_THERMO_COMPLETE"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "EVT_EGG_OPENS"));
    ASSERT_FALSE(recorder_->events.empty());
    EXPECT_EQ(5, recorder_->events[0].kind);
    EXPECT_EQ("drake01", recorder_->events[0].text1);
    EXPECT_TRUE(sounds().GetEffectName().empty());

    HatchingBehaviour* opening = hatching();
    ASSERT_NE(nullptr, opening);
    ASSERT_EQ(1u, monster_->GetBehaviours().size()) << "the egg left";
    // The hatching leaves the monster when it finishes, and this reference keeps it alive for the
    // checks that follow.
    const boost::intrusive_ptr<HatchingBehaviour> keep(opening);
    EXPECT_EQ(Behaviour::InProgress, opening->GetState());
    // The first of the four clips is already playing, which counts as one quarter.
    EXPECT_FLOAT_EQ(0.25f, opening->GetProgress());
    const std::vector<int32_t> clips = {ANIM_OPEN_01, ANIM_OPEN_02, ANIM_OPEN_03, ANIM_OPEN_04};
    std::vector<int32_t> played = {monster_->GetAnimationPlayer()->GetCurrentKey()};
    // Each turn ends one clip and so records the next; with the one noted before the loop that
    // makes four.
    for (int i = 0; i < 3; ++i) {
        opening->StartOpening(); // a touch during the opening changes nothing
        animate(kOpeningMs + 10.0f);
        played.push_back(monster_->GetAnimationPlayer()->GetCurrentKey());
    }
    EXPECT_EQ(clips, played);
    // The progress counts clips that have started, so it is full while the fourth still plays. The
    // evolution has to wait until that clip ends.
    EXPECT_FLOAT_EQ(1.0f, opening->GetProgress());
    EXPECT_FALSE(monster_->IsEvolutionPending());
    animate(kOpeningMs + 10.0f);
    EXPECT_EQ(Behaviour::Finished, opening->GetState());
    EXPECT_TRUE(monster_->IsEvolutionPending());
    // The hatching is tracked with the template's number in the database and the egg's level.
    constexpr int32_t kHatchingTracked = 5;
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{7, 0}}), tracked.Of(kHatchingTracked));
    EXPECT_TRUE(monster_->GetBehaviours().empty());
    std::vector<std::string> effects;
    for (const auto& spawned : game_->effects.GetSpawnedEffects())
        if (!spawned.templateName.empty()) effects.push_back(spawned.templateName); // not the rewards' own
    EXPECT_EQ((std::vector<std::string>{"fx_wait", "fx_open", "fx_hatch"}), effects);
    // The opening waits and starts inside the egg's completion, whose own status comes last; then one
    // in-progress status after each of the first three clips.
    const std::vector<int32_t> hatchingStates = {
        Behaviour::WaitingToBegin, Behaviour::InProgress, Behaviour::Finished, Behaviour::InProgress,
        Behaviour::InProgress,     Behaviour::InProgress, Behaviour::Finished};
    EXPECT_EQ(hatchingStates, status_->states);

    // The finished hatching only marked the evolution as pending; the monster carries it out at
    // its next update, which raises the level to 1 and attaches the baby's controller.
    monster_->Update(0.1f);
    EXPECT_EQ(1u, monster_->GetEvolutionLevel()) << "a baby";
    ASSERT_EQ(1u, monster_->GetBehaviours().size());
    EXPECT_NE(nullptr, dynamic_cast<BabyAIControllerBehaviour*>(monster_->GetBehaviours()[0].get()));
}

// The egg is lifted before the save, so its paused state has to survive along with the 5 seconds
// left. Its attach must keep the loaded time and not start a new countdown.
TEST_F(EggHatchingTest, AHalfWarmedEggSavedAndLoadedResumesAtHalf) {
    const boost::intrusive_ptr<EggBehaviour> egg = attachEgg(kIncubation);
    egg->Warm(true);
    monster_->Update(kIncubation / 2);
    egg->Warm(false);
    const MonsterInstancePtr loaded = gametest::roundTrip(*monster_, drake_);
    ASSERT_TRUE(loaded);
    // Loaded behaviours are held apart from the running ones until this call, so the list checked
    // next would otherwise be empty.
    loaded->AttachLoadedBehaviours();
    ASSERT_EQ(1u, loaded->GetBehaviours().size());
    auto* restored = dynamic_cast<EggBehaviour*>(loaded->GetBehaviours()[0].get());
    ASSERT_NE(nullptr, restored);
    EXPECT_FLOAT_EQ(0.5f, restored->GetProgress());
    loaded->Update(1.0f);
    EXPECT_FLOAT_EQ(kIncubation / 2, restored->GetRemaining()) << "paused as it was saved";
    // Warming ends the pause, and one second takes the time from 5 to 4.
    restored->Warm(true);
    loaded->Update(1.0f);
    EXPECT_FLOAT_EQ(kIncubation / 2 - 1.0f, restored->GetRemaining());
    // The loaded monster is local to the test, so its behaviours are detached here, while the game
    // they work with still exists.
    loaded->RemoveAllBehaviours();
}

TEST_F(EggHatchingTest, ALoadedHatchingStartsTheOpeningAgain) {
    // An egg without any time is the short way to a hatching: one warmed update is enough.
    const boost::intrusive_ptr<EggBehaviour> egg = attachEgg(0.0f);
    egg->Warm(true);
    monster_->Update(0.1f);
    ASSERT_NE(nullptr, hatching());
    animate(kOpeningMs + 10.0f);
    // One clip has ended, so the save is made at the second step and a restart at the first can be
    // told apart from a resume.
    ASSERT_EQ(2u, hatching()->GetStep());
    const MonsterInstancePtr loaded = gametest::roundTrip(*monster_, drake_);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(1u, loaded->GetLoadedBehaviours().size());
    EXPECT_STREQ(HatchingBehaviour::kClassName, loaded->GetLoadedBehaviours()[0]->GetName());
    // The player must be in place before the attach, because attaching plays the first opening
    // clip at once.
    loaded->SetAnimationPlayer(
        gametest::clipPlayer({{ANIM_SHAKE, kHatchIdleMs}, {ANIM_OPEN_01, kOpeningMs}}));
    loaded->AttachLoadedBehaviours();
    auto* restored = dynamic_cast<HatchingBehaviour*>(loaded->GetBehaviours()[0].get());
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(1u, restored->GetStep()) << "attaching starts from the first clip";
    EXPECT_EQ(ANIM_OPEN_01, loaded->GetAnimationPlayer()->GetCurrentKey());
    loaded->RemoveAllBehaviours();
}

} // namespace
