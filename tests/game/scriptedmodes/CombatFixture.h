#pragma once

#include "support/game/ContractHud.h"
#include "support/game/GameFixture.h"

#include "core/services/GameServices.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorRegistry.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "support/RequirementRecorder.h"

#include "game/data/FxInstanceManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/ScriptFiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gametest {

// A node of the name at the position, under the parent when one is given.
inline boost::intrusive_ptr<lumora::scene::ISceneNode>
namedNode(const char* name, const lumora::core::vector3df& at, lumora::scene::ISceneNode* parent = nullptr) {
    boost::intrusive_ptr<lumora::scene::ISceneNode> node = new lumora::scene::CEmptySceneNode(0);
    node->setName(name);
    node->setPosition(at);
    if (parent) parent->addChild(node);
    node->updateAbsoluteTransformation();
    return node;
}

// The combat menu, the fight panels and the bottom bar's cards the battle drives.
inline std::vector<testsupport::ContractClip> fightHudClips() {
    std::vector<testsupport::ContractClip> clips =
        gameHudClipsWith({contractMethods("combatMenu", {"updateMonsterHealth", "updateOpponentHealth",
                                                         "updateMonsterMaxHealth", "updateOpponentMaxHealth",
                                                         "expandAction", "collapseAction"}),
                          contractMethods("bottomBar", {"onShowMonster", "onShowOpponent", "onHideMonster",
                                                        "loadMonsterList", "updateMonstersTime"})});
    for (int32_t slot = 0; slot < CombatStateMachine::kHudPositions; ++slot) {
        clips.push_back(contractMethods("opponentStats" + std::to_string(slot), {"onHide"}));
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

// The combat mode as the battle's set-up sees it: the slot selection and markers it is told about, a
// node for every spot of every HUD position, and monsters of the fixture's templates it spawns into
// the Game's monster manager.
class StandInBattlefield : public CombatBattlefield {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    StandInBattlefield() {
        for (int32_t position = 0; position < CombatStateMachine::kHudPositions; ++position)
            for (Spot spot : {Spot::PlayerSpawn, Spot::PlayerFight, Spot::EnemySpawn, Spot::EnemyFight})
                spots[{spot, position}] = new lumora::scene::CEmptySceneNode(0);
        camera = new lumora::scene::CEmptySceneNode(0);
    }
    // The spot of a position stands at the point.
    void PlaceSpot(Spot spot, int32_t position, const lumora::core::vector3df& at) {
        spots[{spot, position}]->setPosition(at);
        spots[{spot, position}]->updateAbsoluteTransformation();
    }

    int32_t GetSelectedSlot() const override { return selected; }
    bool IsSlotFilled(int32_t slot) const override { return filled.count(slot) != 0; }
    void SetSlotFilled(int32_t slot, bool isFilled) override {
        if (isFilled)
            filled.insert(slot);
        else
            filled.erase(slot);
    }
    void ShowSlotMarker(int32_t slot, const std::string& copyId) override {
        calls.push_back("show marker " + std::to_string(slot) + " " + copyId);
    }
    void HideSlotMarker(int32_t slot) override { calls.push_back("hide marker " + std::to_string(slot)); }
    void HideSlotMarkers() override { calls.push_back("hide markers"); }
    int32_t RefreshSlotMarkers(int32_t count) override {
        calls.push_back("refresh " + std::to_string(count));
        return 0;
    }
    bool IsPausePending() const override { return pausePending; }
    void ClearPendingPause() override {
        calls.push_back("clear pause");
        pausePending = false;
    }
    lumora::scene::ISceneNode* GetSpot(Spot spot, int32_t position) const override {
        const auto found = spots.find({spot, position});
        return found == spots.end() ? nullptr : found->second.get();
    }
    lumora::scene::ISceneNode* GetCombatCameraNode() const override { return camera.get(); }
    std::string SpawnMonster(const std::string& templateId, uint32_t level,
                             const lumora::core::matrix4& transform, float yaw, int32_t kind) override {
        const auto found = templates.find(templateId);
        if (found == templates.end()) return std::string();
        MonsterInstancePtr monster(new MonsterInstance(found->second));
        monster->SetName("spawned#" + std::to_string(++spawnCount));
        monster->SetEvolutionLevel(level);
        NodePtr node = new lumora::scene::CEmptySceneNode(0);
        monster->SetSceneNode(node);
        node->setPosition(transform.getTranslation());
        node->updateAbsoluteTransformation();
        field->addChild(node);
        GameServices::Get()->GetManagers().GetMonsterManager()->AddInstance(monster);
        spawns.push_back(templateId + " " + std::to_string(level) + " " + std::to_string(int32_t(yaw)) + " " +
                         std::to_string(kind));
        return monster->GetName();
    }
    void FlyCameraTo(lumora::scene::ISceneNode* node, const std::array<float, 3>& tuning) override {
        flights.push_back(node);
        flightTuning = tuning;
    }
    void SetCameraFlightEndCallback(std::function<void()> onArrived) override {
        flightEnd = std::move(onArrived);
    }

    int32_t selected = 0;
    bool pausePending = false;
    std::set<int32_t> filled;
    std::vector<std::string> calls;
    std::map<std::pair<Spot, int32_t>, NodePtr> spots;
    NodePtr camera;
    NodePtr field = new lumora::scene::CEmptySceneNode(0);
    std::map<std::string, std::shared_ptr<MonsterTemplate>> templates;
    std::vector<std::string> spawns;
    int32_t spawnCount = 0;
    std::vector<lumora::scene::ISceneNode*> flights;
    std::array<float, 3> flightTuning{};
    std::function<void()> flightEnd;
};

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
        files_.Put("fight.lua", kLoggingScript);
        combat_ = std::make_unique<CombatStateMachine>(game_->campaign);
    }
    void TearDown() override {
        combat_.reset();
        game_->GetManagers().ClearInstances();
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
    bool called(const std::string& line) {
        const std::vector<std::string> made = calls();
        return std::find(made.begin(), made.end(), line) != made.end();
    }
    // The bundle's enciphered script under its own name, for the machines to load.
    void useShippedScript(const std::string& name) {
        std::ifstream shipped(std::string(SAMPLE_SCRIPTS) + "/" + name, std::ios::binary);
        ASSERT_TRUE(shipped.good()) << name;
        files_.PutBytes("scripts/" + name, std::vector<uint8_t>(std::istreambuf_iterator<char>(shipped), {}));
    }
    // Plays the monster's clips on by the milliseconds; with moves, its node's animators run once after.
    static void animate(const MonsterInstancePtr& monster, float ms, bool moves = false) {
        const AnimationControllerPtr& controller = monster->GetAnimationPlayer()->GetController();
        controller->onAnimate(ms, controller->getTargetSet());
        if (!moves) return;
        lumora::scene::ISceneNode* node = monster->GetSceneNodeRef().get();
        for (const auto& animator : node->getAnimators())
            animator->animateNode(node, 0);
        // As at the end of the game mode's frame: a move that has arrived leaves the node.
        AnimatorRegistry::GetInstance().PurgeFinished();
    }
    CurrencyAccount& hardCurrency() { return game_->playerProfile->hardAccount; }

    ContractHud contractHud_; // outlives the Game's HUD
    std::unique_ptr<testsupport::RequirementRecorder> recorder_;
    testsupport::ScriptFiles files_;
    std::shared_ptr<MonsterTemplate> template_ = std::make_shared<MonsterTemplate>("drake");
    std::unique_ptr<CombatStateMachine> combat_;
};

} // namespace gametest
