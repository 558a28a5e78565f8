/*
 * Answers questions about screens from a list that tests edit, and passes contexts, windows and
 * drawing on to the wrapped display.
 */
#include "platform/display/ScriptedDisplay.h"

namespace platform {

ScriptedDisplay::ScriptedDisplay(std::unique_ptr<Display> offscreen) : offscreen_(std::move(offscreen)) {
    // The list starts with a copy of the wrapped display's main screen, so that display must not
    // be null.
    screens.push_back(offscreen_->screen(0));
}

ScreenInfo ScriptedDisplay::screen(int index) const {
    if (index < 0 || index >= static_cast<int>(screens.size())) return ScreenInfo{};
    return screens[static_cast<size_t>(index)];
}

void ScriptedDisplay::setCurrentMode(int screen, int mode) {
    // Recorded before the range check, so a test also sees a request for a screen that is not
    // there.
    currentModes[screen] = mode;
    if (screen < 0 || screen >= static_cast<int>(screens.size())) return;
    applyMode(screens[static_cast<size_t>(screen)], mode);
}

GlContext* ScriptedDisplay::createContext(GlApi api, GlContext* shareWith) {
    if ((api == GlApi::ES2 && refuseES2) || (api == GlApi::ES1 && refuseES1)) return nullptr;
    return offscreen_->createContext(api, shareWith);
}

bool ScriptedDisplay::showWindow(int window, int pixelWidth, int pixelHeight) {
    shownWindows[window] = {pixelWidth, pixelHeight};
    return offscreen_->showWindow(window, pixelWidth, pixelHeight);
}

void ScriptedDisplay::hideWindow(int window) {
    shownWindows.erase(window);
    offscreen_->hideWindow(window);
}

bool ScriptedDisplay::allocateDrawableStorage(int window, int& pixelWidth, int& pixelHeight) {
    return offscreen_->allocateDrawableStorage(window, pixelWidth, pixelHeight);
}

void ScriptedDisplay::pumpEvents(DisplayListener& listener) {
    std::vector<std::function<void(DisplayListener&)>> news;
    // Emptying the queue first means that news queued by a running item waits for the next pump
    // and cannot disturb this loop.
    news.swap(pending_);
    for (auto& item : news)
        item(listener);
}

} // namespace platform
