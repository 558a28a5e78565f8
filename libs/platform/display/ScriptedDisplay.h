#pragma once

#include "platform/display/Display.h"

#include <functional>
#include <map>

namespace platform {

// A display that tests drive: the screens, the APIs that refuse a context and the window-system news
// are scripted; drawing still happens for real, offscreen, through the display it wraps.
class ScriptedDisplay final : public Display {
public:
    explicit ScriptedDisplay(std::unique_ptr<Display> offscreen);

    // Screen 0 first. Changing the list does not itself notify anybody: queue the news too.
    std::vector<ScreenInfo> screens;
    bool refuseES2 = false;
    bool refuseES1 = false;
    std::map<int, int> currentModes;                 // screen -> mode set by the application
    std::map<int, std::pair<int, int>> shownWindows; // window -> pixel size while shown

    // Delivered, in order, by the next pumpEvents.
    void queue(std::function<void(DisplayListener&)> news) { pending_.push_back(std::move(news)); }

    int screenCount() const override { return static_cast<int>(screens.size()); }
    ScreenInfo screen(int index) const override;
    // The screen then reports the mode as its current one and as its bounds.
    void setCurrentMode(int screen, int mode) override;
    GlContext* createContext(GlApi api, GlContext* shareWith) override;
    void destroyContext(GlContext* context) override { offscreen_->destroyContext(context); }
    bool makeCurrent(GlContext* context) override { return offscreen_->makeCurrent(context); }
    GlContext* currentContext() const override { return offscreen_->currentContext(); }
    bool showWindow(int window, int pixelWidth, int pixelHeight) override;
    void hideWindow(int window) override;
    bool allocateDrawableStorage(int window, int& pixelWidth, int& pixelHeight) override;
    bool presentDrawable(int window) override { return offscreen_->presentDrawable(window); }
    void pumpEvents(DisplayListener& listener) override;
    bool readPixels(int width, int height, std::vector<uint8_t>& rgba) const override {
        return offscreen_->readPixels(width, height, rgba);
    }
    std::string describe() const override { return "scripted " + offscreen_->describe(); }

private:
    std::unique_ptr<Display> offscreen_;
    std::vector<std::function<void(DisplayListener&)>> pending_;
};

} // namespace platform
