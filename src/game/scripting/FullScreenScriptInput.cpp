/*
 * Sends the script an event when a touch ends and returns 1 for every record.
 */
#include "game/scripting/FullScreenScriptInput.h"

#include "game/scripting/ScriptStateMachine.h"
#include "twf/event/CoreEvent.h"

int32_t FullScreenScriptInput::OnInput(twf::CoreEvent* record) {
    if (record->type == twf::IET_TOUCHPAD_ENDED) machine_.SendEvent(category_, "FullScreenInput");
    return 1;
}
