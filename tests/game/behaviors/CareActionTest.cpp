/*
 * Runs the care actions (fun, cleaning, eating, training) on a monster whose animation clips have
 * known lengths. Most tests go through the start helper, which attaches an action with its item
 * and then announces the chosen item, the signal that starts it. Time moves in two separate ways:
 * the monster's Update runs the action's countdown, while animate runs the clips. The tests then
 * look at the sounds, the prop, the requirement events, the music, the finger-following controller
 * and the tracking queue. A last test adds behaviours to a registered monster by their script
 * names.
 */
#include "game/LifeFixture.h"

#include "core/audio/MusicPlayer.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/behaviors/MonsterBehaviourNames.h"
#include "game/behaviors/TouchFollower.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/economy/Shop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// 1.25 seconds is exact in a float, so updates of 1.0 and 0.25 end the countdown precisely, with
// no rounding remainder.
constexpr int32_t kActionMs = 1250;
constexpr int32_t kIdleMs = 400;
// One name serves as the item template, as the item id of the actions and later as the shop item,
// which is how the tracking test links them.
constexpr char kSoap[] = "soap01";

// One row for each action. The baby and adult eat rows make the same class and differ only in
// level, which decides the start sound.
struct ActionCase {
    const char* name;
    // A function and not an object, because the table is run more than once and each run needs a
    // behaviour that has not been used.
    std::function<CareActionBehaviour*()> make;
    int32_t animation;
    uint32_t level;
    const char* startSound;
    // Whether completing the action in a habitat adds a second requirement event. The baby's fun
    // is the one row without it.
    bool habitatRequirement;
};

// Other tests pick rows by index (0 for the adult dance, 2 for the cleaning, 5 for the training),
// so a new row belongs at the end.
const ActionCase kActions[] = {
    {"adult fun", [] { return new AdultFunActionBehaviour(); }, ANIM_DANCE, 2, "EVT_MONSTER_ANIM_FUN", true},
    {"baby fun", [] { return new BabyFunActionBehaviour(); }, ANIM_TRAMPOLINE, 1, "EVT_BABY_ANIM_FUN", false},
    {"clean", [] { return new CleanActionBehaviour(); }, ANIM_WASH, 2, "EVT_MONSTER_ANIM_WASH", true},
    {"adult eat", [] { return new EatActionBehaviour(); }, ANIM_EAT, 2, "EVT_MONSTER_ANIM_EAT", true},
    {"baby eat", [] { return new EatActionBehaviour(); }, ANIM_EAT, 1, "EVT_BABY_ANIM_EAT", true},
    {"training", [] { return new TrainingActionBehaviour(); }, ANIM_TRAINING, 2, "EVT_MONSTER_ANIM_TRAIN",
     true},
};

// Writes down what the cleaning asks of the finger-following controller.
class RecordingFollower : public TouchFollower {
public:
    // Only the effect name is written down; the node and the number are ignored.
    void Configure(const boost::intrusive_ptr<lumora::scene::ISceneNode>&, const std::string& fx,
                   float) override {
        calls.push_back("configure '" + fx + "'");
    }
    void SetEnabled(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
    void Reset() override { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

// A game mode that hands out the recording follower, so that an action asking the mode for its
// controller ends up in the call list.
class FollowingMode : public gametest::RecordingGameMode {
public:
    using RecordingGameMode::RecordingGameMode;
    TouchFollower* GetTouchFollower() override { return &follower; }
    RecordingFollower follower;
};

class CareActionTest : public gametest::LifeFixture {
protected:
    void SetUp() override {
        LifeFixture::SetUp();
        // Each animation named in the table needs a clip here, since an action takes its duration
        // from the clip's length.
        givePlayer({{ANIM_IDLE, kIdleMs},
                    {ANIM_DANCE, kActionMs},
                    {ANIM_TRAMPOLINE, kActionMs},
                    {ANIM_WASH, kActionMs},
                    {ANIM_EAT, kActionMs},
                    {ANIM_TRAINING, kActionMs}});
        auto soap = ItemTemplate::Create("soap");
        soap->SetName(kSoap);
        // Stored under the same name that start passes to SetItemId, so the action can find its
        // item.
        game_->GetManagers().GetItemManager()->templates.emplace(kSoap, soap);
    }
    // Nothing takes the habitat away again, so a test that needs both situations has to run the
    // one without a habitat first.
    void liveInHabitat() {
        auto hut = ItemTemplate::Create("hut");
        hut->SetName("hut01");
        monster_->SetHabitat(new ItemInstance(hut));
    }
    // Attached with the soap chosen, then started.
    boost::intrusive_ptr<CareActionBehaviour> start(const ActionCase& c) {
        // The level is set before the action is attached and started, because the sound and the
        // shop item depend on the monster's age.
        monster_->SetEvolutionLevel(c.level);
        boost::intrusive_ptr<CareActionBehaviour> action(c.make());
        action->SetItemId(kSoap);
        monster_->AddBehaviour(action);
        // The action is only waiting after the attach; this notification is what starts it.
        monster_->GetItemChosenListeners().Notify(monster_.get());
        return action;
    }
};

TEST_F(CareActionTest, EachActionLastsItsClipAndCompletesWithItsRequirementsAndIdle) {
    // False comes first on purpose: once the habitat is set it stays for the rest of the test.
    for (const bool inHabitat : {false, true}) {
        if (inHabitat) liveInHabitat();
        for (const ActionCase& c : kActions) {
            SCOPED_TRACE(std::string(c.name) + (inHabitat ? " in a habitat" : ""));
            // Cleared before the start, so that the list afterwards holds the start sound alone.
            audio_->events.clear();
            const boost::intrusive_ptr<CareActionBehaviour> action = start(c);
            ASSERT_EQ(Behaviour::InProgress, action->GetState());
            EXPECT_FLOAT_EQ(kActionMs / 1000.0f, action->GetDuration()) << "the clip's length";
            EXPECT_FLOAT_EQ(kActionMs / 1000.0f, action->GetRemaining());
            EXPECT_EQ(c.animation, monster_->GetAnimationPlayer()->GetCurrentKey());
            ASSERT_TRUE(action->GetProp());
            EXPECT_TRUE(game_->GetManagers().GetItemManager()->FindInstance(action->GetProp()->GetName()));
            EXPECT_EQ(std::vector<std::string>{c.startSound}, audio_->Names());

            // Cleared after the start, so that the events checked below come from the completion.
            recorder_->events.clear();
            monster_->Update(1.0f);
            EXPECT_EQ(Behaviour::InProgress, action->GetState()) << "a quarter second is left";
            monster_->Update(0.25f);
            EXPECT_EQ(Behaviour::Finished, action->GetState());
            // A completion always reports kind 3. In the second pass kind 4 follows it, except for
            // the baby's fun, so the adult dance gives 3 and then 4.
            std::vector<int32_t> expected = {3};
            if (inHabitat && c.habitatRequirement) expected.push_back(4);
            EXPECT_EQ(expected, requirementKinds());
            ASSERT_FALSE(recorder_->events.empty());
            EXPECT_EQ("drake01", recorder_->events[0].text1);
            EXPECT_EQ("care", recorder_->events[0].text2) << "the need's select class";
            if (expected.size() > 1) {
                EXPECT_EQ("hut01", recorder_->events[1].text2);
            }
            EXPECT_FALSE(game_->GetManagers().GetItemManager()->FindInstance(action->GetProp()->GetName()))
                << "the prop is gone";
            EXPECT_EQ(ANIM_IDLE, monster_->GetAnimationPlayer()->GetController()->GetLoopingKey());
            // The countdown above did not move the animation, so the action's clip is still to be
            // played out: 1350 ms takes it past its 1250 ms and into the idle loop.
            animate(kActionMs + 100.0f);
            EXPECT_EQ(ANIM_IDLE, monster_->GetAnimationPlayer()->GetCurrentKey()) << "back to idle";
            EXPECT_TRUE(monster_->GetBehaviours().empty());
        }
    }
}

// Levels 0 and 1 both lead to the baby food and level 2 to the adult food. Level 0 comes last, so
// the focus has to change back from the steak.
TEST_F(CareActionTest, TheEatActionFocusesTheShopOnTheFoodOfTheMonstersAge) {
    setString(ConstantId::AdultFoodShopItem, "steak");
    setString(ConstantId::BabyFoodShopItem, "milk");
    for (const auto& [level, item] :
         {std::pair<uint32_t, const char*>{1, "milk"}, {2, "steak"}, {0, "milk"}}) {
        monster_->SetEvolutionLevel(level);
        const boost::intrusive_ptr<EatActionBehaviour> eat(new EatActionBehaviour());
        monster_->AddBehaviour(eat);
        eat->FocusShopItem();
        EXPECT_EQ(item, game_->GetShop()->focusItem) << level;
        monster_->RemoveBehaviour(eat);
    }
}

// Ducking has to be undone on the abort path as well, or the music would stay quiet after a
// cancelled dance. The prop differs from a completion: there it is removed from the item manager,
// here it stays.
TEST_F(CareActionTest, TheAdultDanceDucksTheMusicAndAnAbortUnducksIt) {
    const MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    const boost::intrusive_ptr<CareActionBehaviour> dance = start(kActions[0]);
    EXPECT_TRUE(music.IsDucked());
    dance->Abort();
    EXPECT_FALSE(music.IsDucked());
    EXPECT_TRUE(recorder_->events.empty()) << "an abort tells no goal";
    ASSERT_TRUE(dance->GetProp());
    EXPECT_TRUE(game_->GetManagers().GetItemManager()->FindInstance(dance->GetProp()->GetName()))
        << "a cancelled action leaves its prop";
}

TEST_F(CareActionTest, TheCleaningResetsTheFollowingControllerWhenDoneAndNotWhenCancelled) {
    gametest::CallLog calls;
    auto* mode = new FollowingMode(*game_, calls);
    game_->SetGameMode(mode);
    const ActionCase& clean = kActions[2];
    // Started and aborted at once; the log must stay empty, without even a reset.
    start(clean)->Abort();
    EXPECT_TRUE(mode->follower.calls.empty()) << "a prop without a model has nothing to follow";
    start(clean);
    // One update of the full 1.25 seconds completes the second cleaning, and the single reset
    // comes from that completion.
    monster_->Update(kActionMs / 1000.0f);
    EXPECT_EQ(std::vector<std::string>{"reset"}, mode->follower.calls);
    game_->SetGameMode(nullptr);
}

TEST_F(CareActionTest, AStartedActionIsTrackedOnlyForAShopItem) {
    TrackingEvents::Init(1);
    ASSERT_TRUE(TrackingEvents::IsInitialized());
    // Later counts are compared with this value, so events queued by the initialisation itself do
    // not matter.
    const int32_t before = TrackingEvents::GetQueuedCount();
    start(kActions[5]);
    EXPECT_EQ(before, TrackingEvents::GetQueuedCount()) << "no shop item of the id";
    monster_->RemoveAllBehaviours();
    // From here on the shop sells an item of the same id, and the same start that went untracked
    // before adds one event.
    ShopItem soap(kSoap);
    soap.AddContent(kSoap);
    soap.SetSoftPrice(12);
    game_->GetShop()->AddItem(soap);
    start(kActions[5]);
    EXPECT_EQ(before + 1, TrackingEvents::GetQueuedCount());
    TrackingEvents::SetEnabled(false);
    monster_->RemoveAllBehaviours();
    start(kActions[5]);
    EXPECT_EQ(before + 1, TrackingEvents::GetQueuedCount()) << "tracking switched off";
    // The switch is shared by the whole test program, so it is turned on again before the shutdown
    // for whatever test runs next.
    TrackingEvents::SetEnabled(true);
    TrackingEvents::Shutdown();
}

// Each known name must add one behaviour of the expected class. An unknown behaviour name or an
// unknown monster returns false and adds nothing.
TEST_F(CareActionTest, ScriptsAddBehavioursByTheirNames) {
    setFloat(ConstantId::EggIncubationSeconds, 42.0f);
    // Monsters are looked up by name, so this one has to be registered before a script call can
    // reach it.
    game_->GetManagers().GetMonsterManager()->AddInstance(monster_);
    const std::pair<const char*, const char*> names[] = {
        {"eat", EatActionBehaviour::kClassName},
        {"clean", CleanActionBehaviour::kClassName},
        {"adultFun", AdultFunActionBehaviour::kClassName},
        {"train", TrainingActionBehaviour::kClassName},
        {"egg", EggBehaviour::kClassName},
        {"adultAIController", "AdultAIControllerBehaviour"},
    };
    for (const auto& [name, className] : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AddMonsterBehaviour(monster_->GetName(), name));
        ASSERT_FALSE(monster_->GetBehaviours().empty());
        EXPECT_STREQ(className, monster_->GetBehaviours().back()->GetName());
        // The cast succeeds for the egg alone, the one row whose duration comes from a constant.
        if (auto* egg = dynamic_cast<EggBehaviour*>(monster_->GetBehaviours().back().get())) {
            EXPECT_FLOAT_EQ(42.0f, egg->GetDuration()) << "the constants' incubation time";
        }
        monster_->RemoveAllBehaviours();
    }
    EXPECT_FALSE(AddMonsterBehaviour(monster_->GetName(), "dance"));
    EXPECT_FALSE(AddMonsterBehaviour("nobody", "eat"));
    EXPECT_TRUE(monster_->GetBehaviours().empty());
}

} // namespace
