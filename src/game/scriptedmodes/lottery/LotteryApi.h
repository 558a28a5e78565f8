#pragma once

class LotteryStateMachine;
class ScriptFunctionRegistry;

// The lottery script's functions, in their order, bound to the machine.
void RegisterLotteryApi(ScriptFunctionRegistry& functions, LotteryStateMachine* machine);
