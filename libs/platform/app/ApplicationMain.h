#pragma once

namespace platform {

// The life-cycle callbacks a desktop process gets, in the order a device would give them.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching() = 0;
    virtual void didBecomeActive() = 0;
    virtual void willResignActive() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    virtual void willTerminate() = 0;
    virtual void didReceiveMemoryWarning() = 0;
};

// Where the main view wants its touches and pinches, in view points, and the keyboard's keys (the
// character on the key, letters upper case).
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    enum class Phase { Began, Moved, Ended, Cancelled };
    virtual void onTouch(Phase phase, const void* touch, float x, float y) = 0;
    virtual void onPinch(float scale, float velocity) = 0;
    virtual void onKey(bool pressed, int key) = 0;
};
void setTouchReceiver(TouchReceiver* receiver);

// Who hears that an external display was connected or disconnected.
class ScreenObserver {
public:
    virtual ~ScreenObserver() = default;
    virtual void onScreenConnected(int screen) = 0;
    virtual void onScreenDisconnected(int screen) = 0;
};
void setScreenObserver(ScreenObserver* observer);

// Runs the application: launch, first activation, then the main run loop, pumping the display's
// events, until the application ends (the window closes, or endApplication). Window focus gives
// activation and resignation, minimising and restoring the background and foreground; closing
// resigns first, so the application pauses before it terminates. Answers the exit status.
int applicationMain(ApplicationDelegate& delegate);

// Where the running application stands: in front and taking input, in front but interrupted (or
// just opened from a notification), or in the background.
enum class ApplicationState { Active, Inactive, Background };
ApplicationState applicationState();
void setApplicationState(ApplicationState state); // the life cycle below keeps it; tests set it

// Ends the application after the current turn of the run loop with `exitStatus`.
void endApplication(int exitStatus);

// The window lost the focus (`gained` false) or got it back, as the window system says it: the running
// application hears it on the run loop's next turn through the same life cycle as a window's news.
// Safe from any thread; for runs without a window system (the shell's commands).
void postFocusChange(bool gained);

// The system is short of memory: the running application hears it on its next turn.
void postMemoryWarning();

} // namespace platform
