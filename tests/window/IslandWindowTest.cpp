// The shipped game in a window: the mouse, driven through the X server's test extension, drags the
// island across the screen and the wheel zooms it.
#include "WindowTestSupport.h"

#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "game/data/ModeId.h"
#include "game/modes/GameMode.h"
#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/apple/GameDelegate.h"
#include "support/TempDir.h"
#include "twf/shell/AppDelegate.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <set>
#include <thread>

namespace {

constexpr unsigned kLeftButton = 1;
constexpr unsigned kWheelUp = 4;
constexpr int kDragSteps = 8;
constexpr int kDragStepPixels = 10;
// Frames for the window system to deliver the input and the game to draw after it.
constexpr int kSettleFrames = 6;
constexpr int kMostLoadingFrames = 3000;
// Shares of the picture's pixels that change when nothing happens, and at least when the view moves.
constexpr double kStillShare = 0.001;
constexpr double kMovedShare = 0.01;
constexpr float kLeastPivotMove = 0.1f;
// The share of the picture the animated water changes between two moments, at most (a picture that
// lost its GL resources differs nearly everywhere).
constexpr double kWaterShare = 0.05;
constexpr unsigned kOtherWindowSide = 100;
// The landscape picture of the phone the game is made for; the width a user drags the window to.
constexpr int kPictureWidth = 960, kPictureHeight = 640;
constexpr int kNarrowerWidth = 480, kDraggedHeight = 400;
// The colour the frame is cleared to, which shows where nothing is drawn.
const std::vector<int> kClearColour = {4, 169, 243};

class IslandGame : public Game {
public:
    void update() override {
        Game::update();
        if (script) script(*this, ++frames);
    }
    std::function<void(IslandGame&, int)> script;
    int frames = 0;
};

std::function<void(IslandGame&, int)> gScript;
twf::App* makeIslandGame(int, char**) {
    IslandGame*& game = windowtest::GameWindowTest<IslandGame>::made();
    game = new IslandGame();
    game->script = gScript;
    return game;
}

// The X connection and window of the game's main window, and where its centre is on the screen.
struct XTarget {
    ::Display* display = nullptr;
    ::Window window = 0;
    int centreX = 0;
    int centreY = 0;
};

XTarget mainWindowTarget() {
    XTarget target;
    SDL_Window* window = SDL_GetWindowFromID(windowtest::mainWindowId());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return target;
    target.display = info.info.x11.display;
    target.window = info.info.x11.window;
    XWindowAttributes attributes;
    ::Window child = 0;
    if (!XGetWindowAttributes(target.display, info.info.x11.window, &attributes) ||
        !XTranslateCoordinates(target.display, info.info.x11.window, DefaultRootWindow(target.display),
                               attributes.width / 2, attributes.height / 2, &target.centreX, &target.centreY,
                               &child))
        target.display = nullptr;
    return target;
}

// The share of pixels that differ between two pictures of one size.
double changedShare(const testsupport::PngPixels& a, const testsupport::PngPixels& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 0.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
            ++changed;
    return double(changed) / double(a.rgba.size() / 4);
}

using IslandWindowTest = windowtest::GameWindowTest<IslandGame>;

TEST_F(IslandWindowTest, AMouseDragMovesTheIslandAndAWheelStepZoomsIt) {
    testsupport::PngPixels still, before, dragged, zoomed;
    lumora::core::vector3df pivotBefore, pivotAfter;
    float zoomBefore = 0.0f, zoomAfter = 0.0f;
    ZoomCamera::Bounds bounds{};
    int loadedAt = 0;
    bool finished = false;
    gScript = [&](IslandGame& game, int frame) {
        GameMode* mode = game.GetGameMode();
        if (!loadedAt) {
            const GestureManager* gestures = game.GetGestureManager();
            if (mode && mode->IsLoaded() && mode->GetCameraManager() && gestures &&
                gestures->IsInputEnabled())
                loadedAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        ZoomCamera* camera = mode->GetCameraManager()->GetZoomCamera();
        const XTarget x = mainWindowTarget();
        if (!x.display) return platform::endApplication(1);
        const int step = frame - loadedAt;
        if (step == kSettleFrames) {
            windowtest::shownPicture(windowtest::mainWindowId(), still);
            bounds = camera->GetBounds();
        }
        if (step == 2 * kSettleFrames) {
            windowtest::shownPicture(windowtest::mainWindowId(), before);
            pivotBefore = camera->GetTarget()->getPosition();
            XTestFakeMotionEvent(x.display, -1, x.centreX, x.centreY, CurrentTime);
            XTestFakeButtonEvent(x.display, kLeftButton, True, CurrentTime);
            for (int i = 1; i <= kDragSteps; ++i)
                XTestFakeMotionEvent(x.display, -1, x.centreX + i * kDragStepPixels, x.centreY, CurrentTime);
            XTestFakeButtonEvent(x.display, kLeftButton, False, CurrentTime);
            XFlush(x.display);
        }
        if (step == 3 * kSettleFrames) {
            windowtest::shownPicture(windowtest::mainWindowId(), dragged);
            pivotAfter = camera->GetTarget()->getPosition();
            zoomBefore = camera->GetZoom();
            XTestFakeButtonEvent(x.display, kWheelUp, True, CurrentTime);
            XTestFakeButtonEvent(x.display, kWheelUp, False, CurrentTime);
            XFlush(x.display);
        }
        if (step == 4 * kSettleFrames) {
            windowtest::shownPicture(windowtest::mainWindowId(), zoomed);
            zoomAfter = camera->GetZoom();
            finished = true;
            platform::endApplication(0);
        }
    };
    delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    // The island's nodes "bounds_min" (-16.5, 0, 15.5) and "bounds_max" (15.5, 0, -16.5) bound the pivot.
    EXPECT_FLOAT_EQ(bounds.minX, -16.5f);
    EXPECT_FLOAT_EQ(bounds.maxX, 15.5f);
    EXPECT_FLOAT_EQ(bounds.minZ, -16.5f);
    EXPECT_FLOAT_EQ(bounds.maxZ, 15.5f);
    // Left alone the picture stays as it is.
    EXPECT_LT(changedShare(still, before), kStillShare);
    // The drag moved the pivot, and so the island, across the picture.
    EXPECT_GT(pivotBefore.getDistanceFrom(pivotAfter), kLeastPivotMove);
    EXPECT_GT(changedShare(before, dragged), kMovedShare);
    // The wheel turned up brings the island closer.
    EXPECT_LT(zoomAfter, zoomBefore);
    EXPECT_GT(changedShare(dragged, zoomed), kMovedShare);
}

// The game goes inactive when another window takes the focus, and into the background when its window
// is minimised: each time it lets go of its GL resources, and the picture it shows once it is back is
// the one it showed before, but for the water, which has moved on.
TEST_F(IslandWindowTest, ThePictureComesBackAfterTheFocusGoesAwayAndAfterAMinimise) {
    testsupport::PngPixels before, afterFocus, afterMinimise;
    bool pausedWithoutFocus = false, pausedWhileMinimised = false, resumed = false;
    ::Window other = 0;
    int loadedAt = 0;
    bool finished = false;
    gScript = [&](IslandGame& game, int frame) {
        GameMode* mode = game.GetGameMode();
        if (!loadedAt) {
            if (mode && mode->IsLoaded()) loadedAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        const XTarget x = mainWindowTarget();
        if (!x.display) return platform::endApplication(1);
        const uint32_t main = windowtest::mainWindowId();
        const int step = frame - loadedAt;
        if (step == kSettleFrames) {
            windowtest::shownPicture(main, before);
            other = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, kOtherWindowSide,
                                        kOtherWindowSide, 0, 0, 0);
            XMapWindow(x.display, other);
            XSync(x.display, False);
        } else if (step == 2 * kSettleFrames) {
            XSetInputFocus(x.display, other, RevertToParent, CurrentTime);
            XSync(x.display, False);
        } else if (step == 3 * kSettleFrames) {
            pausedWithoutFocus = game.IsPaused();
            XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
            XSync(x.display, False);
        } else if (step == 4 * kSettleFrames) {
            windowtest::shownPicture(main, afterFocus);
            windowtest::pushWindowEvent(main, SDL_WINDOWEVENT_MINIMIZED);
        } else if (step == 5 * kSettleFrames) {
            pausedWhileMinimised = game.IsPaused();
            windowtest::pushWindowEvent(main, SDL_WINDOWEVENT_RESTORED);
            windowtest::pushWindowEvent(main, SDL_WINDOWEVENT_FOCUS_GAINED);
        } else if (step == 6 * kSettleFrames) {
            resumed = !game.IsPaused();
            windowtest::shownPicture(main, afterMinimise);
            XDestroyWindow(x.display, other);
            XSync(x.display, False);
            finished = true;
            platform::endApplication(0);
        }
    };
    delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(pausedWithoutFocus);
    EXPECT_TRUE(pausedWhileMinimised);
    EXPECT_TRUE(resumed);
    EXPECT_LT(changedShare(before, afterFocus), kWaterShare);
    EXPECT_LT(changedShare(before, afterMinimise), kWaterShare);
}

// The window shows the whole picture, a window pixel for each of its pixels, and keeps the picture's
// shape when the user makes it narrower.
TEST_F(IslandWindowTest, TheWindowShowsTheWholePictureAndKeepsItsShapeWhenResized) {
    int openedWidth = 0, openedHeight = 0, resizedWidth = 0, resizedHeight = 0;
    testsupport::PngPixels resized;
    int loadedAt = 0;
    gScript = [&](IslandGame& game, int frame) {
        GameMode* mode = game.GetGameMode();
        if (!loadedAt) {
            if (mode && mode->IsLoaded()) loadedAt = frame;
            if (frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        const XTarget x = mainWindowTarget();
        if (!x.display) return platform::endApplication(1);
        XWindowAttributes attributes;
        const int step = frame - loadedAt;
        if (step == kSettleFrames) {
            XGetWindowAttributes(x.display, x.window, &attributes);
            openedWidth = attributes.width;
            openedHeight = attributes.height;
            XResizeWindow(x.display, x.window, kNarrowerWidth, kDraggedHeight);
            XSync(x.display, False);
        } else if (step == 3 * kSettleFrames) {
            XGetWindowAttributes(x.display, x.window, &attributes);
            resizedWidth = attributes.width;
            resizedHeight = attributes.height;
            windowtest::shownPicture(windowtest::mainWindowId(), resized);
            platform::endApplication(0);
        }
    };
    delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(openedWidth, kPictureWidth);
    EXPECT_EQ(openedHeight, kPictureHeight);
    EXPECT_EQ(resizedWidth, kNarrowerWidth);
    EXPECT_EQ(resizedHeight, kNarrowerWidth * kPictureHeight / kPictureWidth);
    // The smaller window still shows the island, not the clear colour.
    ASSERT_EQ(resized.width, kNarrowerWidth);
    EXPECT_NE(resized.rgbAt(resized.width / 2, resized.height / 2), kClearColour);
}

// Started with a device's launch option, the window opens at that device's whole picture, turned as
// the game holds it: the pad's 1024 x 768 and the first phone's 480 x 320.
TEST_F(IslandWindowTest, ADeviceOptionOpensTheWindowAtThatDevicesPicture) {
    struct Case {
        const char* option;
        int width, height;
    };
    for (const Case& c : {Case{"-ipad", 1024, 768}, Case{"--3GS", 480, 320}}) {
        SCOPED_TRACE(c.option);
        const std::vector<std::string> arguments = {"game", c.option};
        const platform::LaunchOptions before = platform::launchOptions();
        platform::LaunchOptions options = before;
        options.appArguments = arguments;
        options.headless = false;
        platform::setLaunchOptions(options);
        // The display is chosen from the launch options, as the program chooses it.
        platform::installDisplay(nullptr);
        int openedWidth = 0, openedHeight = 0;
        std::vector<int> centre;
        int loadedAt = 0;
        gScript = [&](IslandGame& game, int frame) {
            GameMode* mode = game.GetGameMode();
            if (!loadedAt) {
                if (mode && mode->IsLoaded()) loadedAt = frame;
                if (frame > kMostLoadingFrames) platform::endApplication(1);
                return;
            }
            if (frame - loadedAt < kSettleFrames) return;
            const XTarget x = mainWindowTarget();
            XWindowAttributes attributes;
            if (x.display && XGetWindowAttributes(x.display, x.window, &attributes)) {
                openedWidth = attributes.width;
                openedHeight = attributes.height;
            }
            centre = windowtest::shownCentreColour(windowtest::mainWindowId());
            platform::endApplication(0);
        };
        delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, arguments);
        ::testing::internal::CaptureStdout();
        const int status = platform::applicationMain(*delegate_);
        ::testing::internal::GetCapturedStdout();
        gScript = nullptr;
        if (made()) made()->destroy();
        made() = nullptr;
        delegate_.reset();
        platform::installDisplay(nullptr);
        platform::setLaunchOptions(before);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(openedWidth, c.width);
        EXPECT_EQ(openedHeight, c.height);
        EXPECT_NE(centre, kClearColour);
    }
}

// A key typed in the window reaches the game as a keyboard's key records: with the development
// setting, "E" starts the encounter, whose battle is the combat mode; without it the island stays.
TEST_F(IslandWindowTest, TheKeyEInTheWindowStartsTheEncounterUnderTheDevelopmentSetting) {
    for (const bool development : {true, false}) {
        SCOPED_TRACE(development ? "development" : "no development");
        if (development) setenv("FABLEMOOR_DEVELOPMENT", "1", 1);
        int32_t modeAfterKey = -1;
        int loadedAt = 0;
        gScript = [&](IslandGame& game, int frame) {
            GameMode* mode = game.GetGameMode();
            if (!loadedAt) {
                const GestureManager* gestures = game.GetGestureManager();
                if (mode && mode->IsLoaded() && gestures && gestures->IsInputEnabled()) loadedAt = frame;
                if (frame > kMostLoadingFrames) platform::endApplication(1);
                return;
            }
            const XTarget x = mainWindowTarget();
            if (!x.display) return platform::endApplication(1);
            const int step = frame - loadedAt;
            if (step == kSettleFrames) {
                XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
                XSync(x.display, False);
            } else if (step == 2 * kSettleFrames) {
                const KeyCode e = XKeysymToKeycode(x.display, XK_e);
                XTestFakeKeyEvent(x.display, e, True, CurrentTime);
                XTestFakeKeyEvent(x.display, e, False, CurrentTime);
                XSync(x.display, False);
            } else if (step == 4 * kSettleFrames) {
                modeAfterKey = mode->GetActiveInteractionModeId();
                platform::endApplication(0);
            }
        };
        delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, std::vector<std::string>{"game"});
        ::testing::internal::CaptureStdout();
        const int status = platform::applicationMain(*delegate_);
        ::testing::internal::GetCapturedStdout();
        gScript = nullptr;
        unsetenv("FABLEMOOR_DEVELOPMENT");
        if (made()) made()->destroy();
        made() = nullptr;
        delegate_.reset();
        ASSERT_EQ(status, 0);
        if (development)
            EXPECT_EQ(modeAfterKey, kCombatMode);
        else
            EXPECT_NE(modeAfterKey, kCombatMode);
    }
}

// Started with the launch option for frame mode 3, the game runs its frames on the update thread, not
// the main thread, loads the island and shows it in the window.
TEST_F(IslandWindowTest, InUpdateThreadModeTheGameDrawsTheIslandFromItsOwnThread) {
    constexpr int kUpdateThread = 3;
    constexpr size_t kLeastColours = 50;
    testsupport::TempDir out;
    const std::string screenshot = out.file("island-mode3.png");
    platform::LaunchOptions options = platform::launchOptions();
    options.updateMode = kUpdateThread;
    platform::setLaunchOptions(options);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::set<std::thread::id> frameThreads;
    int loadedAt = 0;
    gScript = [&](IslandGame& game, int frame) {
        frameThreads.insert(std::this_thread::get_id());
        GameMode* mode = game.GetGameMode();
        if (loadedAt || !mode || !mode->IsLoaded()) {
            if (!loadedAt && frame > kMostLoadingFrames) platform::endApplication(1);
            return;
        }
        loadedAt = frame;
        // The shell saves the picture of the frame the run ends on.
        platform::LaunchOptions last = platform::launchOptions();
        last.frameLimit = frame + kSettleFrames;
        last.screenshotPath = screenshot;
        platform::setLaunchOptions(last);
    };
    delegate_ = std::make_unique<GameDelegate>(&makeIslandGame, std::vector<std::string>{"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(*delegate_);
    ::testing::internal::GetCapturedStdout();
    gScript = nullptr;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(delegate_->updateMode(), kUpdateThread);
    ASSERT_GT(loadedAt, 0);
    ASSERT_EQ(frameThreads.size(), 1u) << "one thread runs every frame";
    EXPECT_NE(*frameThreads.begin(), mainThread);
    testsupport::PngPixels shot;
    ASSERT_TRUE(testsupport::readPngPixels(screenshot, shot));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < shot.rgba.size(); i += 4)
        colours.insert(uint32_t(shot.rgba[i]) << 16 | uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), kLeastColours) << "the island, not a cleared screen";
}

} // namespace
