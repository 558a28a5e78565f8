#pragma once

#include "game/modes/InteractionMode.h"

// A scripted mode whose script host is not part of this build: it keeps count of how often its
// state entered, updated and left it, so that the state's switching can be followed.
class StandInMode : public InteractionMode {
public:
    void Enter() override { ++enterCount; }
    void Exit() override { ++exitCount; }
    void Update(float) override { ++updateCount; }

    int32_t enterCount = 0;
    int32_t exitCount = 0;
    int32_t updateCount = 0;
};
