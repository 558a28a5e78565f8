/*
 * Turns the records a database loader delivers into game data. SetReaders only installs callbacks;
 * the writing happens when the loader calls them, one kind of record per callback. The callbacks
 * keep references to the registry, the element table and the unlock lists, so these must outlive
 * the loader's use of the readers. The Targets struct itself may go once SetReaders returns.
 */
#include "game/data/DatabaseTables.h"

#include "core/memory/GameNew.h"
#include "engine/pack/DataBinLoader.h"
#include "game/data/ElementTable.h"
#include "game/data/LevelUnlockLists.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/monsters/MonsterTemplate.h"

#include <algorithm>
#include <memory>

namespace databasetables {
namespace {

// The template of content that is not installed.
constexpr char kPlaceholderName[] = "PLACE_HOLDER_DLC";
// The database's adult forms are the template's forms 1 to 3; its evolution XP starts at level 1.
constexpr int32_t kFirstAdultForm = 1;
constexpr int32_t kFirstEvolutionXpLevel = 1;
// Written to each form a record covers, whatever resistance the template held before.
constexpr float kDatabaseResistance = 1.0f;

// Finds the monster by id, or registers a placeholder for it. The result is never a template of
// another type: an entry that fails the cast is treated like a missing one and replaced in the
// map.
std::shared_ptr<MonsterTemplate> FindOrAddMonster(MonsterManager& monsters, const std::string& id) {
    const auto found = monsters.templates.find(id);
    if (found != monsters.templates.end())
        if (auto monster = std::dynamic_pointer_cast<MonsterTemplate>(found->second)) return monster;
    std::shared_ptr<MonsterTemplate> placeholder = MonsterTemplate::Create(kPlaceholderName);
    // The placeholder is created under the shared placeholder name, so it needs the id as its own
    // name to be told apart from the others.
    placeholder->SetName(id);
    placeholder->SetEnabled(false);
    // Stored under the id, so a later record with the same id finds this placeholder instead of
    // making another.
    monsters.templates[id] = placeholder;
    return placeholder;
}

void AddPowerup(PowerupManager& powerups, const PowerupRecord& record) {
    // The definition is filled completely before the manager receives it.
    boost::intrusive_ptr<PowerupDefinition> definition(GAME_NEW PowerupDefinition(record.id));
    definition->HardCurrencyCost = record.hardCurrencyCost;
    definition->Type = record.type;
    definition->Counter = record.counter;
    definition->Stat = record.stat;
    definition->EffectMultiply = record.effectMultiply;
    definition->ReferenceStat = record.referenceStat;
    definition->EffectAdd = record.effectAdd;
    definition->text = record.fxName;
    definition->SoundEvent = record.soundEvent;
    definition->Cooldown = record.cooldown;
    definition->dbValue = record.storedValue;
    powerups.AddTemplate(definition);
}

void WriteElements(ElementTable& elements, const ElementTableRecord& record) {
    for (const ElementEntryRecord& entry : record) {
        // Indexing creates the element on first use. A multiplier's position in the record is the
        // other element's id: the third value, at index 2, applies against element 2. Elements the
        // record does not list keep what they had.
        ElementTable::Entry& target = elements[entry.id];
        target.name = entry.name;
        for (size_t other = 0; other < entry.multipliers.size(); ++other)
            target.multipliers[int32_t(other)] = entry.multipliers[other];
    }
}

} // namespace

// The three lists start at different numbers. The first AI value goes to level 0, while the first
// evolution XP value goes to level 1 and the first stage record to form 1. Three stage records
// therefore fill forms 1, 2 and 3, and the stats of form 0 stay as the template set them.
void ApplyMonsterValues(MonsterManager& monsters, const MonsterValuesRecord& record) {
    const std::shared_ptr<MonsterTemplate> monster = FindOrAddMonster(monsters, record.id);
    monster->SetElementType(record.element);
    monster->SetTrackingId(record.trackingId);
    for (size_t level = 0; level < record.aiValues.size(); ++level)
        monster->SetNeedInterval(int32_t(level), float(record.aiValues[level]));
    for (size_t i = 0; i < record.evolutionXp.size(); ++i)
        monster->SetStageExperience(kFirstEvolutionXpLevel + int32_t(i), int32_t(record.evolutionXp[i]));
    for (size_t form = 0; form < record.stages.size(); ++form) {
        const MonsterStageValues& values = record.stages[form];
        MonsterStats& stats = monster->GetMutableStats(kFirstAdultForm + int32_t(form));
        stats.attackRate = values.attackRate;
        stats.damageMin = values.damageMin;
        stats.damageMax = values.damageMax;
        stats.hp = values.health;
        stats.resistance = kDatabaseResistance;
    }
}

void SetReaders(DataBinLoader& loader, const Targets& targets) {
    DataBinLoader::TableReaders readers;
    ManagerRegistry& managers = targets.managers;
    // The manager is looked up when a record arrives, not when the reader is installed, so it must
    // exist by the time the loader reads monster values. The powerup reader works the same way.
    readers.monsterValues = [&managers](const MonsterValuesRecord& record) {
        ApplyMonsterValues(*managers.GetMonsterManager(), record);
    };
    readers.powerup = [&managers](const PowerupRecord& record) {
        AddPowerup(*managers.GetPowerupManager(), record);
    };
    ElementTable& elements = targets.elements;
    readers.elementTable = [&elements](const ElementTableRecord& record) { WriteElements(elements, record); };
    // The function is copied, so it keeps working after the Targets object is gone, as long as
    // whatever it captures lives.
    readers.playerLevels = targets.playerLevels;
    LevelUnlockLists& unlocks = targets.unlocks;
    readers.levelUnlock = [&unlocks](const LevelUnlockRecord& record) {
        // A negative minimum level counts as 0. Without the clamp, -1 would turn into 4294967295
        // in the unsigned conversion.
        unlocks.Add(record.list, {record.name, record.pack, uint32_t(std::max(record.minimumLevel, 0))});
    };
    loader.SetTableReaders(std::move(readers));
}

} // namespace databasetables
