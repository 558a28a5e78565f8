#pragma once

class CampaignStateMachine;
class ScriptFunctionRegistry;

// The campaign map script's functions, in their order, bound to the machine.
void RegisterCampaignApi(ScriptFunctionRegistry& functions, CampaignStateMachine* machine);
