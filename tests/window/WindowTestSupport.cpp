/*
 * Gives tests a real SDL window on X11: the fixture installs a window display and later puts the
 * former one back, the push functions queue made-up input for a window, and the picture functions
 * read back the pixels the X server holds for it. Tests look a window up by title and use its id
 * for both input and pictures. Queued input has no effect until the program takes it from SDL's
 * event queue, so frames must run between a push and the picture that should show its result.
 */
#include "WindowTestSupport.h"

#include "platform/display/ScreenShape.h"
#include "support/EmptyGameDatabase.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <filesystem>

namespace windowtest {
namespace {

// Window numbers only grow over the process; the tests open far fewer windows than this.
constexpr uint32_t kLargestWindowId = 10000;

// SDL_PushEvent answers 1 only for a queued event; 0 means an event filter dropped it, which fails
// the test as well. The assertion leaves this function only, so the caller carries on.
void push(SDL_Event& event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

void WindowTest::SetUp() {
    testsupport::WriteEmptyGameDatabase(environment_.bundlePath());
    std::filesystem::copy_file(SAMPLE_SHADER_PACK, environment_.bundlePath() + "/shaders.pak");
    const platform::ScreenShape shape = platform::screenShapeOf(LaunchWords());
    std::unique_ptr<platform::Display> window =
        platform::createWindowDisplay(shape.pixelWidth, shape.pixelHeight, shape.scale);
    ASSERT_NE(window, nullptr) << "no window on the virtual X server";
    // The display that was installed before comes back from the call and is kept for TearDown.
    previous_ = platform::installDisplay(std::move(window));
}

// GameWindowTest destroys its game and delegate before it calls this, so the window display is
// still installed while they go.
void WindowTest::TearDown() {
    platform::installDisplay(std::move(previous_));
}

// Tries the ids one by one, skipping those of closed windows, for which SDL answers null. Of two
// windows with the same title the lower id wins. SDL gives no window the id 0, so it can stand for
// "none".
uint32_t windowIdTitled(const std::string& title) {
    for (uint32_t id = 1; id < kLargestWindowId; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && title == SDL_GetWindowTitle(window)) return id;
    }
    return 0;
}

uint32_t mainWindowId() {
    return windowIdTitled("Island");
}

uint32_t secondWindowId() {
    return windowIdTitled("Island (second display)");
}

// One call is half a click: a press needs a second call with `down` false to release the button.
void pushButton(uint32_t windowId, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void pushMotion(uint32_t windowId, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    // The motion reports the left button as held, so it reads as a drag rather than a hover.
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
}

void pushWindowEvent(uint32_t windowId, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = static_cast<uint8_t>(what);
    push(event);
}

void pushText(uint32_t windowId, const std::string& utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // The event holds its text in a fixed array, and the copy below includes the closing zero, so
    // the text must be shorter than the array. The size counts UTF-8 bytes, not characters.
    ASSERT_LT(utf8.size(), sizeof(event.text.text));
    std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
    push(event);
}

// A channel of a TrueColor pixel, scaled to 8 bits.
int channel(unsigned long pixel, unsigned long mask) {
    // Without a set bit in the mask the loop below would never find its end.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    // A green mask of 0x07E0 gives shift 5 and maximum 63, so a channel value of 32 becomes 32 *
    // 255 / 63 = 129. An 8-bit mask has maximum 255 and leaves the value as it is.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

bool shownPicture(uint32_t windowId, testsupport::PngPixels& picture) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    SDL_SysWMinfo info;
    // SDL reads the version from the structure before it fills in the rest, so it has to be set
    // first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* x = info.info.x11.display;
    // Waits until the server has carried out the requests sent so far on this connection, so that
    // drawing already issued is in the picture. False keeps the waiting X events in the queue.
    XSync(x, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, info.info.x11.window, &attributes)) return false;
    XImage* image = XGetImage(x, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    picture.width = attributes.width;
    picture.height = attributes.height;
    // The caller's picture is changed only from here on, after the last step that can fail; old
    // pixels are dropped so that one picture can be reused.
    picture.rgba.clear();
    for (int row = 0; row < attributes.height; ++row) {
        for (int column = 0; column < attributes.width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.rgba.push_back(static_cast<uint8_t>(channel(pixel, image->red_mask)));
            picture.rgba.push_back(static_cast<uint8_t>(channel(pixel, image->green_mask)));
            picture.rgba.push_back(static_cast<uint8_t>(channel(pixel, image->blue_mask)));
            picture.rgba.push_back(UINT8_MAX);
        }
    }
    XDestroyImage(image);
    return true;
}

std::vector<int> shownCentreColour(uint32_t windowId) {
    testsupport::PngPixels picture;
    if (!shownPicture(windowId, picture)) return {};
    return picture.rgbAt(picture.width / 2, picture.height / 2);
}

void pushKey(uint32_t windowId, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    // The scancode follows from the current keyboard layout, so both fields name the same key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    push(event);
}

} // namespace windowtest
