/*
 * Keeps one test application in file-wide state: the factory makes it, applies the stored settings
 * change and hands it to the shell, and tests reach the same object through the accessor. The
 * change is read only while the factory runs, so it has to be set before launch. Events are sorted
 * by type into the lists that tests inspect, with the touches behind a mutex.
 */
#include "support/RecordingShellApp.h"

#include "twf/input/InputEvents.h"

namespace testsupport {
namespace {

RecordingShellApp* made = nullptr;
std::function<void(twf::CreationSettings&)> settingsAdjustment;

bool isTouch(uint16_t type) {
    // Relies on the touch types being numbered in one unbroken run.
    return type >= twf::IET_TOUCHPAD_BEGAN && type <= twf::IET_TOUCHPAD_CANCELLED;
}

} // namespace

bool RecordingShellApp::init(twf::CreationSettings& settings) {
    const bool initialized = twf::App::init(settings);
    // Runs even when the base initialization returned false; the result is passed on unchanged.
    if (afterInit) afterInit();
    return initialized;
}

bool RecordingShellApp::onEvent(twf::CoreEvent& event) {
    if (event.type == twf::AET_SYSTEM || event.type == twf::AET_ORIENTATION) {
        codes.push_back(static_cast<twf::CodeEvent&>(event).code);
        codeThreads.push_back(std::this_thread::get_id());
    }
    if (isTouch(event.type)) {
        const auto& touch = static_cast<twf::TouchEvent&>(event);
        std::lock_guard<std::mutex> hold(touchLock_);
        touches_.push_back(TouchRecord{touch.type, touch.touchId, touch.x, touch.y});
    }
    if (event.type == twf::AET_DISPLAY) {
        auto& display = static_cast<twf::DisplayEvent&>(event);
        displayKinds.push_back(display.kind);
        if (display.kind == twf::DisplayEvent::CONNECTED) connectedMode = display.modes[0];
        // Only the offer hook can consume an event; everything else is reported as unhandled.
        if (display.kind == twf::DisplayEvent::OFFERED && onOffer) return onOffer(display);
    }
    return false;
}

void RecordingShellApp::update() {
    twf::App::update();
    // Counted before the hook, so the first onFrame already sees frames at 1.
    ++frames;
    if (onFrame) onFrame();
}

std::vector<TouchRecord> RecordingShellApp::touches() const {
    // The copy is made under the lock, so the caller can walk it while more touches arrive.
    std::lock_guard<std::mutex> hold(touchLock_);
    return touches_;
}

twf::App* makeRecordingShellApp(int, char**) {
    made = new RecordingShellApp();
    if (settingsAdjustment) settingsAdjustment(made->getCreationSettings());
    return made;
}

RecordingShellApp* recordingShellApp() {
    return made;
}

void adjustRecordingShellAppSettings(std::function<void(twf::CreationSettings&)> adjust) {
    settingsAdjustment = std::move(adjust);
}

void releaseRecordingShellApp() {
    delete made;
    made = nullptr;
    settingsAdjustment = nullptr;
}

} // namespace testsupport
