#pragma once

// What the gesture manager needs of the rest of the application, as small interfaces the frame
// timer and the game implement (and tests drive).

// The gesture clock: seconds of game time between the frame timer's start and its last update. It
// stands still within a frame and while the game is paused.
class GestureClock {
public:
    virtual ~GestureClock() = default;
    virtual float GetGestureSeconds() const = 0;
};

// Whether touches are held back: true while a HUD exists and does not accept input. Other input
// records (the pinch) still pass.
class TouchInputGate {
public:
    virtual ~TouchInputGate() = default;
    virtual bool BlocksTouches() const = 0;
};
