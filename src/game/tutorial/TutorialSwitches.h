#pragma once

// The home island's interface switches that the tutorial turns off and on and that no mode keeps yet:
// the modes read them. The Game holds them for the whole run.
struct TutorialSwitches {
    bool cameraControl = true;
    bool levelUpShare = true;
    bool needTimersPaused = false;
};
