#pragma once

class CombatStateMachine;
class ScriptFunctionRegistry;

// The combat script's functions of the fights and the battle's outcome, bound to the machine.
void RegisterOutcomeApi(ScriptFunctionRegistry& functions, CombatStateMachine* machine);
