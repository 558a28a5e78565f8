/*
 * Copies a monster's state into a plain record for the panels, first what the instance knows
 * itself, then what its template gives for the current level.
 */
#include "game/monsters/MonsterFiguresOf.h"

#include "game/data/ShopItemName.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

MonsterFigures GetMonsterFigures(const MonsterInstance& monster) {
    MonsterFigures figures;
    figures.evolutionLevel = static_cast<int32_t>(monster.GetEvolutionLevel());
    figures.xpPercent = monster.GetEvolutionProgress();
    figures.customName = monster.GetCustomName();
    figures.remainingTime = monster.GetRemainingTime();
    const std::shared_ptr<MonsterTemplate> species = monster.GetTemplate();
    // The fields below keep the record's initial values when there is no template.
    if (!species) return figures;
    figures.speciesName = GetShopItemName(species->GetName());
    figures.element = static_cast<int32_t>(species->GetElementType());
    figures.icon = species->GetIcon(figures.evolutionLevel);
    // Template figures for the level, not the instance's current values: damage taken and
    // modifiers do not show here.
    const MonsterStats stats = species->GetStats(figures.evolutionLevel);
    figures.health = stats.hp;
    figures.minimumDamage = stats.damageMin;
    figures.maximumDamage = stats.damageMax;
    figures.attackRate = stats.GetAttackSpeed();
    figures.attackRatio = stats.GetAttackSpeedPercent();
    return figures;
}
