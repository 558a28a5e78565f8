/*
 * Runs the application from launch to exit and turns window events into delegate calls.
 * applicationMain installs an event pump that feeds the display's events to a LifeCycle, whose two
 * flags, active and background, decide which calls are due. Touches, pinches and keys go on to the
 * registered receiver, and typed text goes to the text field functions. endApplication stops the
 * run loop, after which applicationMain winds the delegate down and returns the status.
 */
#include "platform/app/ApplicationMain.h"

#include "platform/app/RunLoop.h"
#include "platform/display/Display.h"
#include "platform/ui/TextField.h"

namespace platform {
namespace {

class LifeCycle;

// Neither this nor the observer is owned: each must outlive its registration or be reset to null,
// which drops its events.
TouchReceiver* touchReceiver = nullptr;
ScreenObserver* screenObserver = nullptr;
ApplicationDelegate* runningDelegate = nullptr;
LifeCycle* runningLifeCycle = nullptr; // on the main thread
ApplicationState currentState = ApplicationState::Inactive;

// Turns window news into the delegate's life-cycle calls, never repeating a state it is already in.
class LifeCycle final : public DisplayListener {
public:
    explicit LifeCycle(ApplicationDelegate& delegate) : delegate_(delegate) {}

    void launch() {
        active_ = true;
        // Set before the delegate is called, here and in the other transitions, so
        // applicationState() already gives the new state inside the callback.
        currentState = ApplicationState::Active;
        delegate_.didBecomeActive();
    }

    void onTouch(TouchPhase phase, const void* touch, float x, float y) override {
        // The cast keeps the number, so both phase enums must number their phases alike.
        if (touchReceiver) touchReceiver->onTouch(static_cast<TouchReceiver::Phase>(phase), touch, x, y);
    }
    void onPinch(float scale, float velocity) override {
        if (touchReceiver) touchReceiver->onPinch(scale, velocity);
    }
    void onTextInput(const std::string& utf8) override { typeText(utf8); }
    // While the on-screen keyboard is up the keys type into its field and nothing else.
    void onKey(bool pressed, int key) override {
        if (touchReceiver && !isKeyboardShown()) touchReceiver->onKey(pressed, key);
    }
    void onEditingKey(EditingKey key) override {
        if (key == EditingKey::Backspace) deleteBackward();
        if (key == EditingKey::Return) pressReturn();
    }
    void onFocusGained() override {
        // Focus can return without a restore event; this makes willEnterForeground still come
        // before didBecomeActive.
        if (background_) onRestored();
        if (!active_) {
            active_ = true;
            currentState = ApplicationState::Active;
            delegate_.didBecomeActive();
        }
    }
    void onFocusLost() override {
        if (active_) {
            active_ = false;
            currentState = ApplicationState::Inactive;
            delegate_.willResignActive();
        }
    }
    void onMinimized() override {
        // Resigns first, so an active application passes through Inactive on its way to
        // Background.
        onFocusLost();
        if (!background_) {
            background_ = true;
            currentState = ApplicationState::Background;
            delegate_.didEnterBackground();
        }
    }
    void onRestored() override {
        if (background_) {
            background_ = false;
            // Only Inactive for now: didBecomeActive waits for the focus to arrive.
            currentState = ApplicationState::Inactive;
            delegate_.willEnterForeground();
        }
    }
    void onCloseRequested() override { endApplication(0); }
    void onScreenConnected(int screen) override {
        if (screenObserver) screenObserver->onScreenConnected(screen);
    }
    void onScreenDisconnected(int screen) override {
        if (screenObserver) screenObserver->onScreenDisconnected(screen);
    }

    void terminate() {
        // Brings a still active application down through willResignActive and didEnterBackground
        // before willTerminate; steps already taken are not repeated.
        onMinimized();
        delegate_.willTerminate();
    }

private:
    ApplicationDelegate& delegate_;
    bool active_ = false;
    bool background_ = false;
};

} // namespace

void setTouchReceiver(TouchReceiver* receiver) {
    touchReceiver = receiver;
}

void setScreenObserver(ScreenObserver* observer) {
    screenObserver = observer;
}

int applicationMain(ApplicationDelegate& delegate) {
    RunLoop& loop = RunLoop::main();
    // A refused launch returns 1 with no pump installed and no life-cycle call made.
    if (!delegate.didFinishLaunching()) return 1;
    runningDelegate = &delegate;
    LifeCycle lifeCycle(delegate);
    runningLifeCycle = &lifeCycle;
    loop.setEventPump([&lifeCycle] { display().pumpEvents(lifeCycle); });
    lifeCycle.launch();
    const int status = loop.run();
    lifeCycle.terminate();
    // The pump refers to the local lifeCycle, so it must go before this function returns.
    loop.setEventPump(nullptr);
    runningLifeCycle = nullptr;
    runningDelegate = nullptr;
    return status;
}

ApplicationState applicationState() {
    return currentState;
}

// Changes only the reported state: the delegate is not told, and the next life-cycle transition
// overwrites it.
void setApplicationState(ApplicationState newState) {
    currentState = newState;
}

void endApplication(int exitStatus) {
    RunLoop::main().stop(exitStatus);
}

void postFocusChange(bool gained) {
    RunLoop::main().performOnMainThread([gained] {
        // Checked when the block runs, not when it is posted, since the application may have ended
        // in between.
        if (!runningLifeCycle) return;
        if (gained)
            runningLifeCycle->onFocusGained();
        else
            runningLifeCycle->onFocusLost();
    });
}

} // namespace platform
