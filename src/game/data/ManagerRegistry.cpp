#include "game/data/ManagerRegistry.h"

#include "core/memory/GameNew.h"
#include "engine/templates/EntityTemplate.h"
#include "game/data/FxManager.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"

namespace {

std::shared_ptr<TemplateManager> makeManager(const char* name) {
    return std::shared_ptr<TemplateManager>(GAME_NEW TemplateManager(name));
}

} // namespace

ManagerRegistry::ManagerRegistry() {
    // All eight exist before any is stored, so no half-built registry is ever seen.
    std::shared_ptr<ItemManager> items(GAME_NEW ItemManager("ItemManager"));
    std::shared_ptr<MonsterManager> monsters(GAME_NEW MonsterManager("MonsterManager"));
    std::shared_ptr<FxManager> effects(GAME_NEW FxManager("FxManager"));
    std::shared_ptr<TemplateManager> needs = makeManager("NeedManager");
    std::shared_ptr<TemplateManager> decors = makeManager("StaticDecorManager");
    std::shared_ptr<TemplateManager> battlefields = makeManager("BattlefieldManager");
    std::shared_ptr<TemplateManager> projectiles = makeManager("ProjectileManager");
    std::shared_ptr<TemplateManager> powerups = makeManager("PowerupManager");
    itemManager_ = std::move(items);
    monsterManager_ = std::move(monsters);
    fxManager_ = std::move(effects);
    needManager_ = std::move(needs);
    staticDecorManager_ = std::move(decors);
    battlefieldManager_ = std::move(battlefields);
    projectileManager_ = std::move(projectiles);
    powerupManager_ = std::move(powerups);
}

ManagerRegistry::~ManagerRegistry() = default;
