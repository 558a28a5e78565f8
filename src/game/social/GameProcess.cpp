/*
 * Steps a process through its states, running at most one of the three hooks per Update.
 */
#include "game/social/GameProcess.h"

void GameProcess::Update(float seconds) {
    switch (state) {
    case NOT_STARTED:
        OnStart();
        state = RUNNING;
        break;
    case RUNNING:
        OnUpdate(seconds);
        break;
    case END_REQUESTED:
        OnEnd();
        state = FINISHED;
        break;
    default:
        break;
    }
}
