#pragma once

#include "ContractHud.h"
#include "GameFixture.h"

#include "game/economy/PlayerProfile.h"
#include "support/RequirementRecorder.h"

#include "game/data/FxInstanceManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/ScriptFiles.h"

#include <memory>
#include <string>

namespace gametest {

// The combat menu and fight panels the fight machines drive.
inline std::vector<testsupport::ContractClip> fightHudClips() {
    std::vector<testsupport::ContractClip> clips = gameHudClips();
    clips.push_back(contractMethods("combatMenu",
                                    {"updateMonsterHealth", "updateOpponentHealth", "updateMonsterMaxHealth",
                                     "updateOpponentMaxHealth", "expandAction", "collapseAction"}));
    for (int32_t slot = 0; slot < CombatStateMachine::kHudPositions; ++slot) {
        clips.push_back(testsupport::contractClip("monster" + std::to_string(slot)));
        clips.push_back(testsupport::contractField("monster" + std::to_string(slot) + ".revive.label"));
        clips.push_back(testsupport::contractClip("opponent" + std::to_string(slot)));
    }
    return clips;
}

// The script every fight machine of these tests runs: it writes each event it gets into "log" as
// "category|name|value;" and leaves the rest to the test's calls.
constexpr char kLoggingScript[] = "log = \"\"\n"
                                  "function init() end\n"
                                  "function update(dt) end\n"
                                  "function save() end\n"
                                  "function restore() end\n"
                                  "function runPending() loadstring(pending)() end\n"
                                  "function event(c, n, v) log = log .. c .. \"|\" .. n .. \"|\" .. "
                                  "tostring(v) .. \";\" end\n";

// A Game with the fight HUD and a profile, a combat machine, and monsters made on nodes of their own.
class CombatFixture : public GameFixture {
protected:
    static constexpr float kMaxHitpoints = 100.0f;

    void SetUp() override {
        GameFixture::SetUp();
        game_->hud = contractHud_.Make(fightHudClips());
        delete game_->playerProfile;
        game_->playerProfile = new PlayerProfile();
        recorder_ = std::make_unique<testsupport::RequirementRecorder>(game_->getEventManager());
        FxInstanceManager::Destroy();
        FxInstanceManager::Create();
        files_.Put("fight.lua", kLoggingScript);
        combat_ = std::make_unique<CombatStateMachine>();
    }
    void TearDown() override {
        combat_.reset();
        game_->GetManagers().ClearInstances();
        FxInstanceManager::Destroy();
        recorder_.reset();
        GameFixture::TearDown();
    }

    // A monster named by its id, with the hitpoints, standing at x on a node of its own.
    MonsterInstancePtr makeMonster(const std::string& id, float hitpoints, float x = 0.0f) {
        MonsterInstancePtr monster(new MonsterInstance(template_));
        monster->SetName(id);
        MonsterInstance::FloatStat& stat = monster->GetHitpoints();
        stat.minimum = 0.0f;
        stat.maximum = kMaxHitpoints;
        stat.base = hitpoints;
        monster->GetMaxHitpoints().base = kMaxHitpoints;
        monster->GetMaxHitpoints().maximum = kMaxHitpoints;
        boost::intrusive_ptr<lumora::scene::ISceneNode> node = new lumora::scene::CEmptySceneNode(0);
        monster->SetSceneNode(node); // takes the monster's transform
        node->setPosition(lumora::core::vector3df(x, 0.0f, 0.0f));
        node->updateAbsoluteTransformation();
        return monster;
    }
    // A fight machine on the logging script, prepared for the position and pairing the two.
    std::shared_ptr<SkirmishStateMachine> makeFight(int32_t hudIndex, const MonsterInstancePtr& enemy,
                                                    const MonsterInstancePtr& copy) {
        auto fight = std::make_shared<SkirmishStateMachine>(combat_.get());
        fight->Init("fight.lua");
        fight->Prepare(hudIndex);
        fight->SetMonsters(enemy, copy);
        return fight;
    }
    static std::string log(ScriptStateMachine& machine) {
        return machine.GetScript().ReadGlobal("log").AsText();
    }
    // Runs a line of Lua in the machine's script.
    static void run(ScriptStateMachine& machine, const std::string& line) {
        machine.GetScript().WriteGlobal("pending", text(line));
        machine.GetScript().Call("runPending");
    }
    static ScriptValue text(const std::string& value) {
        ScriptValue result;
        result.SetString(value.c_str());
        return result;
    }
    std::vector<std::string> calls() { return ContractHud::Calls(*game_->GetHud()); }
    CurrencyAccount& hardCurrency() { return game_->playerProfile->hardAccount; }

    ContractHud contractHud_; // outlives the Game's HUD
    std::unique_ptr<testsupport::RequirementRecorder> recorder_;
    testsupport::ScriptFiles files_;
    std::shared_ptr<MonsterTemplate> template_ = std::make_shared<MonsterTemplate>("drake");
    std::unique_ptr<CombatStateMachine> combat_;
};

} // namespace gametest
