#pragma once

class CombatStateMachine;
class ScriptFunctionRegistry;

// The combat script's functions of the monsters' rest after a battle, bound to the machine.
void RegisterRecoveryApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine);
