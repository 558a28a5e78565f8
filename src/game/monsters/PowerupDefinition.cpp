/*
 * Makes the per-use copies of a powerup and hands its values to the battle script as a table.
 */
#include "game/monsters/PowerupDefinition.h"

#include "core/ids/Guid.h"
#include "core/memory/GameNew.h"

boost::intrusive_ptr<PowerupDefinition> PowerupDefinition::CreateCopy(const PowerupDefinition& definition) {
    Guid fresh;
    fresh.GenerateRandomGuid();
    // The copy starts with no references of its own (see IReferenceCounted).
    boost::intrusive_ptr<PowerupDefinition> copy(GAME_NEW PowerupDefinition(definition));
    copy->id_ = fresh.GetText();
    // Takes the id of whatever was passed in, so pass the database definition: copying an instance
    // would record the instance's random id, and GetName would return that.
    copy->sourceId_ = definition.id_;
    return copy;
}

// The ids, the text and dbValue stay out of the table, so the script cannot tell instances apart
// by id.
void PowerupDefinition::ExportToScript(lua_State* state) const {
    const int table = CreateTable(state);
    SetFloatField(state, table, "EffectMultiply", EffectMultiply);
    SetFloatField(state, table, "EffectAdd", EffectAdd);
    SetStringField(state, table, "Stat", Stat);
    SetStringField(state, table, "ReferenceStat", ReferenceStat);
    SetIntField(state, table, "Type", Type);
    SetIntField(state, table, "Counter", Counter);
    SetIntField(state, table, "HardCurrencyCost", HardCurrencyCost);
    SetStringField(state, table, "SoundEvent", SoundEvent);
    SetFloatField(state, table, "Cooldown", Cooldown);
    SetFloatField(state, table, "CooldownRemaining", CooldownRemaining);
}
