#pragma once

#include <functional>
#include <vector>

class DataBinLoader;
class ElementTable;
class LevelUnlockLists;
class ManagerRegistry;
struct MonsterManager;
struct MonsterValuesRecord;
struct PlayerLevelRecord;

// The game database's monster values, powerups, element table, player levels and level-unlock
// entries, written into the objects that keep them.
namespace databasetables {

// The player levels go to whoever keeps them (the player profile, above this folder).
struct Targets {
    ManagerRegistry& managers;
    std::function<void(const std::vector<PlayerLevelRecord>&)> playerLevels;
    ElementTable& elements;
    LevelUnlockLists& unlocks;
};

void SetReaders(DataBinLoader& loader, const Targets& targets);
// The values replace what the template's info.xml gave; an id without a template gets a disabled
// placeholder of that id.
void ApplyMonsterValues(MonsterManager& monsters, const MonsterValuesRecord& record);

} // namespace databasetables
