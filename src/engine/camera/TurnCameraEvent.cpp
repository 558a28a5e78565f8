#include "engine/camera/TurnCameraEvent.h"

#include "core/events/EventDispatcher.h"

#include "plume/FunctionCall.h"

namespace {

void Dispatch(bool turning, bool option) {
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
