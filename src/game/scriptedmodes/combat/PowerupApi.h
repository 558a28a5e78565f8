#pragma once

class PowerupStateMachine;
class ScriptFunctionRegistry;

// The powerup script's functions, in their order, bound to the machine.
void RegisterPowerupApi(ScriptFunctionRegistry& functions, PowerupStateMachine* machine);
