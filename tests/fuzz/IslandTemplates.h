#pragma once

#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterTemplate.h"

#include <memory>

namespace fuzzsupport {

// The templates the island records of the seeds name: one monster and a habitat.
inline void addIslandTemplates(ManagerRegistry& registry) {
    auto drake = std::make_shared<MonsterTemplate>("drake");
    drake->SetName("drake01");
    registry.GetMonsterManager()->templates.emplace("drake01", drake);
    auto hut = ItemTemplate::Create("hut");
    hut->SetName("hut01");
    hut->SetCategory(IC_HABITAT);
    registry.GetItemManager()->templates.emplace("hut01", hut);
}

} // namespace fuzzsupport
