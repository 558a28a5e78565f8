#pragma once

#include "core/input/InputReceiver.h"
#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/MovieCursor.h"
#include "engine/ui/UiMovie.h"
#include "lumora/core/IReferenceCounted.h"
#include "twf/event/EventManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

    // True when the movie says the menu movie is loaded and shown. A loaded menu movie runs its first
    // frame as the menus next advance, whose hook reports it (OnMenuMovieLoaded): one the root said it
    // loaded that has not reported within kReportMs of the menus' time did not load, which is an error
    // line, and the HUD takes touches again (its menu never opens). A root that cannot show the loading
    // screen is an error line as well, and loading goes on without it.
    bool RootLoadSwf(const std::string& name);
    // Forgets a load of the menu movie that has not reported.
    void RootUnLoadSwf(const std::string& name);
    // True from the load of the menu movie until its hook reports or the load is forgotten.
    bool IsLoadPending(const std::string& name) const { return pendingLoads_.count(name) != 0; }
    // A menu movie's hook reports that it loaded: true for the movie of a load asked for and not yet
    // reported; any other report is stray and does nothing (false).
    bool OnMenuMovieLoaded(const std::string& name);
    static constexpr int32_t kReportMs = 1000;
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
    // Calls the movie only when a value differs from the last refresh's, or the stack or the movies
    // changed since.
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
    std::string rootMovie_; // the file of constant 229
    bool loadingScreenWaiting_ = false;
    // The menu movies asked for that have not reported, with the milliseconds left for their report
    // (none counted for a load the root refused).
    std::map<std::string, std::optional<int32_t>> pendingLoads_;
    MovieCursor cursor_;
    TopBarValues topBar_;
    UiMovie movie_;
};
