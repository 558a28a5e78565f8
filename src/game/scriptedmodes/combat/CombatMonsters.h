#pragma once

#include <cstdint>
#include <string>

class MonsterInstance;
struct MonsterManager;

// What the battle's set-up and its outcome ask of the monsters they put on the field.
namespace combat {

// The game's monster manager; null without a game.
MonsterManager* GameMonsters();
// The element of the monster's template, 0 without one.
int32_t ElementOf(const MonsterInstance& monster);
// The id of the monster's template, empty without one.
const std::string& TemplateIdOf(const MonsterInstance& monster);
// The number of the monster's template in tracking records, 0 without one.
int32_t TemplateNumberOf(const MonsterInstance& monster);
// The monster's tag released, its node out of the scene and the monster out of the manager.
void TakeOffField(MonsterInstance& monster);

} // namespace combat
