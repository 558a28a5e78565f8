#pragma once

#include "plume/ASValue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plume {
class FlashFX;
}
namespace twf {
struct CoreEvent;
}

// The screen size the menus are laid out for: the landscape screen.
void GetUiScreenSize(int32_t* width, int32_t* height);
// A touch of the screen in the landscape picture's pixels.
void ToLandscape(int32_t x, int32_t y, float* landscapeX, float* landscapeY);
// The height the movies are drawn at for a screen width: a 4:3 stage, one pixel taller.
int32_t GetUiStageHeight(int32_t width);

// The five arguments of a top bar's refresh: the three balances and the level as grouped texts, the
// experience percentage as a number.
struct TopBarArguments {
    TopBarArguments(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level);
    static constexpr int kCount = 5;
    plume::ASValue values[kCount];
};

// The values a top bar last showed. The balances are published every frame, and a refresh with the
// values it shows already would only cost the movie's time.
class TopBarValues {
public:
    // True when the values differ from the last ones or there are none; they become the last ones.
    bool Change(int32_t hard, int32_t friends, int32_t soft, int32_t xpPercent, int32_t level);
    // The next refresh goes through (the bar may show something else now).
    void Forget() { known_ = false; }

private:
    int32_t last_[TopBarArguments::kCount] = {};
    bool known_ = false;
};

// What both movies do with a framework event: the localization change stops at them (true); a window
// resize gives its new size.
bool IsUiLocalizationChange(const twf::CoreEvent& event);
bool ReadUiResize(const twf::CoreEvent& event, int32_t* width, int32_t* height);

// A clip's place on the screen.
struct ScreenArea {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool shown = false;
};

// Where the clip at the path of a movie lies on the landscape screen, in the cursor's pixels, and
// whether it and every clip it is in are shown; false without the clip or with nothing drawn in it.
bool FindOnScreen(plume::FlashFX* movie, const char* path, ScreenArea* area);

// One Flash movie of the interface, sized to the screen: its frame, its drawing and its touches on
// cursor 0. Without the player it has no movie and every operation does nothing.
class UiMovie {
public:
    UiMovie();
    ~UiMovie();
    UiMovie(const UiMovie&) = delete;
    UiMovie& operator=(const UiMovie&) = delete;

    // Loads the movie when the player runs.
    void Load(const std::string& path);
    plume::FlashFX* Get() const { return movie_.get(); }
    // A movie whose file was read: a failed load leaves a movie without a root.
    bool IsLoaded() const;
    // A loaded movie whose file held every frame its header declares: one cut short lacks what its
    // last frames place.
    bool IsWhole() const;
    void Update(int32_t milliseconds);
    void Render();
    // A touch record (pinch, began, moved, ended, cancelled); true when it landed on the movie.
    bool OnInput(const twf::CoreEvent& record);
    // Cursor 0's state, in screen pixels.
    void SetCursor(int32_t x, int32_t y, bool pressed);
    // The cursor leaves every character.
    void MoveCursorAway();
    // The result of an ActionScript method of the clip at the path (the root clip for an empty path);
    // undefined without the clip.
    plume::ASValue Call(const char* path, const char* method, const plume::ASValue* args = nullptr,
                        int count = 0) const;

private:
    std::unique_ptr<plume::FlashFX> movie_;
};
