#pragma once

#include "game/scriptedmodes/StandInMode.h"

#include <vector>

// The scripted combat as an interaction mode of the home island.
class CombatMode : public StandInMode {
public:
    int32_t GetId() const override { return 4; }
    bool IsCombatInProgress() const { return combatInProgress_; }
    void SetCombatInProgress(bool running) { combatInProgress_ = running; }
    // The fight's script is not run here: the argument is kept.
    void StartFight(int32_t argument) { startedFights.push_back(argument); }

    // The tutorial's fight: marked, and resumed by the tutorial's steps.
    void StartTutorialCombat() { tutorialCombat = true; }
    void ResumeTutorial() { ++tutorialResumes; }

    bool tutorialCombat = false;
    int32_t tutorialResumes = 0;
    bool pendingPause = false;    // a pause asked for while no combat ran
    bool interfaceHidden = false; // the combat's interface is hidden
    bool paused = false;          // the pause overlay is up
    std::vector<int32_t> startedFights;

private:
    bool combatInProgress_ = false;
};
