#pragma once

#include "engine/pack/TableRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// The monster values, powerups, element tables, player levels, level-unlock entries and data strings
// of the sample game database.
struct TableSource {
    std::vector<MonsterValuesRecord> monsters;
    std::vector<PowerupRecord> powerups;
    std::vector<ElementTableRecord> elementTables;
    std::vector<PlayerLevelRecord> levels; // one record, in level order
    std::vector<LevelUnlockRecord> unlocks;
    std::vector<std::pair<std::string, std::string>> strings;
};

// Reads tab-separated "monster", "powerup", "element", "level", "unlock" and "string" lines ("#"
// starts a comment; tables.tsv tells the fields); every five element lines make one element table.
// False with a message.
bool ReadTableSource(const std::string& path, TableSource& source, std::string& error);
// Appends the records: monster values, powerups, element tables, the player levels (none without
// levels), level-unlock entries, data strings.
void AppendTableRecords(const TableSource& source, std::string& bytes);

} // namespace sampledata
