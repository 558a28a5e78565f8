#pragma once

#include "core/input/InputReceiver.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/MovieCursor.h"
#include "engine/ui/UiMovie.h"
#include "lumora/core/IReferenceCounted.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <memory>
#include <string>

// The menu stack and the loading screen. The stack lives in the root menu movie (constant 229), whose
// ActionScript loads the menu movies and keeps the open ones; every stack operation is one of its
// methods. Without the Flash player there is no movie: the stack answers as an empty one, and the
// manager stands in for the "Loading" movie's one job, ending the wait for the player.
class MenuManager : public virtual lumora::IReferenceCounted,
                    public twf::EventReceiver,
                    public InputReceiver {
public:
    using NativeRegistration = void (*)();

    // Registers the natives after the movie is loaded and before its first frame.
    explicit MenuManager(NativeRegistration registerNatives = nullptr);
    ~MenuManager() override;
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // True when the movie says the menu movie is loaded and shown.
    bool RootLoadSwf(const std::string& name);
    void RootUnLoadSwf(const std::string& name);
    void RootLoadRemainingSwfs();
    // The clip is enabled first, whether the movie keeps it or not.
    void PushMenu(const std::string& path);
    void PopMenu(const std::string& path);
    void PopTopMenu();
    int32_t GetNumMenusInStack() const;
    // -1 when the menu is not on the stack, and for any answer that is no number.
    int32_t GetMenuIndexInStack(const std::string& path) const;
    bool IsMenuVisible(const std::string& path) const;
    void Resize(int32_t width, int32_t height);
    void RefreshTopBarOfMenu(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level);

    virtual void Update(int32_t elapsedMs);
    virtual void Render() { movie_.Render(); }
    // A cursor event for the root movie.
    virtual void SendCursorEvent(int32_t x, int32_t y, bool buttonDown);
    const MovieCursor& GetCursor() const { return cursor_; }
    plume::FlashFX* GetMovie() const { return movie_.Get(); }

    bool onEvent(twf::CoreEvent& event) override;
    float GetInputPriority() const override { return kInputPriority; }
    int32_t OnInput(twf::CoreEvent* record) override;
    static constexpr float kInputPriority = -2.0f;

    InputReceiver* GetInputReceiver() { return this; }
    twf::EventReceiver* GetEventReceiver() { return this; }
    FloatingTextContainer& GetFloatingTexts() { return *floatingTexts_; }

private:
    std::unique_ptr<FloatingTextContainer> floatingTexts_;
    bool loadingScreenWaiting_ = false;
    MovieCursor cursor_;
    UiMovie movie_;
};
