// The powerup machine: its binding, its events and the copy's stats its script sets.
#include "CombatFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/FloatingTextContainer.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "sampledata/TableSource.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using gametest::CombatFixture;

// Binds the machine to the logging script, to HUD index 2 and to a copy with 50 hitpoints standing
// at x = 4. The expected numbers in the tests start from these values.
class PowerupMachineTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        files_.Put("powerup.lua", gametest::kLoggingScript);
        machine_.Init("powerup.lua");
        machine_.SetHudIndex(2);
        copy_ = makeMonster("copy", 50.0f, 4.0f);
        machine_.SetMonster(copy_);
    }
    // Gives the HUD's own list, which grows during a test, so the first entry belongs to the first
    // change.
    const std::vector<FloatingTextContainer::Entry>& floating() {
        return game_->GetHud()->GetFloatingTexts().GetEntries();
    }

    PowerupStateMachine machine_;
    MonsterInstancePtr copy_;
};

TEST_F(PowerupMachineTest, HitpointsAboveTheCurrentHealAndShowTheGainAboveTheCopy) {
    // From 50 to 80 the gain is 30, and that is the number shown, not the new total. The HUD gets
    // the total together with the machine's index.
    run(machine_, "API_SetMonsterStat(\"\", \"hitpoints\", 80)");
    EXPECT_FLOAT_EQ(copy_->GetHitpoints().Get(), 80.0f);
    ASSERT_EQ(floating().size(), 1u);
    EXPECT_EQ(floating()[0].kind, FloatingTextKind::Healing);
    EXPECT_EQ(floating()[0].value, 30);
    EXPECT_EQ(floating()[0].position, lumora::core::vector3df(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(called("combatMenu.updateMonsterHealth(2, 80)"));
}

// A value not a whole point above the current hitpoints never heals.
TEST_F(PowerupMachineTest, HitpointsAtOrBelowTheCurrentBecomeTheValue) {
    struct Case {
        float value;
        float expected;
    };
    // 40 lowers the hitpoints by 10, and 50 changes nothing. 50.5 and 49.5 are less than a whole
    // point away from 50, and both leave it at 50.
    const Case cases[] = {{40.0f, 40.0f}, {50.0f, 50.0f}, {50.5f, 50.0f}, {49.5f, 50.0f}};
    for (const Case& c : cases) {
        // Each case starts again from 50, since the one before may have lowered the value.
        copy_->GetHitpoints().base = 50.0f;
        run(machine_, "API_SetMonsterStat(\"\", \"hitpoints\", " + std::to_string(c.value) + ")");
        EXPECT_FLOAT_EQ(copy_->GetHitpoints().Get(), c.expected) << c.value;
    }
    // The first entry comes from the first case: 40 - 50 = -10. A loss is therefore shown as a
    // negative number.
    EXPECT_EQ(floating().front().value, -10);
}

TEST_F(PowerupMachineTest, TheBoostStatsSetTheirBaseAndOtherNamesNothing) {
    // Stat names are case-sensitive: "Hitpoints" with a capital matches none. The hitpoints stay
    // at 50, and neither a floating text nor a HUD update follows.
    run(machine_,
        "API_SetMonsterStat(\"\", \"attackPowerup\", 1.5) API_SetMonsterStat(\"\", \"criticalPowerup\", 2) "
        "API_SetMonsterStat(\"\", \"resistance\", 0.5) API_SetMonsterStat(\"\", \"Hitpoints\", 90)");
    EXPECT_FLOAT_EQ(copy_->GetAttackPowerup().base, 1.5f);
    EXPECT_FLOAT_EQ(copy_->GetCriticalPowerup().base, 2.0f);
    EXPECT_FLOAT_EQ(copy_->GetResistance().base, 0.5f);
    EXPECT_FLOAT_EQ(copy_->GetHitpoints().Get(), 50.0f);
    EXPECT_TRUE(floating().empty());
    EXPECT_FALSE(called("combatMenu.updateMonsterHealth(2, 50)"));
}

TEST_F(PowerupMachineTest, TheScriptSetsTheFlagsAndANewPowerupIsNotComplete) {
    // The machine is not ready by itself; the flag changes only when the script sets it.
    EXPECT_FALSE(machine_.IsReadyToStart());
    run(machine_, "API_SetReadyToStart(true) API_SetComplete()");
    EXPECT_TRUE(machine_.IsReadyToStart());
    EXPECT_TRUE(machine_.IsComplete());
    boost::intrusive_ptr<PowerupDefinition> heal = new PowerupDefinition("heal");
    // A new powerup starts a new use, so setting it takes back the completion that the script
    // reported for the last one. The machine receives a copy, which keeps the name.
    machine_.SetPowerup(PowerupDefinition::CreateCopy(*heal));
    EXPECT_FALSE(machine_.IsComplete());
    EXPECT_EQ(machine_.GetPowerupName(), "heal");
    run(machine_, "API_SetReadyToStart(false)");
    EXPECT_FALSE(machine_.IsReadyToStart());
}

TEST_F(PowerupMachineTest, TheUseAndTheCopysTurnsReachTheScript) {
    // Each of the three calls reaches the script as one event, in the order of the calls.
    machine_.Start();
    machine_.OnEndTurn();
    machine_.OnEndAttack();
    EXPECT_EQ(log(machine_), "Powerup|Start|;Combat|EndTurn|;Combat|EndAttack|;");
}

TEST_F(PowerupMachineTest, AnUnboundMachineAnswersNilAndChangesNothing) {
    // This machine has a script but neither a monster nor a powerup. The getters then answer nil,
    // setting a stat has no effect, and the name is empty instead of failing.
    PowerupStateMachine unbound;
    unbound.Init("powerup.lua");
    run(unbound, "m = API_GetMonster() p = API_GetPowerup() API_SetMonsterStat(\"\", \"hitpoints\", 80)");
    EXPECT_EQ(unbound.GetScript().ReadGlobal("m").kind, ScriptValueKind::Nil);
    EXPECT_EQ(unbound.GetScript().ReadGlobal("p").kind, ScriptValueKind::Nil);
    EXPECT_EQ(unbound.GetPowerupName(), "");
    EXPECT_TRUE(floating().empty());
    EXPECT_EQ(unbound.GetScript().logPrefix, "PSM");
}

// The bundle's powerup script: a heal adds its amount at once; an attack powerup raises the attack
// for as many attacks as it counts and a shield the resistance for as many turns, then each is put
// back. The machine is ready to start again once a powerup is over.
TEST_F(PowerupMachineTest, TheShippedPowerupScriptHealsAndBoostsForItsCount) {
    struct Case {
        const char* stat;
        const char* spentBy; // "EndAttack" or "EndTurn"; none for a heal
        float before;
        float after;
    };
    // The heal takes 0.25 of the referenced maximum and adds 0, which lifts 50 to 75. The two
    // boosts use a factor of 1 and add 0.5, which lifts 1 to 1.5.
    const Case cases[] = {{"hitpoints", nullptr, 50.0f, 75.0f},
                          {"attackPowerup", "EndAttack", 1.0f, 1.5f},
                          {"resistance", "EndTurn", 1.0f, 1.5f}};
    // Done before any machine is created, because each one loads the script in its Init.
    useShippedScript("powerup.lua");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        // A machine of its own for each case, so no flag or count is carried over from the powerup
        // before.
        PowerupStateMachine machine;
        machine.Init("scripts/powerup.lua");
        EXPECT_FALSE(machine.IsReadyToStart()) << "its init touches nothing";
        const MonsterInstancePtr copy = makeMonster("boosted", 50.0f);
        copy->GetAttackPowerup().base = 1.0f;
        copy->GetResistance().base = 1.0f;
        boost::intrusive_ptr<PowerupDefinition> powerup = new PowerupDefinition(c.stat);
        powerup->Stat = c.stat;
        powerup->ReferenceStat = "maxHitpoints";
        powerup->EffectMultiply = c.spentBy ? 1.0f : 0.25f;
        powerup->EffectAdd = c.spentBy ? 0.5f : 0.0f;
        powerup->Counter = 2;
        machine.SetMonster(copy);
        machine.SetPowerup(powerup);
        // The order matters: the script becomes ready in an update, once the monster and the
        // powerup are set, and only then may the powerup be started.
        machine.Update(0.1f);
        ASSERT_TRUE(machine.IsReadyToStart());
        machine.Start();
        const std::string stat = c.stat;
        // Reads the stat anew at each call, so the same check serves before and after the boost is
        // spent.
        const auto value = [&] {
            if (stat == "hitpoints") return copy->GetHitpoints().Get();
            return stat == "resistance" ? copy->GetResistance().Get() : copy->GetAttackPowerup().Get();
        };
        EXPECT_FLOAT_EQ(value(), c.after);
        // With a counter of 2 the first event leaves the boost at 1.5 and the second puts 1 back
        // and completes the powerup. A heal has nothing to count down and is complete right after
        // the start.
        if (c.spentBy) {
            EXPECT_FALSE(machine.IsComplete());
            machine.SendEvent("Combat", c.spentBy);
            EXPECT_FLOAT_EQ(value(), c.after) << "one of two spent";
            machine.SendEvent("Combat", c.spentBy);
            EXPECT_FLOAT_EQ(value(), c.before);
        }
        EXPECT_TRUE(machine.IsComplete());
        // Ready again although nothing was set anew, so the machine can take the next powerup.
        EXPECT_TRUE(machine.IsReadyToStart());
    }
}

// The sample database's powerups (the readable tables of the sample data) with the bundle's script:
// each names stats a fighter has, and its use raises the stat it names with no script error.
TEST_F(PowerupMachineTest, TheSamplePowerupsRaiseTheStatsTheyNameWithoutAScriptError) {
    sampledata::TableSource tables;
    std::string error;
    ASSERT_TRUE(sampledata::ReadTableSource(std::string(SAMPLE_DATA_SOURCES) + "/tables.tsv", tables, error))
        << error;
    // With an empty table the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(tables.powerups.empty());
    useShippedScript("powerup.lua");
    for (const PowerupRecord& record : tables.powerups) {
        SCOPED_TRACE(record.id);
        const MonsterInstancePtr copy = makeMonster("fighter", kMaxHitpoints / 2); // room for a heal
        // The names a record may use, each with a pointer into the copy. The pointers are valid
        // only as long as the copy, which is therefore declared first.
        const std::map<std::string, const MonsterInstance::FloatStat*> stats = {
            {"hitpoints", &copy->GetHitpoints()},
            {"maxHitpoints", &copy->GetMaxHitpoints()},
            {"attackPowerup", &copy->GetAttackPowerup()},
            {"resistance", &copy->GetResistance()}};
        EXPECT_EQ(stats.count(record.referenceStat), 1u) << record.referenceStat << " is no fighter's stat";
        const auto raised = stats.find(record.stat);
        // Ends the test where the check above only reports, because the iterator is dereferenced
        // next.
        ASSERT_NE(raised, stats.end()) << record.stat << " is no fighter's stat";
        // Read before the machine exists, so the later comparison covers everything the script
        // does.
        const float before = raised->second->Get();
        boost::intrusive_ptr<PowerupDefinition> powerup = new PowerupDefinition(record.id);
        powerup->Stat = record.stat;
        powerup->ReferenceStat = record.referenceStat;
        powerup->EffectMultiply = record.effectMultiply;
        powerup->EffectAdd = record.effectAdd;
        powerup->Counter = record.counter;
        PowerupStateMachine machine;
        // Starts capturing before Init, so that errors raised while the script loads are caught as
        // well as those from its use.
        testsupport::LogCapture log;
        machine.Init("scripts/powerup.lua");
        machine.SetMonster(copy);
        machine.SetPowerup(powerup);
        machine.Update(0.1f);
        machine.Start();
        // Only the direction is checked, since the amounts belong to the data and may change with
        // it; the exact sums are covered by the test above.
        EXPECT_GT(raised->second->Get(), before);
        // A script error shows up as a log line and does not stop the test, so the lines have to
        // be searched for it.
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_EQ(line.text.find("[Script] Error"), std::string::npos) << line.text;
    }
}

} // namespace
