#pragma once

#include "game/social/GameProcess.h"

// Registers for remote notifications while the game waits: it starts in one frame, asks to end in
// the next and in the third tells the goals and tutorial (requirement 83) that it is done.
class PushRegistrationProcess : public GameProcess {
public:
    void OnStart() override;
    void OnEnd() override;
    void OnUpdate(float seconds) override { RequestEnd(); }
    bool OnEvent(twf::CoreEvent& event) override { return false; }
};
