/*
 * Drives a monster from egg to adult and checks what each evolution changes: level, hitpoints,
 * experience, behaviours, music and the events sent out. The fixture registers one need template
 * for each need constant and gives the monster's template its intervals and stats. Controllers
 * hand out needs in a fixed rotation when their countdown runs out, and a level-up in place of a
 * need once the experience suffices. Time moves only through Update calls, so a test clears a
 * countdown or passes zero seconds to reach the next step.
 */
#include "game/GameMusicScope.h"
#include "support/game/EconomyFixture.h"

#include "core/audio/GameAudio.h"
#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/LevelUpBehaviour.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/behaviors/QuickTimeActionBehaviour.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/MonsterEventLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the egg's and the hatching's behaviours: only their kind bits matter here.
class KindStub : public MonsterBehaviour {
public:
    // The kind bits are all that evolution can go by when it picks which behaviours to remove,
    // since the overrides do nothing.
    explicit KindStub(uint32_t kind) { AddType(kind); }
    void OnRestored() override {}
    void OnAttach() override {}
    void OnDetach() override {}
    void Update(float) override {}
    const char* GetName() const override { return "KindStub"; }
};

// Gives an empty string for a null pointer, for a behaviour that is no need, and for a need
// without an instance or template, so a wrong turn in a rotation shows up as a mismatch instead of
// a crash.
std::string needIdOf(const CharacterComponentPtr& behaviour) {
    const auto* need = dynamic_cast<const NeedBehaviour*>(behaviour.get());
    return need && need->GetNeed() && need->GetNeed()->GetTemplate()
               ? need->GetNeed()->GetTemplate()->GetName()
               : "";
}

class MonsterEvolutionTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        const std::pair<ConstantId, const char*> needs[] = {
            {ConstantId::EatNeedId, "eat"},          {ConstantId::CleanNeedId, "clean"},
            {ConstantId::AdultFunNeedId, "dance"},   {ConstantId::TrainingNeedId, "train"},
            {ConstantId::BabyFunNeedId, "bounce"},   {ConstantId::QuickTimeNeedId, "quick"},
            {ConstantId::PersistentNeedId, "level"},
        };
        // Each constant and the template it refers to share one short name, so a need chosen
        // through its constant is found in the manager and can be recognised by that name in the
        // tests.
        for (const auto& [id, name] : needs) {
            setString(id, name);
            auto need = NeedTemplate::Create(name);
            need->SetName(name);
            game_->GetManagers().GetNeedManager()->templates.emplace(name, need);
        }
        // Both limits lie far above the 80 and 120 hitpoints set below, so the tests read those
        // values uncut.
        setFloat(ConstantId::MaxHitpointsMax, 1000.0f);
        setFloat(ConstantId::HitpointsMax, 1000.0f);
        setInt(ConstantId::MaxEvolutionLevel, 4);
        setString(ConstantId::LevelUpFx, "fx_level");
        drake_->SetName("drake01");
        // Intervals are indexed by evolution level, but stats by form: levels 1 and 2 both end up
        // with the 80 hitpoints of stats 1, and level 3 with the 120 of stats 2.
        drake_->SetNeedInterval(1, 20.0f);
        drake_->SetNeedInterval(2, 60.0f);
        drake_->SetNeedInterval(3, 90.0f);
        drake_->GetMutableStats(1).hp = 80.0f;
        drake_->GetMutableStats(2).hp = 120.0f;
        monster_ = new MonsterInstance(drake_);
        monster_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    }
    // Takes things down from the user to the used: behaviours while their monster lives, then the
    // monster, then instances before templates, and the game last.
    void TearDown() override {
        monster_->RemoveAllBehaviours();
        monster_.reset();
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        EconomyFixture::TearDown();
    }
    // The need the controller gives when its countdown is cleared, and the gauges before.
    template <typename Controller> std::vector<std::string> rotation(Controller& controller, int needs) {
        std::vector<std::string> given;
        for (int i = 0; i < needs; ++i) {
            // A cleared countdown makes the next need due at once, even with an update of zero
            // seconds. Aborting that need and updating again lets the controller let go of it, so
            // each round moves the rotation on by exactly one.
            controller.ClearCountdown();
            controller.Update(0.0f);
            given.push_back(needIdOf(controller.GetCurrent()));
            controller.GetCurrent()->Abort();
            controller.Update(0.0f);
        }
        return given;
    }

    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    MonsterInstancePtr monster_;
    testsupport::MonsterEventLog events_;
};

TEST_F(MonsterEvolutionTest, TheAdultAndBabyRotationsAndTheirGauges) {
    monster_->SetEvolutionLevel(2);
    const auto adult = AdultAIControllerBehaviour::Create();
    monster_->AddBehaviour(adult);
    // Each step's current gauge is the next gauge of the step before: 0 is next at step 0 and
    // current at step 1. After four steps the cycle is back at its start, which is why the list
    // below begins with eat again.
    const int32_t next[] = {0, 3, 2, 1};
    const int32_t current[] = {1, 0, 3, 2};
    for (uint32_t step = 0; step < 4; ++step) {
        EXPECT_EQ(next[step], adult->GetNextNeedGauge()) << step;
        EXPECT_EQ(current[step], adult->GetCurrentNeedGauge()) << step;
        rotation(*adult, 1);
    }
    EXPECT_EQ((std::vector<std::string>{"eat", "clean", "dance", "train", "eat"}), rotation(*adult, 5));

    // A second monster keeps the baby's rotation apart from the adult's. The fixture does not know
    // it, so its behaviours are removed at the end of the test.
    const MonsterInstancePtr young(new MonsterInstance(drake_));
    young->SetEvolutionLevel(1);
    const auto baby = BabyAIControllerBehaviour::Create();
    young->AddBehaviour(baby);
    EXPECT_EQ(0, baby->GetNextNeedGauge());
    EXPECT_EQ(2, baby->GetCurrentNeedGauge());
    EXPECT_EQ((std::vector<std::string>{"eat", "bounce", "eat"}), rotation(*baby, 3));
    // A baby has only two gauges, 0 and 2, which take turns. Three needs are an odd number, so the
    // two have changed places since the start.
    EXPECT_EQ(2, baby->GetNextNeedGauge());
    EXPECT_EQ(0, baby->GetCurrentNeedGauge());
    young->RemoveAllBehaviours();
}

TEST_F(MonsterEvolutionTest, AHatchedEggBecomesABabyWithItsControllerAtTheNextUpdate) {
    monster_->AddBehaviour(new KindStub(BT_TOUCH_DRIVEN)); // the egg
    monster_->AddBehaviour(new KindStub(BT_HATCHING));
    // The request only marks the evolution as pending; the level stays 0 until the monster's next
    // update carries it out.
    monster_->RequestEvolution();
    EXPECT_EQ(0u, monster_->GetEvolutionLevel());
    recorder_->events.clear();
    monster_->Update(0.0f);
    EXPECT_FALSE(monster_->IsEvolutionPending());
    EXPECT_EQ(1u, monster_->GetEvolutionLevel());
    // Both stubs are gone and the controller is the only behaviour left.
    ASSERT_EQ(1u, monster_->GetBehaviours().size());
    EXPECT_NE(nullptr, dynamic_cast<BabyAIControllerBehaviour*>(monster_->GetBehaviours()[0].get()));
    EXPECT_FLOAT_EQ(80.0f, monster_->GetHitpoints().Get());
    ASSERT_EQ(1u, recorder_->events.size());
    EXPECT_EQ(1, recorder_->events[0].kind);
    EXPECT_EQ("drake01", recorder_->events[0].text1);
    // The number recorded is one above the evolution level: 2 for level 1 here, and 3 for level 2
    // in the next test.
    EXPECT_EQ(2, recorder_->events[0].number2);
}

TEST_F(MonsterEvolutionTest, ABabysNeedsGiveWayToTheAdultControllerButNotItsLevelUp) {
    monster_->SetEvolutionLevel(1);
    monster_->AddBehaviour(BabyAIControllerBehaviour::Create());
    monster_->AddBehaviour(new EatActionBehaviour());
    // Kept in a pointer of its own, so that the test can check that this very object survives the
    // evolution and not a new one of its kind.
    const boost::intrusive_ptr<LevelUpBehaviour> levelUp(new LevelUpBehaviour());
    monster_->AddBehaviour(levelUp);
    monster_->AddExperience(5);
    // Set low so that the 80 hitpoints at the end can only come from the evolution's healing.
    monster_->GetHitpoints().base = 10.0f;
    recorder_->events.clear();
    events_.kinds.clear();
    monster_->ApplyEvolution();
    EXPECT_EQ(2u, monster_->GetEvolutionLevel());
    EXPECT_EQ(0u, monster_->GetXp());
    EXPECT_EQ(MonsterInstance::kGrowing, monster_->GetEvolutionState());
    // The baby's controller and the eating need are removed. The level-up keeps its place at the
    // front, and the new controller is added behind it.
    ASSERT_EQ(2u, monster_->GetBehaviours().size());
    EXPECT_EQ(levelUp, monster_->GetBehaviours()[0]);
    auto* adult = dynamic_cast<AdultAIControllerBehaviour*>(monster_->GetBehaviours()[1].get());
    ASSERT_NE(nullptr, adult);
    EXPECT_FLOAT_EQ(60.0f, adult->GetCountdown()) << "the interval of the new level";
    EXPECT_EQ((std::vector<int32_t>{3, 0, 2}), events_.kinds);
    ASSERT_EQ(1u, recorder_->events.size());
    EXPECT_EQ(3, recorder_->events[0].number2);
    EXPECT_FLOAT_EQ(80.0f, monster_->GetHitpoints().Get()) << "healed to the first adult form's";
}

TEST_F(MonsterEvolutionTest, AtTheHighestLevelEvolveChangesNothing) {
    // Equals the MaxEvolutionLevel set in SetUp, so there is no further level to go to.
    monster_->SetEvolutionLevel(4);
    events_.kinds.clear();
    monster_->Evolve();
    EXPECT_EQ(4u, monster_->GetEvolutionLevel());
    EXPECT_TRUE(events_.kinds.empty());
    // The recorder was not cleared beforehand, so this also shows that setting a level directly
    // records no event, unlike evolving to it.
    EXPECT_TRUE(recorder_->events.empty());
}

// The evolution's jingle plays over the island's music, which goes on after it, rather than taking
// the music's place and repeating for as long as nothing else is played.
TEST_F(MonsterEvolutionTest, AnEvolutionsJinglePlaysOverTheMusicWhichThenGoesOn) {
    const gametest::GameMusicScope tracks(game_->GetSoundManager(), {"EVT_TRACK", "EVT_MONSTER_EVOLVE"});
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    music.Play("EVT_TRACK");
    monster_->SetEvolutionLevel(1);
    monster_->Evolve();
    // The track remains the current one while the jingle sounds; only the state tells that it is
    // interrupted.
    EXPECT_EQ("EVT_TRACK", music.GetCurrent());
    EXPECT_EQ(MusicPlayer::kInterrupted, music.GetState());
    EXPECT_TRUE(music.IsInterludeActive());
    music.Update(1.5f); // the jingle's second is over
    EXPECT_EQ(MusicPlayer::kPlaying, music.GetState()) << "the music comes back";
    // Stops the player while the tracks are still there: their scope ends with this test body,
    // before TearDown runs.
    music.Stop();
}

TEST_F(MonsterEvolutionTest, AReadyAdultIsLevelledUpByATouch) {
    monster_->SetEvolutionLevel(2);
    // Ten points are what level 2 asks for, and the monster is given exactly ten, so the
    // controller's next update offers a level-up instead of a need.
    drake_->SetStageExperience(2, 10);
    const auto adult = AdultAIControllerBehaviour::Create();
    monster_->AddBehaviour(adult);
    monster_->AddExperience(10);
    adult->Update(0.0f);
    auto* levelUp = dynamic_cast<LevelUpBehaviour*>(adult->GetCurrent().get());
    ASSERT_NE(nullptr, levelUp);
    monster_->GetTouchListeners().Notify(MonsterTouchedEvent{monster_.get()});
    // The touch merely starts the level-up. The monster's update below finishes it, raises the
    // level and takes it off the monster.
    EXPECT_EQ(Behaviour::InProgress, levelUp->GetState());
    monster_->Update(0.0f);
    EXPECT_EQ(3u, monster_->GetEvolutionLevel());
    EXPECT_EQ(Behaviour::Finished, levelUp->GetState());
    EXPECT_EQ(nullptr, monster_->FindBehaviour(BT_LEVEL_UP));
    ASSERT_FALSE(game_->effects.GetSpawnedEffects().empty());
    EXPECT_EQ("fx_level", game_->effects.GetSpawnedEffects()[0].templateName);
    // The same controller stays on from level 2 to level 3 and restarts its countdown with the new
    // level's interval.
    EXPECT_FLOAT_EQ(90.0f, adult->GetCountdown());
    EXPECT_FLOAT_EQ(120.0f, monster_->GetMaxHitpoints().Get()) << "the second form's stats";
}

TEST_F(MonsterEvolutionTest, AQuickTimeOfferIsDoneByATouchOrLapses) {
    const boost::intrusive_ptr<QuickTimeActionBehaviour> offer(new QuickTimeActionBehaviour("quick"));
    monster_->AddBehaviour(offer);
    EXPECT_FLOAT_EQ(0.0f, offer->GetWindow()) << "no template: no window";
    offer->ExtendWindow(5.0f);
    recorder_->events.clear();
    // The touch arrives before any update, with the window open, so the offer ends as finished and
    // leaves the monster by itself.
    monster_->GetTouchListeners().Notify(MonsterTouchedEvent{monster_.get()});
    EXPECT_EQ(Behaviour::Finished, offer->GetState());
    EXPECT_TRUE(monster_->GetBehaviours().empty());

    const boost::intrusive_ptr<QuickTimeActionBehaviour> lapsing(new QuickTimeActionBehaviour("other"));
    monster_->AddBehaviour(lapsing);
    monster_->Update(0.0f);
    EXPECT_EQ(Behaviour::Aborted, lapsing->GetState()) << "a window of 0 lapses at the first update";
}

} // namespace
