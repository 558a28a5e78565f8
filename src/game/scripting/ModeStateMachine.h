#pragma once

#include "game/scripting/ScriptStateMachine.h"

// The base of the machines an interaction mode drives (campaign map, combat, lottery).
class ModeStateMachine : public ScriptStateMachine {
protected:
    void RegisterApi() override {}
    void OnUpdate(float) override {}
};
