// The medic a fight calls for a beaten monster: where it stands, its clip's keys and end, the stretcher.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/LifeFixture.h"
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/scene/IEventsManager.h"

#include <gtest/gtest.h>

namespace {

using gametest::CombatFixture;
using gametest::namedNode;
using lumora::core::vector3df;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// The one clip runs from 0 to 400 ms. Tests set the time to 200 to stand mid-clip, or update by
// 800 to run past the end in one step.
constexpr float kCarryClipMs = 400.0f;

// Keeps the medic's timeline for the test to play.
class ClipOnlyAnimator : public lumora::scene::ISceneNodeAnimator {
public:
    // Does nothing, so the clip's time moves only when a test sets or updates the timeline itself.
    void animateNode(lumora::scene::ISceneNode*, uint32_t) override {}
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> createClone() override { return nullptr; }
};

class FightMedicTest : public CombatFixture {
protected:
    // Builds a fight at position 1 between two monsters with no hitpoints, the enemy at x = 6 and
    // the copy at x = -6. The medic starts without a parent, so a parent found later shows that
    // the fight put it into the scene.
    void SetUp() override {
        CombatFixture::SetUp();
        setText(ConstantId::PlayerMedicSpotFormat, "medic_player_%d");
        setText(ConstantId::EnemyMedicSpotFormat, "medic_enemy_%d");
        setText(ConstantId::MedicCarryNodeName, "stretcher");
        setText(ConstantId::ImpactNodeName, "chest");
        timeline_->setClipTable(&clipTable_);
        // A looping clip would have no end to report, and the tests wait for that end.
        timeline_->setLooping(false);
        timeline_->setCurrentClip(0);
        boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> animator = new ClipOnlyAnimator();
        // The fight finds the timeline through this animator on the medic's node, while timeline_
        // keeps the same object within the test's reach.
        animator->setTimelineController(timeline_);
        medic_->addAnimator(animator);
        enemy_ = makeMonster("enemy", 0.0f, 6.0f);
        copy_ = makeMonster("copy", 0.0f, -6.0f);
        // Only the copy gets the node named by ImpactNodeName; the enemy has none.
        namedNode("chest", vector3df(0.0f, 2.0f, 0.0f), copy_->GetSceneNodeRef().get());
        fight_ = std::make_shared<SkirmishStateMachine>(combat_.get());
        fight_->Init("fight.lua");
        fight_->Prepare(1, medic_, root_.get());
        fight_->SetMonsters(enemy_, copy_);
    }
    // The fight goes first, while the monsters, the medic and the combat machine it was given as a
    // raw pointer still exist.
    void TearDown() override {
        fight_.reset();
        enemy_.reset();
        copy_.reset();
        CombatFixture::TearDown();
    }
    static void setText(ConstantId id, const char* value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }
    // Plays an animation key by calling the callback the fight has put on the timeline, with the
    // user data registered beside it. Without a callback the assertion leaves only this helper,
    // and the calling test runs on with a failure recorded.
    void key(const char* text) {
        ASSERT_NE(timeline_->getEventsCallback(), nullptr);
        const lumora::scene::SAnimationEvent event{0.0f, text};
        timeline_->getEventsCallback()(event, timeline_->getEventsUserData());
    }

    // The order of these members matters: the table points at clips_ and the timeline at the
    // table, so each is built after what it points at and destroyed before it.
    const lumora::collada::SAnimationClip clips_[1] = {{"carry", 0, int32_t(kCarryClipMs)}};
    const lumora::collada::SAnimationClipTable clipTable_{1, clips_};
    boost::intrusive_ptr<lumora::collada::CTimelineController> timeline_ =
        new lumora::collada::CTimelineController();
    NodePtr root_ = new lumora::scene::CEmptySceneNode(0);
    NodePtr medic_ = namedNode("medic", vector3df());
    // A child of the medic, so whatever is hung on it travels with the medic.
    NodePtr stretcher_ = namedNode("stretcher", vector3df(0.0f, 1.0f, 0.0f), medic_.get());
    MonsterInstancePtr enemy_;
    MonsterInstancePtr copy_;
    std::shared_ptr<SkirmishStateMachine> fight_;
};

TEST_F(FightMedicTest, TheMedicStandsAtTheSpotOfTheMonstersSideOrElseAtTheMonster) {
    struct Case {
        const char* id;
        const char* spot; // the fight at position 1 looks for the spots numbered 2
        vector3df expected;
    };
    // The first two cases offer a spot with the number looked for, 2, one for each side. The last
    // two offer 1 and 3, so the medic is expected at the monster's own place, x = 6 or x = -6.
    const Case cases[] = {
        {"enemy", "medic_enemy_2", vector3df(3.0f, 0.0f, 1.0f)},
        {"copy", "medic_player_2", vector3df(-3.0f, 0.0f, 1.0f)},
        {"enemy", "medic_enemy_1", vector3df(6.0f, 0.0f, 0.0f)},
        {"copy", "medic_player_3", vector3df(-6.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        const NodePtr spot = namedNode(c.spot, c.expected, root_.get());
        // Hidden and at 200 ms of 400, the medic passes the checks below only if this call shows
        // it and rewinds its clip. Without this the later cases would pass on what the first one
        // left.
        medic_->setVisible(false);
        timeline_->setTime(kCarryClipMs / 2);
        run(*fight_, std::string("API_RemoveDeadMonster(\"") + c.id + "\")");
        EXPECT_EQ(medic_->getParent(), root_.get()) << c.spot;
        EXPECT_EQ(medic_->getPosition(), c.expected) << c.spot;
        EXPECT_TRUE(medic_->isEffectivelyVisible()) << c.spot;
        EXPECT_EQ(timeline_->getTime(), 0.0f) << "the clip starts over";
        // A spot left behind would still be found by a later case: medic_enemy_2 from the first
        // would answer for the third.
        spot->remove();
    }
    // Four calls, two for each monster: the count follows the calls, so the same monster removed
    // twice counts as 2.
    EXPECT_EQ(combat_->GetDefeated(false), 2);
    EXPECT_EQ(combat_->GetDefeated(true), 2);
}

TEST_F(FightMedicTest, ASpotPatternIsOnlyNumberedNeverReadAsAFormat) {
    // Only %d gives way to the number, so this pattern has to find a node named "%s%n_2". Read as
    // a printf format, %s would take an argument that isn't there and %n would write through one.
    setText(ConstantId::EnemyMedicSpotFormat, "%s%n_%d");
    namedNode("%s%n_2", vector3df(2.0f, 0.0f, 2.0f), root_.get());
    run(*fight_, "API_RemoveDeadMonster(\"enemy\")");
    EXPECT_EQ(medic_->getPosition(), vector3df(2.0f, 0.0f, 2.0f));
}

TEST_F(FightMedicTest, TheClipsKeysAndEndReachTheScriptAndTheMedicLeavesAtTheNextUpdate) {
    run(*fight_, "API_RemoveDeadMonster(\"enemy\")");
    key("wave");
    key("Sound:EVT_STEP"); // played at the medic, no event
    // 800 ms from the start passes the end at 400, which the script hears as Finished, after the
    // key played by hand.
    timeline_->update(kCarryClipMs * 2);
    EXPECT_EQ(log(*fight_), "AnimationEvent|wave|medic;AnimationEvent|Finished|medic;");
    EXPECT_EQ(timeline_->getEventsCallback(), nullptr) << "the callbacks go with the clip's end";
    EXPECT_EQ(medic_->getParent(), root_.get()) << "until the next update";
    // Zero seconds are enough: the medic leaves because an update comes, not because time passes.
    fight_->Update(0.0f);
    EXPECT_EQ(medic_->getParent(), nullptr);
}

TEST_F(FightMedicTest, TheStretcherCarriesTheMonsterAndTheMedicEffectShinesOnBothWhenOn) {
    // Off runs first and must leave the list of effects empty, so the 2 found in the second pass,
    // one for the medic and one for the monster, are that pass's own.
    for (int32_t enabled : {0, 1}) {
        ConstantsTable::GetInstance().GetMutable(ConstantId::MedicEffectEnabled)->SetInt(enabled);
        setText(ConstantId::MedicEffectFx, "glow");
        // Turned anew in each pass, since the first one leaves the monster with no rotation. On
        // the stretcher both position and rotation must be zeroed, or the monster would keep its
        // offset of -6 from the scene.
        copy_->GetSceneNodeRef()->setRotation(lumora::core::quaternion(0.0f, 1.0f, 0.0f, 0.0f));
        run(*fight_, "API_RemoveDeadMonster(\"copy\") API_AttachMonsterToMedic(\"copy\")");
        EXPECT_EQ(copy_->GetSceneNodeRef()->getParent(), stretcher_.get());
        EXPECT_EQ(copy_->GetSceneNodeRef()->getPosition(), vector3df());
        EXPECT_EQ(copy_->GetSceneNodeRef()->getRotation(), lumora::core::quaternion());
        const auto& spawned = game_->effects.GetSpawnedEffects();
        EXPECT_EQ(spawned.size(), size_t(2 * enabled));
        for (const auto& effect : spawned)
            EXPECT_EQ(effect.templateName, "glow");
    }
}

TEST_F(FightMedicTest, TheReleasedMachineTakesTheMedicOutOfTheSceneAndHearsNoMore) {
    run(*fight_, "API_RemoveDeadMonster(\"enemy\")");
    fight_.reset();
    EXPECT_EQ(medic_->getParent(), nullptr);
    EXPECT_EQ(timeline_->getEventsCallback(), nullptr);
    AnimationClipEndedEvent end(medic_.get(), "carry");
    EventDispatcher::GetInstance().Dispatch(&end); // no listener of a freed machine left (ASan)
}

// The bundle's fight script: an enemy knocked out by the copy's blow falls with its knock-out clip,
// the medic comes once the fall is over and lays it on the stretcher on reaching it, and the fight
// ends when the medic has carried it away, not at the blow.
TEST_F(FightMedicTest, TheShippedFightScriptEndsAFightWhenTheMedicHasCarriedTheBeatenMonsterAway) {
    constexpr float kAttackClipMs = 100.0f, kFallClipMs = 300.0f;
    constexpr float kMedicArrivesSeconds = 1.0f; // fight.lua
    useShippedScript("fight.lua");
    // 10 hitpoints against the blow of 25 set up below.
    const MonsterInstancePtr enemy = makeMonster("beaten", 10.0f, 6.0f);
    const MonsterInstancePtr copy = makeMonster("winner", kMaxHitpoints, -6.0f);
    for (const MonsterInstancePtr& monster : {enemy, copy}) {
        monster->SetAnimationPlayer(gametest::clipPlayer({{ANIM_ATTACK, int32_t(kAttackClipMs)},
                                                          {ANIM_KO, int32_t(kFallClipMs)}}));
        monster->GetResistance().base = 1.0f;
    }
    // Equal minimum and maximum leave no spread in the damage, so the outcome doesn't hang on a
    // random roll.
    copy->GetDamageMinimum().base = 10.0f; // a blow of 25: one is enough
    copy->GetDamageMaximum().base = 10.0f;
    // A parent of its own for the enemy: moving from field to stretcher_ marks the moment the
    // medic picks it up.
    const NodePtr field = namedNode("field", vector3df(), root_.get());
    field->addChild(enemy->GetSceneNodeRef());
    // A second fight, because fight_ was already initialised and given other monsters in SetUp.
    // Both share the medic and the root.
    const auto fight = std::make_shared<SkirmishStateMachine>(combat_.get());
    fight->Init("scripts/fight.lua");
    fight->Prepare(1, medic_, root_.get());
    fight->SetMonsters(enemy, copy);
    fight->StartDuel();
    // Post only queues the tap; the dispatch on the next line delivers it, and this must happen
    // before the attack's clip is played.
    engine::swf::FlashScriptCommandEvent("CriticalHit", "tap", 1).Post();
    game_->getEventManager().dispatchQueuedEvents();
    animate(copy, kAttackClipMs + 1.0f); // the blow lands as the attack's clip ends
    ASSERT_TRUE(enemy->IsDying());
    EXPECT_FALSE(fight->HasEnded()) << "the beaten enemy falls first";
    EXPECT_EQ(medic_->getParent(), nullptr) << "the medic waits for the fall";
    EXPECT_EQ(enemy->GetSceneNodeRef()->getParent(), field.get());

    // 301 ms, just past the fall's 300, so its end is reached.
    animate(enemy, kFallClipMs + 1.0f);
    EXPECT_EQ(medic_->getParent(), root_.get()) << "the medic comes once the fall is over";
    EXPECT_EQ(enemy->GetSceneNodeRef()->getParent(), field.get()) << "the medic has not reached it yet";
    // The script measures the medic's way in fight time: 1.1 seconds in one update passes the 1.0
    // it waits for.
    fight->Update(kMedicArrivesSeconds + 0.1f);
    EXPECT_EQ(enemy->GetSceneNodeRef()->getParent(), stretcher_.get());
    // Fight time alone doesn't end the fight. The medic's clip has not moved yet, as nothing has
    // played timeline_.
    EXPECT_FALSE(fight->HasEnded());

    timeline_->update(kCarryClipMs * 2); // the medic's clip ends: it has carried the enemy away
    EXPECT_TRUE(fight->HasEnded());
}

} // namespace
