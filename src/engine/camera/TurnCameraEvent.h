#pragma once

#include "core/events/GameEvent.h"

namespace plume {
struct FunctionCall;
}

// Posted by the HUD's movies: start turning the camera (with an option) or stop.
class TurnCameraEvent : public GameEventOf<TurnCameraEvent> {
public:
    TurnCameraEvent(bool turningValue, bool optionValue) : turning(turningValue), option(optionValue) {}

    bool turning;
    bool option;
};

// ActionScript natives: start turning with the first argument as the option (false when missing),
// or stop. Both dispatch at once and return nothing.
void NativeTurnCamera(const plume::FunctionCall& call);
void NativeStopTurnCamera(const plume::FunctionCall& call);
