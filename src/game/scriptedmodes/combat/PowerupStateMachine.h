#pragma once

#include "game/scripting/ScriptStateMachine.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class MonsterInstance;
class PowerupDefinition;

// One powerup of one fight slot: its script hears of the use and of the copy's turns and attacks and
// sets the copy's stats to the values it decides.
class PowerupStateMachine : public ScriptStateMachine {
public:
    using MonsterRef = boost::intrusive_ptr<MonsterInstance>;
    using PowerupRef = boost::intrusive_ptr<PowerupDefinition>;

    PowerupStateMachine();
    ~PowerupStateMachine() override;

    void SetHudIndex(int32_t hudIndex) { this->hudIndex = hudIndex; }
    int32_t GetHudIndex() const { return hudIndex; }
    void SetMonster(const MonsterRef& monster);
    const MonsterRef& GetMonster() const { return monster; }
    // A new powerup is not complete yet.
    void SetPowerup(const PowerupRef& powerup);
    const PowerupRef& GetPowerup() const { return powerup; }
    // The id of the bound powerup's definition, which the shop item shares; empty without one.
    std::string GetPowerupName() const;
    bool IsReadyToStart() const { return readyToStart; }
    void SetReadyToStart(bool ready) { readyToStart = ready; }
    bool IsComplete() const { return complete; }
    void SetComplete() { complete = true; }

    void Start();
    void OnEndTurn();
    void OnEndAttack();

protected:
    void RegisterApi() override;

private:
    MonsterRef monster;
    PowerupRef powerup;
    int32_t hudIndex = 0;
    bool complete = false;
    bool readyToStart = false;
};
