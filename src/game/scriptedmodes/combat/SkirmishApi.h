#pragma once

class ScriptFunctionRegistry;
class SkirmishStateMachine;

// The fight script's functions, in their order, bound to the machine.
void RegisterSkirmishApi(ScriptFunctionRegistry& functions, SkirmishStateMachine* machine);
