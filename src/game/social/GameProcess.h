#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

// A short-lived process that the Game runs instead of its own update while it is installed.
class GameProcess {
public:
    enum State : int32_t { NOT_STARTED = 0, RUNNING = 1, END_REQUESTED = 2, FINISHED = 3 };

    virtual ~GameProcess() = default;

    virtual void OnStart() = 0;
    virtual void OnEnd() = 0;
    virtual void OnUpdate(float seconds) = 0;
    virtual void RequestEnd() { state = END_REQUESTED; }
    virtual void Update(float seconds);
    virtual bool IsFinished() const { return state == FINISHED; }
    virtual bool OnEvent(twf::CoreEvent& event) = 0;

    int32_t state = NOT_STARTED;
};
