#pragma once

#include <string>
#include <vector>

namespace platform {

// A key pressed and released once the given frame has been drawn (frames count from 1).
struct KeyPress {
    int frame = 0;
    int key = 0; // the character's code
};

// What the desktop shell is asked to do on the command line. Words it does not know are kept, in
// order and after the program path, for the game factory.
struct LaunchOptions {
    // A tap of one finger at a point of the picture as held (the screenshot's pixels): down after the
    // frame of that number, up after the next.
    struct Tap {
        int frame = 0;
        int x = 0;
        int y = 0;
    };

    bool headless = false;
    bool console = false; // the framework console writes to standard output
    int frameLimit = -1;  // frames to run before the application ends; -1 runs until closed
    std::string screenshotPath;
    int screenshotFrame = -1; // the frame whose picture is saved; -1 takes the last of the frame limit
    // "--refresh-rate HZ": the frames a second of a run without a window, so that a run waiting on
    // real time draws fewer frames; 0 keeps the screen's own rate.
    double refreshRate = 0;
    // "--update-mode N": the frame driver of the shell, 1 display link, 2 repeating timer, 3 update
    // thread, 4 event pump; 0 keeps the application's own.
    int updateMode = 0;
    std::string bundlePath;
    std::string audioOutPath; // the sound goes to this WAV file instead of the card
    // "--system-version 4.3": the version of the system the device reports; empty keeps its own.
    std::string systemVersion;
    std::vector<Tap> taps;            // "--tap FRAME X Y", in the order given
    std::vector<KeyPress> keyPresses; // "--press E@60": a keyboard for runs without a window
    // "--commands": lines on standard input drive the run between frames (twf::ShellCommands).
    bool commands = false;
    std::vector<std::string> appArguments;
};

// Returns false and fills `error` when an option lacks its value or has a bad one.
bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error);

// A machine with neither DISPLAY nor WAYLAND_DISPLAY has no screen to open a window on.
bool hasWindowSystem();

// The options of this process, as the application loop received them.
const LaunchOptions& launchOptions();
void setLaunchOptions(const LaunchOptions& options);

} // namespace platform
