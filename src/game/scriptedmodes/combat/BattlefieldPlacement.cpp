/*
 * Creates and releases battlefield instances in the battlefield manager, and fits the shared scene
 * to a battle by setting its light, world node and driver-wide shader parameters. Scene nodes are
 * looked up afresh on each call, by names taken from the constants table. Where a manager, node or
 * driver is missing, the call changes nothing or returns null or false.
 */
#include "game/scriptedmodes/combat/BattlefieldPlacement.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/battlefield/BattlefieldInstance.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"

namespace {

lumora::scene::ISceneNode* SceneRoot(GameServices& game) {
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    return scene ? scene->getRootSceneNode() : nullptr;
}

// An empty name in the constants table counts as no node and is not searched for.
boost::intrusive_ptr<lumora::scene::ISceneNode> WorldNodeOfEntry(GameServices& game, ConstantId entry) {
    lumora::scene::ISceneNode* root = SceneRoot(game);
    const std::string& name = ConstantsTable::GetInstance().Get(entry).GetString();
    return root && !name.empty() ? root->getSceneNodeFromName(name.c_str()) : nullptr;
}

// Shared by the three public overloads. The parameter's id is looked up by name on each call, so
// no id is kept that could belong to another driver.
template <class Value> void SetBattlefieldGlobal(GameServices& game, const char* name, const Value& value) {
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    lumora::video::IVideoDriver* driver = scene ? scene->getVideoDriver() : nullptr;
    if (!driver) return;
    lumora::video::CGlobalMaterialParameterManager& globals = driver->getGlobalMaterialParameters();
    globals.setParameter(globals.getParameterID(name), 0, value);
}

} // namespace

boost::intrusive_ptr<BattlefieldInstance> CreateBattlefieldInstance(GameServices& game,
                                                                    const std::string& templateId,
                                                                    const lumora::core::matrix4& transform) {
    const std::shared_ptr<TemplateManager> manager = game.GetManagers().GetBattlefieldManager();
    if (!manager) return nullptr;
    const auto found = manager->templates.find(templateId);
    // The manager stores templates by their base type; an unknown id and a template of another
    // type both end as null here.
    const auto battlefield = found == manager->templates.end()
                                 ? nullptr
                                 : std::dynamic_pointer_cast<BattlefieldTemplate>(found->second);
    if (!battlefield) return nullptr;
    boost::intrusive_ptr<BattlefieldInstance> instance(GAME_NEW BattlefieldInstance(
        battlefield, transform,
        BattlefieldServices::FromRegistry(game.GetManagers(), game.GetSceneLoader(), game.GetEffects())));
    // emplace does not replace an existing entry. If the name is taken, the manager keeps the
    // older instance and the new one lives only through the returned pointer; removing by that
    // name then lets go of the older one.
    manager->instances.emplace(instance->GetName(), instance);
    return instance;
}

// This drops only the manager's reference; the instance lives on while someone else holds one.
bool RemoveBattlefieldInstance(GameServices& game, const std::string& name) {
    const std::shared_ptr<TemplateManager> manager = game.GetManagers().GetBattlefieldManager();
    return manager && manager->instances.erase(name) != 0;
}

void PlaceWorldLight(GameServices& game, const BattlefieldTemplate& battlefield) {
    const auto node = WorldNodeOfEntry(game, ConstantId::WorldLightNodeName);
    // The node is found by name alone and may not be a light. The cast gives null for a wrong type
    // as well as for a missing node, so one check covers both.
    auto* light = dynamic_cast<lumora::scene::CLightSceneNode*>(node.get());
    if (!light) return;
    light->setPosition(battlefield.GetLightPosition());
    light->getLightData().AmbientColor = battlefield.GetAmbientColor();
    light->getLightData().DiffuseColor = battlefield.GetDiffuseColor();
}

void MoveWorldNodeTo(GameServices& game, const lumora::core::vector3df& point) {
    if (const auto node = WorldNodeOfEntry(game, ConstantId::BattlefieldWorldNodeName))
        node->setPosition(point);
}

// Plain overloads for each vector size keep the template and the driver's headers out of this
// file's header.
void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector2df& value) {
    SetBattlefieldGlobal(game, name, value);
}

void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector3df& value) {
    SetBattlefieldGlobal(game, name, value);
}

void SetGlobalParameter(GameServices& game, const char* name, const lumora::core::vector4df& value) {
    SetBattlefieldGlobal(game, name, value);
}
