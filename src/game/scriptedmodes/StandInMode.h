#pragma once

#include "game/modes/InteractionMode.h"

// A scripted mode whose script host is not part of this build: it keeps count of how often its
// state entered and left it, so that the state's switching can be followed.
class StandInMode : public InteractionMode {
public:
    void Enter() override { ++enterCount; }
    void Exit() override { ++exitCount; }

    int32_t enterCount = 0;
    int32_t exitCount = 0;
};
