#pragma once

#include <functional>

class AmbienceMixer;
class GestureManager;

// What the cameras reach outside the scene: the ambience fed with the zoom, the gesture manager whose
// top layer a plain touch end pops, and whether a menu covers the world. The game's own by default;
// any of them may be missing.
struct CameraServices {
    AmbienceMixer* ambience = nullptr;
    GestureManager* gestures = nullptr;
    std::function<bool()> isMenuOpen;

    // The running game's services; empty ones when no game runs.
    static CameraServices FromGame();
};
