#pragma once

#include "core/input/InputReceiver.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/MovieCursor.h"
#include "lumora/core/IReferenceCounted.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <string>

// The menu stack and the loading screen. The stack itself lives in the root menu movie; without a
// Flash player there is no movie, so every stack call answers as for a movie that is not there. Until
// then the manager stands in for the "Loading" movie's one job: ending the wait for the player.
class MenuManager : public virtual lumora::IReferenceCounted,
                    public twf::EventReceiver,
                    public InputReceiver {
public:
    MenuManager();
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    bool RootLoadSwf(const std::string& name);
    void RootUnLoadSwf(const std::string& name);
    void RootLoadRemainingSwfs() {}
    void PushMenu(const std::string&) {}
    void PopMenu(const std::string&) {}
    void PopTopMenu() {}
    int32_t GetNumMenusInStack() const { return 0; }
    int32_t GetMenuIndexInStack(const std::string&) const { return -1; }

    virtual void Update(int32_t elapsedMs);
    virtual void Render() {}
    // A cursor event for the root movie.
    virtual void SendCursorEvent(int32_t x, int32_t y, bool buttonDown) { cursor_ = {x, y, buttonDown}; }
    const MovieCursor& GetCursor() const { return cursor_; }

    bool onEvent(twf::CoreEvent&) override { return false; }
    float GetInputPriority() const override { return -2.0f; }
    int32_t OnInput(twf::CoreEvent*) override { return 0; }

    InputReceiver* GetInputReceiver() { return this; }
    twf::EventReceiver* GetEventReceiver() { return this; }
    FloatingTextContainer& GetFloatingTexts() { return floatingTexts_; }

private:
    FloatingTextContainer floatingTexts_;
    bool loadingScreenWaiting_ = false;
    MovieCursor cursor_;
};
