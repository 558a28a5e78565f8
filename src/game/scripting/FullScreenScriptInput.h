#pragma once

#include "core/input/InputReceiver.h"

class ScriptStateMachine;

// While a script's full-screen dialog is up every touch ends here; a touch's end reaches the script
// as (category, "FullScreenInput").
class FullScreenScriptInput : public InputReceiver {
public:
    FullScreenScriptInput(ScriptStateMachine& machine, const char* category)
        : machine_(machine), category_(category) {}
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;

private:
    ScriptStateMachine& machine_;
    const char* category_;
};
