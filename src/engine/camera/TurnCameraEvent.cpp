#include "engine/camera/TurnCameraEvent.h"

#include "core/events/EventDispatcher.h"

#include "plume/FunctionCall.h"
#include "twf/log/Log.h"

namespace {

// Nothing in the game turns the camera on the event: the line shows the HUD's control reached it.
void Dispatch(bool turning, bool option) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Camera turn event: %s, option %d\n",
              turning ? "turning" : "stopped", int(option));
    TurnCameraEvent event(turning, option);
    EventDispatcher::GetInstance().Dispatch(&event);
}

} // namespace

void NativeTurnCamera(const plume::FunctionCall& call) {
    Dispatch(true, call.arg(0).toBool());
}

void NativeStopTurnCamera(const plume::FunctionCall&) {
    Dispatch(false, false);
}
