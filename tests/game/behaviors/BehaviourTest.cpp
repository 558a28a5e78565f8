/*
 * Drives one timed behaviour through its life on a monster: waiting, in progress, then finished or
 * aborted. The fixture holds a monster and a ten-second behaviour that counts its hooks, and each
 * test adds costs or rewards before it attaches the behaviour. State changes come from SetState,
 * from time passed to Update, or from the monster's listener sets. The results are read from the
 * profile balance, the pickup queue, the spawned effects, the deferred saves and the floating
 * widget. The last test puts behaviours on a character that is no monster and reads the logged
 * check failures.
 */
#include "support/game/EconomyFixture.h"

#include "engine/save/SaveArchive.h"
#include "game/behaviors/Behaviour.h"
#include "game/behaviors/HatchingBehaviour.h"
#include "game/data/CharacterInstance.h"
#include "game/data/FxInstanceManager.h"
#include "game/economy/Payments.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/Rewards.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"
#include "lumora/scene/EmptySceneNode.h"

#include "support/ArchiveReadBack.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;

// A timed behaviour that counts its hooks.
class CountingBehaviour : public Behaviour {
public:
    // The flag is set at construction, so it is already in place when the behaviour is attached to
    // a monster.
    explicit CountingBehaviour(bool onTouch = false) { startsOnTouch_ = onTouch; }
    void OnRestored() override {}
    const char* GetName() const override { return "CountingBehaviour"; }
    // The base Start runs first so that its own work still happens; the counter only records that
    // the hook was reached.
    void Start() override {
        Behaviour::Start();
        ++starts;
    }
    // Counted apart from starts, so a test can tell a refused start from one that was never tried.
    void OnStartRefused() override { ++refusals; }
    void OnRewardsGranted() override { ++grants; }

    int starts = 0;
    int refusals = 0;
    int grants = 0;
};

class BehaviourTest : public gametest::EconomyFixture {
protected:
    // The base SetUp has to come first, because the constants, the profile and game_ used below
    // belong to the economy fixture. The 30 soft coins matter to the cost tests: they cover a cost
    // of 20 but not one of 1000.
    void SetUp() override {
        EconomyFixture::SetUp();
        setString(ConstantId::RewardFx, "fx_reward");
        setFloat(ConstantId::FloatingCostHeight, 2.0f);
        makeProfile().softAccount.SetBalance(30);
        monster_ = new MonsterInstance(std::make_shared<MonsterTemplate>("drake"));
        // An empty node gives the monster a place in the world without any model.
        monster_->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        monster_->GetSceneNodeRef()->setPosition(vector3df(1.0f, 0.0f, 3.0f));
        // Brings the absolute transformation up to date with the position just set, as the test
        // draws no scene that would do it.
        monster_->GetSceneNodeRef()->updateAbsoluteTransformation();
        behaviour_ = new CountingBehaviour();
        // All the time sums below start from these ten seconds, for example 10 - 4 = 6 left.
        behaviour_->SetDuration(10.0f);
    }
    // The order matters: the behaviours leave while the monster still exists, and behaviour_ is
    // released before pickups_, because rewards added to it were given the raw pointer
    // pickups_.get(). The game itself goes last, in the base TearDown.
    void TearDown() override {
        monster_->RemoveAllBehaviours();
        monster_.reset();
        behaviour_.reset();
        pickups_.reset();
        EconomyFixture::TearDown();
    }
    // Kept out of SetUp so that a test can add its costs and rewards before the behaviour gets its
    // owner.
    void attach() { monster_->AddBehaviour(behaviour_); }
    size_t effects() const { return game_->effects.GetSpawnedEffects().size(); }
    int32_t soft() { return game_->GetPlayerProfile()->softAccount.GetBalance(); }

    // Created with the fixture object, and so new for each test; the queue starts without pickups
    // from another test.
    std::unique_ptr<PickupObjectManager> pickups_ = std::make_unique<PickupObjectManager>(nullptr);
    MonsterInstancePtr monster_;
    // This second reference keeps the behaviour alive after the monster drops it, which lets the
    // tests read its state and counters once it has finished or aborted.
    boost::intrusive_ptr<CountingBehaviour> behaviour_;
};

// The costs are all or nothing. The first, 20 of the 30 soft coins, could be paid, but the second
// cannot, so neither is taken, the state stays where it was and the refusal hook runs once.
TEST_F(BehaviourTest, AnUnaffordableStartIsRefusedAndNothingIsPaid) {
    behaviour_->AddStartCost(new SoftCurrencyPayment(game_->GetPlayerProfile(), 20));
    behaviour_->AddStartCost(new HardCurrencyPayment(game_->GetPlayerProfile(), 1000));
    attach();
    EXPECT_FALSE(behaviour_->SetState(Behaviour::InProgress));
    EXPECT_EQ(Behaviour::WaitingToBegin, behaviour_->GetState());
    EXPECT_EQ(1, behaviour_->refusals);
    EXPECT_EQ(0, behaviour_->starts);
    EXPECT_EQ(30, soft()) << "not even the affordable cost";
    // No floating text may appear either, since one stands for a payment that was made.
    EXPECT_TRUE(hud().GetFloatingTexts().GetEntries().empty());
}

// With 30 coins and a cost of 20 the start goes through and leaves 10. The floating text carries
// the cost as a negative number, -20.
TEST_F(BehaviourTest, AStartPaysItsCostsAboveTheMonster) {
    behaviour_->AddStartCost(new SoftCurrencyPayment(game_->GetPlayerProfile(), 20));
    attach();
    EXPECT_TRUE(behaviour_->SetState(Behaviour::InProgress));
    EXPECT_EQ(Behaviour::InProgress, behaviour_->GetState());
    EXPECT_EQ(1, behaviour_->starts);
    EXPECT_EQ(10, soft());
    ASSERT_EQ(1u, hud().GetFloatingTexts().GetEntries().size());
    EXPECT_EQ(-20, hud().GetFloatingTexts().GetEntries()[0].value);
}

// Follows a completion from the last second of the countdown to the detach. Two rewards give two
// pickups, but the grant hook, the effect and the save request come once for the whole set.
TEST_F(BehaviourTest, CompletionGrantsTheRewardsWithOneEffectSavesAndLeavesTheMonster) {
    behaviour_->AddReward(new SoftCurrencyReward(pickups_.get(), 5));
    behaviour_->AddReward(new HardCurrencyReward(pickups_.get(), 1));
    attach();
    behaviour_->SetState(Behaviour::InProgress);
    // Read after the start, so that only what the completion asks for is counted.
    const int32_t saves = pendingSaves();
    // This update goes straight to the behaviour and takes it from 10 to 6 seconds. The later one
    // goes through the monster, and its 7 seconds overshoot the 6 that are left, which still ends
    // in one completion.
    behaviour_->Update(4.0f);
    EXPECT_FLOAT_EQ(6.0f, behaviour_->GetRemaining());
    EXPECT_EQ(1u, monster_->GetBehaviours().size());
    monster_->Update(7.0f);
    EXPECT_EQ(Behaviour::Finished, behaviour_->GetState());
    EXPECT_EQ(2u, pickups_->GetQueue().size()) << "each reward hops out at the monster";
    EXPECT_EQ(1, behaviour_->grants);
    ASSERT_EQ(1u, effects());
    EXPECT_EQ("fx_reward", game_->effects.GetSpawnedEffects()[0].templateName);
    EXPECT_EQ(saves + 1, pendingSaves()) << "one deferred save";
    EXPECT_TRUE(monster_->GetBehaviours().empty());
    EXPECT_EQ(nullptr, behaviour_->GetOwner());
    EXPECT_EQ(0u, monster_->GetAbortListeners().Size()) << "its subscriptions went with it";
}

// The abort arrives through the monster's listener set and not by a direct call, so this also
// proves that the attach subscribed the behaviour. After 3 of 10 seconds the timer is back at the
// full 10, and no pickup, effect or save has been added.
TEST_F(BehaviourTest, AbortRewindsTheTimerAndGrantsNothing) {
    behaviour_->AddReward(new SoftCurrencyReward(pickups_.get(), 5));
    attach();
    behaviour_->SetState(Behaviour::InProgress);
    behaviour_->Update(3.0f);
    const int32_t saves = pendingSaves();
    monster_->GetAbortListeners().Notify(monster_.get());
    EXPECT_EQ(Behaviour::Aborted, behaviour_->GetState());
    EXPECT_FLOAT_EQ(10.0f, behaviour_->GetRemaining());
    EXPECT_TRUE(pickups_->GetQueue().empty());
    EXPECT_EQ(0u, effects());
    EXPECT_EQ(saves, pendingSaves());
    EXPECT_TRUE(monster_->GetBehaviours().empty());
}

// Asking for Finished while the behaviour still waits moves it one step, to InProgress, and
// returns true. The cost of 1000 is far above the balance of 30, so the start could not succeed if
// costs were checked on this path.
TEST_F(BehaviourTest, CompletingAWaitingBehaviourStartsItWithoutItsCosts) {
    behaviour_->AddStartCost(new SoftCurrencyPayment(game_->GetPlayerProfile(), 1000));
    attach();
    EXPECT_TRUE(behaviour_->SetState(Behaviour::Finished));
    EXPECT_EQ(Behaviour::InProgress, behaviour_->GetState());
    EXPECT_EQ(1, behaviour_->starts);
    EXPECT_EQ(30, soft());
}

// Five seconds pass while paused and change nothing; the same five after Resume bring 10 down to
// 5.
TEST_F(BehaviourTest, TheCountdownStopsWhilePausedAndANoLengthBehaviourEndsAtItsFirstUpdate) {
    attach();
    behaviour_->SetState(Behaviour::InProgress);
    behaviour_->Pause();
    behaviour_->Update(5.0f);
    EXPECT_FLOAT_EQ(10.0f, behaviour_->GetRemaining());
    behaviour_->Resume();
    behaviour_->Update(5.0f);
    EXPECT_FLOAT_EQ(5.0f, behaviour_->GetRemaining());

    const boost::intrusive_ptr<CountingBehaviour> instant(new CountingBehaviour());
    monster_->AddBehaviour(instant);
    EXPECT_EQ(0.0f, instant->GetProgress()) << "no duration yet, no progress";
    instant->SetState(Behaviour::InProgress);
    // No time at all passes here: with nothing remaining, one update is enough to finish.
    instant->Update(0.0f);
    EXPECT_EQ(Behaviour::Finished, instant->GetState());
}

// Two behaviours wait on the same monster and differ only in the touch flag. The touch starts the
// one that asks for it, and the chosen item then starts the other.
TEST_F(BehaviourTest, TheOwnersSetsStartAndAbortIt) {
    attach();
    const boost::intrusive_ptr<CountingBehaviour> touched(new CountingBehaviour(true));
    monster_->AddBehaviour(touched);
    monster_->GetTouchListeners().Notify(MonsterTouchedEvent{monster_.get()});
    EXPECT_EQ(Behaviour::WaitingToBegin, behaviour_->GetState()) << "not one that starts on touch";
    EXPECT_EQ(Behaviour::InProgress, touched->GetState());
    monster_->GetItemChosenListeners().Notify(monster_.get());
    EXPECT_EQ(Behaviour::InProgress, behaviour_->GetState());
    EXPECT_EQ(1, touched->starts) << "a running behaviour is not started again";
}

// Saves a paused behaviour with 6 of its 10 seconds left, compares the raw bytes and reads them
// into a new one. Loading restores the 6 seconds, but the attach afterwards sets the countdown
// back to 10.
TEST_F(BehaviourTest, TheRecordHoldsPausedStateRemainingAndDurationAndTheAttachRestartsTheCountdown) {
    attach();
    behaviour_->SetState(Behaviour::InProgress);
    behaviour_->Update(4.0f);
    behaviour_->Pause();
    SaveArchive archive(true);
    // The stream is selected before Save, because the bytes are looked for in stream 2 afterwards.
    archive.Apply(SaveArchive::Stream2);
    behaviour_->Save(archive);
    const float remaining = 6.0f;
    const float duration = 10.0f;
    // The length 5 is given because the text holds zero bytes, at which a plain C string would
    // end. With the two four-byte floats the expected record has 13 bytes.
    std::string expected("\x01\x01\x00\x00\x00", 5);
    // The floats are appended as they lie in memory, so the comparison expects the archive to
    // write them in that same form.
    for (float value : {remaining, duration})
        expected.append(reinterpret_cast<const char*>(&value), sizeof(value));
    EXPECT_EQ(expected,
              std::string(reinterpret_cast<const char*>(archive.GetStreamData(2)), archive.GetStreamSize(2)));

    SaveArchive reading(false);

    testsupport::ReadBack(archive, 2, SaveArchive::Stream2, reading);
    const boost::intrusive_ptr<CountingBehaviour> loaded(new CountingBehaviour());
    loaded->Load(reading);
    EXPECT_FALSE(reading.HasReadError());
    EXPECT_TRUE(loaded->IsPaused());
    EXPECT_EQ(Behaviour::InProgress, loaded->GetState());
    EXPECT_FLOAT_EQ(6.0f, loaded->GetRemaining());
    monster_->AddBehaviour(loaded);
    EXPECT_FLOAT_EQ(10.0f, loaded->GetRemaining()) << "a full countdown after the attach";
}

// Follows the widget from the attach to the abort. The constants, the mode and the evolution level
// are all set before the attach, so they are in place when the widget is first looked at.
TEST_F(BehaviourTest, TheFloatingWidgetFollowsTheBehaviourOverTheMonster) {
    setFloat(ConstantId::CareWidgetOffsetLevel1, 1.25f);
    setInt(ConstantId::WidgetScale, 80);
    gametest::CallLog modes;
    gametest::PlainInteractionMode care{1};
    auto* mode = new gametest::RecordingGameMode(*game_, modes);
    mode->SetActiveInteractionMode(&care);
    game_->SetGameMode(mode);
    monster_->SetEvolutionLevel(1);
    attach();
    const auto& widget = behaviour_->GetWidget();
    ASSERT_NE(nullptr, widget);
    EXPECT_EQ(widget.get(), monster_->GetWidget().get()) << "the monster's world widget";
    EXPECT_FLOAT_EQ(1.25f, widget->GetOffset().Y) << "the care offset of a baby";
    EXPECT_EQ(80, widget->GetScale());
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_FALSE(widget->IsHidden()) << "shown in the care mode";
    behaviour_->SetWidgetIcon(true, "icon_wash");
    behaviour_->SetState(Behaviour::InProgress);
    EXPECT_FALSE(widget->IsIconVisible()) << "the icon goes when it starts";
    EXPECT_EQ("icon_wash", widget->GetIconImage());
    behaviour_->Update(2.5f);
    // 2.5 of 10 seconds have passed, which makes a quarter.
    EXPECT_FLOAT_EQ(0.25f, widget->GetProgress());
    behaviour_->Abort();
    EXPECT_FALSE(widget->IsBarVisible());
    EXPECT_EQ(nullptr, monster_->GetWidget()) << "released with the behaviour";
    // The mode holds a pointer to the local care object, so it is taken out of the game before
    // that object goes out of scope.
    game_->SetGameMode(nullptr);
}

// No game mode is set here, so the attach still creates a widget but leaves it hidden.
TEST_F(BehaviourTest, OutsideTheCareModeTheWidgetIsHidden) {
    attach();
    ASSERT_NE(nullptr, behaviour_->GetWidget());
    EXPECT_TRUE(behaviour_->GetWidget()->IsHidden());
}

// A monster's behaviour on a character that is no monster is a fault: its attach and its detach each
// fail their check and leave the character as it was.
TEST_F(BehaviourTest, OnACharacterThatIsNoMonsterTheAttachAndTheDetachFailTheirChecks) {
    const struct {
        const char* name;
        boost::intrusive_ptr<Behaviour> behaviour;
        // The start of the expected message. It stops at the colon after the file name, so the
        // line number that follows may change without breaking the test.
        const char* place;
    } cases[] = {
        {"timed", new CountingBehaviour(), "Check failed: owner (game/behaviors/Behaviour.cpp:"},
        {"hatching", new HatchingBehaviour(), "Check failed: owner (game/behaviors/HatchingBehaviour.cpp:"},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        const CharacterInstancePtr character(new CharacterInstance(0));
        character->AddBehaviour(c.behaviour);
        EXPECT_EQ(nullptr, character->GetWidget()) << c.name;
        character->RemoveBehaviour(c.behaviour);
        // Two errors are expected for each case, one from the attach and one from the detach.
        const std::vector<std::string> errors = log.textsOf(twf::kStandardError);
        ASSERT_EQ(2u, errors.size()) << c.name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the expected text.
        for (const std::string& error : errors)
            EXPECT_EQ(0u, error.rfind(c.place, 0)) << c.name << ": " << error;
    }
}

} // namespace
