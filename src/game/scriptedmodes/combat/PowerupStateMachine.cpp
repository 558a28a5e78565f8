/*
 * Binds one monster and one powerup to a script and turns the fight's moments into script events:
 * the use goes out as a "Powerup" event, ends of turns and attacks as "Combat" events. The script
 * answers through the functions that RegisterApi binds to this machine, which set the flags its
 * owner reads.
 */
#include "game/scriptedmodes/combat/PowerupStateMachine.h"

#include "game/monsters/MonsterInstance.h"
#include "game/monsters/PowerupDefinition.h"
#include "game/scriptedmodes/combat/PowerupApi.h"

PowerupStateMachine::PowerupStateMachine() {
    script.logPrefix = "PSM";
}

// Out of line, so that the header needs neither the monster nor the powerup.
PowerupStateMachine::~PowerupStateMachine() = default;

void PowerupStateMachine::SetMonster(const MonsterRef& monster) {
    this->monster = monster;
}

void PowerupStateMachine::SetPowerup(const PowerupRef& powerup) {
    this->powerup = powerup;
    complete = false;
}

std::string PowerupStateMachine::GetPowerupName() const {
    if (!powerup) return std::string();
    return powerup->GetName();
}

void PowerupStateMachine::Start() {
    SendEvent("Powerup", "Start", std::string());
}

void PowerupStateMachine::OnEndTurn() {
    SendEvent("Combat", "EndTurn", std::string());
}

void PowerupStateMachine::OnEndAttack() {
    SendEvent("Combat", "EndAttack", std::string());
}

void PowerupStateMachine::RegisterApi() {
    RegisterPowerupApi(script.GetFunctions(), this);
}
