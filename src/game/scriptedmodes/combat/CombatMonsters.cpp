#include "game/scriptedmodes/combat/CombatMonsters.h"

#include "core/services/GameServices.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

namespace combat {

MonsterManager* GameMonsters() {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetMonsterManager().get() : nullptr;
}

int32_t ElementOf(const MonsterInstance& monster) {
    return monster.GetTemplate() ? int32_t(monster.GetTemplate()->GetElementType()) : 0;
}

const std::string& TemplateIdOf(const MonsterInstance& monster) {
    static const std::string none;
    return monster.GetTemplate() ? monster.GetTemplate()->GetName() : none;
}

int32_t TemplateNumberOf(const MonsterInstance& monster) {
    return monster.GetTemplate() ? int32_t(monster.GetTemplate()->GetTrackingId()) : 0;
}

void TakeOffField(MonsterInstance& monster) {
    // The character updater keeps the monster to the end of the island's state: its tag over the field
    // goes with it now, or it would stay on the screen after the battle.
    monster.ReleaseWidget();
    if (monster.GetSceneNodeRef()) monster.GetSceneNodeRef()->remove();
    if (MonsterManager* monsters = GameMonsters()) monsters->RemoveInstance(monster.GetName());
}

} // namespace combat
