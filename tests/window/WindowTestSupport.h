#pragma once

#include "platform/apple/GameDelegate.h"
#include "platform/display/Display.h"
#include "support/AppFixture.h"
#include "support/PngPixels.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

// The interactive display, an SDL2 window on the virtual X server, for the life of a test; the
// application's environment (globals, bundle) as in the other tests.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The launch words after the program's name; the window has the shape of the device they name.
    virtual std::vector<std::string> LaunchWords() const { return {}; }

    testsupport::AppEnvironment environment_;
    std::unique_ptr<platform::Display> previous_;
};

// The whole game in the window: the game of type G that the test's factory puts into `made` is
// destroyed after the test, with the delegate.
template <class G> class GameWindowTest : public WindowTest {
public:
    static G*& made() {
        static G* game = nullptr;
        return game;
    }

protected:
    void TearDown() override {
        if (made()) made()->destroy();
        made() = nullptr;
        delegate_.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<GameDelegate> delegate_;
};

// The window system's number of the window with this title; 0 when there is none.
uint32_t windowIdTitled(const std::string& title);
uint32_t mainWindowId();
uint32_t secondWindowId();

// Input as the window system delivers it to a window, in window coordinates.
void pushButton(uint32_t windowId, bool down, int x, int y);
void pushMotion(uint32_t windowId, int x, int y);
void pushWindowEvent(uint32_t windowId, SDL_WindowEventID what);
void pushText(uint32_t windowId, const std::string& utf8);
void pushKey(uint32_t windowId, SDL_Keycode key);

// What the X server shows in the window, RGBA rows top first; false when it cannot be read.
bool shownPicture(uint32_t windowId, testsupport::PngPixels& picture);
// The red, green and blue the X server shows at the window's centre; empty when it cannot be read.
std::vector<int> shownCentreColour(uint32_t windowId);

} // namespace windowtest
