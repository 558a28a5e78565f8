#pragma once

class CombatStateMachine;
class ScriptFunctionRegistry;

// The combat script's functions, in their order, bound to the machine.
void RegisterCombatApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine);
