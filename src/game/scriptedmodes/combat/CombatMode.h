#pragma once

#include "game/modes/InteractionMode.h"

// The scripted combat as an interaction mode of the home island.
class CombatMode : public InteractionMode {
public:
    int32_t GetId() const override { return 4; }
    bool IsCombatInProgress() const { return combatInProgress_; }
    void SetCombatInProgress(bool running) { combatInProgress_ = running; }

    bool pendingPause = false;    // a pause asked for while no combat ran
    bool interfaceHidden = false; // the combat's interface is hidden

private:
    bool combatInProgress_ = false;
};
