/*
 * Tests the controller that hands a monster its needs, level-ups and bonus actions. Time is fed in
 * by hand through Update: when the countdown runs out the controller makes a need, restarts the
 * countdown and waits until that need has ended. Stub behaviours stand for the real ones and are
 * noted in the order they are made, while a queue of prepared draws replaces the random source, so
 * each outcome is fixed. The tests cover the countdown, holding, the bonus chance, the skip price
 * and saving.
 */
#include "support/game/EconomyFixture.h"

#include "core/memory/GameNew.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/AIControllerBehaviour.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/ArchiveReadBack.h"
#include "support/MonsterEventLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// A need that waits to be ended by the test.
class StubNeed : public Behaviour {
public:
    // The BT_NEED type is what lets FindBehaviour(BT_NEED) find the stub in a monster's list. The
    // default kind serves the registered factory, which passes no argument.
    explicit StubNeed(const char* kind = "need") : kind(kind) { AddType(BT_NEED); }
    void OnRestored() override {}
    const char* GetName() const override { return "StubNeed"; }
    std::string kind;
};

// Registered during static initialization, before any test runs. The name is the same string that
// GetName returns.
const ClassRegistration needRegistration("StubNeed",
                                         [] { return static_cast<SaveableObject*>(GAME_NEW StubNeed); });

// A controller whose needs, level-up and bonus are stub needs, each noted as it is made.
class StubController : public AIControllerBehaviour {
public:
    const char* GetName() const override { return "StubController"; }
    int32_t GetNextNeedGauge() const override { return 0; }
    int32_t GetCurrentNeedGauge() const override { return 0; }
    BehaviourPtr CreateNextNeed() override { return make("need"); }
    BehaviourPtr CreateLevelUp() override { return make("level-up"); }
    BehaviourPtr CreateBonusAction() override { return make("bonus"); }

    std::vector<std::string> made;

private:
    BehaviourPtr make(const char* kind) {
        made.push_back(kind);
        return new StubNeed(kind);
    }
};

// The load test needs this factory: it expects a StubController back from the archive, on a
// monster that was given no controller.
const ClassRegistration controllerRegistration("StubController", [] {
    return static_cast<SaveableObject*>(GAME_NEW StubController);
});

class AIControllerTest : public gametest::EconomyFixture {
protected:
    // The interval and the random source are set before AddBehaviour, because attaching the
    // controller starts its countdown from the interval of the monster's level.
    void SetUp() override {
        EconomyFixture::SetUp();
        setFloat(ConstantId::BonusNeedMinInterval, 10.0f);
        setFloat(ConstantId::BonusNeedChancePercent, 40.0f);
        setFloat(ConstantId::BonusNeedElementChancePercent, 20.0f);
        setInt(ConstantId::SkipWaitPriceLevel2, 10);
        drake_->SetNeedInterval(2, 60.0f);
        drake_->SetElementType(3);
        AIControllerBehaviour::SetRandom([this] {
            // An empty queue yields 99, above the highest chance used here (60), so a test that
            // prepares no draws gets no bonus.
            const int next = draws_.empty() ? 99 : draws_.front();
            if (!draws_.empty()) draws_.pop_front();
            return next;
        });
        monster_ = monster();
        controller_ = new StubController();
        monster_->AddBehaviour(controller_);
    }
    void TearDown() override {
        // The random source is static and its lambda holds this fixture's address, so it must be
        // reset before the fixture is gone.
        AIControllerBehaviour::SetRandom(nullptr);
        // Has to precede ClearInstances, after which the loop would no longer find the monsters.
        for (const auto& entry : game_->GetManagers().GetMonsterManager()->instances)
            static_cast<MonsterInstance*>(entry.second.get())->RemoveAllBehaviours();
        game_->GetManagers().ClearInstances();
        EconomyFixture::TearDown();
    }
    // Level 2 matches the interval and the skip price set in SetUp. The monster counts among the
    // manager's instances, which lowers the bonus chance, and it gets no controller here.
    MonsterInstancePtr monster() {
        MonsterInstancePtr made(new MonsterInstance(drake_));
        made->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        made->SetEvolutionLevel(2);
        game_->GetManagers().GetMonsterManager()->AddInstance(made);
        return made;
    }
    int32_t heldEvents() const {
        int32_t count = 0;
        for (int32_t kind : events_.kinds)
            count += kind == MonsterEvent::AI_HELD;
        return count;
    }

    testsupport::MonsterEventLog events_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    std::deque<int> draws_;
    MonsterInstancePtr monster_;
    boost::intrusive_ptr<StubController> controller_;
};

TEST_F(AIControllerTest, TheNextNeedComesAfterTheIntervalAndTheControllerWaitsForIt) {
    EXPECT_FLOAT_EQ(60.0f, controller_->GetCountdown());
    controller_->Update(59.0f);
    EXPECT_TRUE(controller_->made.empty());
    controller_->Update(1.0f);
    ASSERT_EQ((std::vector<std::string>{"need"}), controller_->made);
    // The controller itself and the need it has just added.
    EXPECT_EQ(2u, monster_->GetBehaviours().size());
    EXPECT_FLOAT_EQ(60.0f, controller_->GetCountdown()) << "restarted from the interval";
    EXPECT_EQ(1, heldEvents());
    controller_->Update(100.0f);
    EXPECT_FLOAT_EQ(60.0f, controller_->GetCountdown()) << "nothing counts down while the need runs";
    EXPECT_FALSE(controller_->IsIdle());
    controller_->GetCurrent()->Abort();
    EXPECT_TRUE(controller_->IsIdle());
    // One update both drops the aborted need and counts its second, 60 to 59.
    controller_->Update(1.0f);
    EXPECT_EQ(nullptr, controller_->GetCurrent());
    EXPECT_FLOAT_EQ(59.0f, controller_->GetCountdown());
}

TEST_F(AIControllerTest, HeldTheCountdownsStandButTheLevelUpComesFirst) {
    controller_->SetHeld(true);
    controller_->Update(100.0f);
    EXPECT_FLOAT_EQ(60.0f, controller_->GetCountdown());
    EXPECT_TRUE(controller_->made.empty());
    drake_->SetStageExperience(2, 10);
    monster_->AddExperience(10);
    // Forgets the events raised so far, so the comparison below sees only those of the next
    // update.
    events_.kinds.clear();
    controller_->Update(1.0f);
    EXPECT_EQ((std::vector<std::string>{"level-up"}), controller_->made);
    EXPECT_EQ((std::vector<int32_t>{MonsterEvent::AI_HELD}), events_.kinds);
}

// A draw wins when it is not above the chance, so each pair of cases tests the chance itself and
// one more.
TEST_F(AIControllerTest, TheBonusChanceFallsWithTheRootOfTheMonsterCount) {
    struct Case {
        const char* what;
        int monsters;
        bool ownElement;
        int draw;
        bool bonus;
    };
    // 40 % alone; 40 / 2 with four monsters; (40 + 20) / 2 in a habitat of the monster's element.
    const Case cases[] = {
        {"one monster, draw 40", 1, false, 40, true},   {"one monster, draw 41", 1, false, 41, false},
        {"four monsters, draw 20", 4, false, 20, true}, {"four monsters, draw 21", 4, false, 21, false},
        {"own element, draw 30", 4, true, 30, true},    {"own element, draw 31", 4, true, 31, false},
    };
    auto hut = ItemTemplate::Create("hut");
    hut->AddHabitatElement(3);
    // The order of the cases matters: monsters are only added and the habitat is never taken away,
    // so counts must rise and the own-element cases come last.
    for (const Case& c : cases) {
        while (int(game_->GetManagers().GetMonsterManager()->instances.size()) < c.monsters)
            monster();
        if (c.ownElement) monster_->SetHabitat(new ItemInstance(hut));
        // The first draw is held against the chance; the second is the bonus countdown in seconds
        // and is used only if the first one wins.
        draws_ = {c.draw, 17};
        // A cleared countdown makes the next update give a need at once, even with no time passed,
        // and the bonus is decided along with it.
        controller_->ClearCountdown();
        controller_->Update(0.0f);
        EXPECT_EQ(c.bonus, controller_->IsBonusPending()) << c.what;
        if (c.bonus) {
            EXPECT_FLOAT_EQ(17.0f, controller_->GetBonusCountdown()) << c.what;
        }
        // Ends the need and lets the controller drop it, so the next case can be given a new one.
        // A bonus may still be pending here: the first case leaves one at 17 s, yet the second
        // expects none.
        controller_->GetCurrent()->Abort();
        controller_->Update(0.0f);
    }
}

TEST_F(AIControllerTest, NoBonusUnderTheLeastIntervalAndTheBonusComesBetweenTwoNeeds) {
    drake_->SetNeedInterval(2, 9.0f);
    // A draw of 0 would win at any chance here, so only the interval can rule the bonus out.
    draws_ = {0, 0};
    controller_->ClearCountdown();
    controller_->Update(0.0f);
    EXPECT_FALSE(controller_->IsBonusPending()) << "9 seconds is under the least interval";

    // Takes the least interval out of play, so that the half-second interval alone is what
    // prevents the bonus.
    setFloat(ConstantId::BonusNeedMinInterval, 0.0f);
    drake_->SetNeedInterval(2, 0.5f);
    controller_->GetCurrent()->Abort();
    controller_->Update(0.0f);
    draws_ = {0, 0};
    controller_->ClearCountdown();
    controller_->Update(0.0f);
    EXPECT_FALSE(controller_->IsBonusPending()) << "under a second there is no moment to draw";

    drake_->SetNeedInterval(2, 60.0f);
    controller_->GetCurrent()->Abort();
    controller_->Update(0.0f);
    draws_ = {0, 17};
    controller_->ClearCountdown();
    controller_->Update(0.0f);
    ASSERT_TRUE(controller_->IsBonusPending());
    // The need must end first, since nothing counts down while it runs. Then 17 - 16 leaves one
    // second, and the bonus comes after 17 of the 60 seconds to the next need.
    controller_->GetCurrent()->Abort();
    controller_->Update(16.0f);
    EXPECT_EQ(3u, controller_->made.size()) << "the bonus is due in one more second";
    controller_->Update(1.0f);
    EXPECT_EQ("bonus", controller_->made.back());
    EXPECT_FALSE(controller_->IsBonusPending());
}

TEST_F(AIControllerTest, TheSkipPriceIsTheShareOfTheIntervalLeft) {
    struct Case {
        float interval;
        float waited;
        int32_t cost;
    };
    // 30 of 60 s at 10: 5 (30.9 s left count as 30); 2 of 50 s: 0.4, at least 1; no interval: 1, not 0 / 0.
    for (const Case& c :
         {Case{60.0f, 30.0f, 5}, Case{60.0f, 29.1f, 5}, Case{50.0f, 48.0f, 1}, Case{0.0f, 0.0f, 1}}) {
        // Set before the controller is attached, as the attach copies the interval into the
        // countdown.
        drake_->SetNeedInterval(2, c.interval);
        const MonsterInstancePtr waiting = monster();
        const boost::intrusive_ptr<StubController> controller(new StubController());
        waiting->AddBehaviour(controller);
        // Skipped for the zero interval: with the countdown already at zero an update would make a
        // need, and the check below expects none.
        if (c.waited > 0.0f) controller->Update(c.waited);
        EXPECT_TRUE(controller->made.empty());
        EXPECT_EQ(c.cost, waiting->GetSkipCost()) << c.interval << " " << c.waited;
    }
    controller_->Update(10.0f);
    drake_->SetNeedInterval(2, 0.0f);
    EXPECT_EQ(1, monster_->GetSkipCost()) << "50 s left of a level without an interval";
    drake_->SetNeedInterval(2, 60.0f);
    controller_->ClearCountdown();
    controller_->Update(0.0f);
    // The countdown already stands at 60 of 60 again, which as a share would cost the full 10; the
    // running need has to bring it down to 1.
    EXPECT_EQ(1, monster_->GetSkipCost()) << "a need running: nothing left to skip";
    const MonsterInstancePtr without = monster();
    EXPECT_EQ(0, without->GetSkipCost()) << "no controller";
}

TEST_F(AIControllerTest, ASavedRunningNeedLoadsAsOneObjectOfTheControllerAndTheList) {
    controller_->Update(5.0f);
    controller_->ClearCountdown();
    controller_->Update(0.0f); // a need given, the countdown back at 60
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream2);
    monster_->Save(archive);
    SaveArchive reading(false);
    testsupport::ReadBack(archive, 2, SaveArchive::Stream2, reading);
    // A fresh attach would now start at 30, so a countdown of 60 after loading can only come from
    // the archive.
    drake_->SetNeedInterval(2, 30.0f); // what the attach starts from
    const MonsterInstancePtr loaded = monster();
    loaded->Load(reading);
    ASSERT_FALSE(reading.HasReadError());
    loaded->Initialize();
    // The controller and one need. A second copy of the need would make three.
    ASSERT_EQ(2u, loaded->GetBehaviours().size());
    auto* restored = dynamic_cast<StubController*>(loaded->FindBehaviour(BT_AI_CONTROLLER).get());
    ASSERT_NE(nullptr, restored);
    // Compares addresses, not contents: with two copies, ending the need in the list would leave
    // the controller waiting for the other.
    EXPECT_EQ(loaded->FindBehaviour(BT_NEED).get(), restored->GetCurrent().get()) << "one object";
    EXPECT_FLOAT_EQ(60.0f, restored->GetCountdown()) << "the saved countdown, after the attach";
}

} // namespace
