/*
 * Checks the two ways a powerup definition is passed on: ExportToScript leaves a table on the Lua
 * stack, which the test script receives as its argument, and CreateCopy makes instances that share
 * the definition's values but have their own id and cooldown.
 */
#include "game/monsters/PowerupDefinition.h"
#include "support/game/LuaState.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

namespace {

// No two numbers are equal and no two texts are, so a value exported under the wrong key changes
// the result.
PowerupDefinition makeDefinition() {
    PowerupDefinition definition("powerup_heal");
    definition.dbValue = 7;
    definition.Stat = "hp";
    definition.ReferenceStat = "maxHp";
    definition.EffectMultiply = 0.5f;
    definition.EffectAdd = 10.0f;
    definition.Type = 2;
    definition.Counter = 3;
    definition.HardCurrencyCost = 4;
    definition.text = "database text";
    definition.SoundEvent = "EVT_HEAL";
    definition.Cooldown = 12.5f;
    return definition;
}

TEST(PowerupDefinitionTest, LuaReadsTheTenKeysBack) {
    gametest::LuaState lua;
    makeDefinition().ExportToScript(lua.state);
    // The count of keys comes first, so an extra key fails the test as well. CooldownRemaining was
    // never set and reads 0, and the last three fields must not be exported.
    const std::string read = lua.run(R"(
        local p = ...
        local keys = 0
        for _ in pairs(p) do keys = keys + 1 end
        return table.concat({keys, p.EffectMultiply, p.EffectAdd, p.Stat, p.ReferenceStat, p.Type, p.Counter,
                             p.HardCurrencyCost, p.SoundEvent, p.Cooldown, p.CooldownRemaining,
                             type(p.id), type(p.text), type(p.dbValue)}, ","))");
    EXPECT_EQ("10,0.5,10,hp,maxHp,2,3,4,EVT_HEAL,12.5,0,nil,nil,nil", read);
    EXPECT_EQ(0, lua_gettop(lua.state));
}

TEST(PowerupDefinitionTest, InstancesHaveFreshIdsTheSourceAndOwnCooldowns) {
    const PowerupDefinition definition = makeDefinition();
    const boost::intrusive_ptr<PowerupDefinition> first = PowerupDefinition::CreateCopy(definition);
    const boost::intrusive_ptr<PowerupDefinition> second = PowerupDefinition::CreateCopy(definition);
    EXPECT_NE(first->GetId(), second->GetId());
    EXPECT_NE("powerup_heal", first->GetId());
    EXPECT_EQ("", definition.GetSourceId());
    EXPECT_EQ("powerup_heal", first->GetSourceId());
    EXPECT_EQ("powerup_heal", second->GetSourceId());
    // Changed after both copies exist, so a cooldown shared between them would show in the second.
    first->CooldownRemaining = 5.0f;
    EXPECT_EQ(0.0f, second->CooldownRemaining);
    EXPECT_EQ(7, second->dbValue);
    EXPECT_EQ("database text", second->text);
    EXPECT_EQ("EVT_HEAL", second->SoundEvent);
    EXPECT_EQ(12.5f, second->Cooldown);
}

} // namespace
