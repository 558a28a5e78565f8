/*
 * Turns the command line into a LaunchOptions and keeps one such set for the whole process.
 * parseLaunchOptions walks the words once, hands each option's value to a small strict parser and
 * stops at the first bad one with a message in `error`. It fills only the caller's object: the
 * process sees the result through launchOptions() after setLaunchOptions() has stored it, and
 * default options until then. hasWindowSystem() reads the environment and does not depend on the
 * parsed options.
 */
#include "platform/app/LaunchOptions.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

// The one set of options behind launchOptions() and setLaunchOptions(), built with its defaults on
// first use.
LaunchOptions& current() {
    static LaunchOptions options;
    return options;
}

// Takes a whole decimal number from 1 to 100000000 and leaves `out` alone on failure. The upper
// bound keeps the cast to int in range, and also turns away numbers too long for strtol, which
// come back as the largest long.
bool parseFrameCount(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // `end == text` catches a word with no digits, such as an empty one; `*end` catches a tail, so
    // "60" passes and "60x" does not.
    if (end == text || *end != '\0' || value < 1 || value > 100000000) return false;
    out = static_cast<int>(value);
    return true;
}

// Frames a second: a number above 0 and at most a fast monitor's rate.
bool parseRefreshRate(const char* text, double& out) {
    constexpr double kHighestRate = 1000.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The range is tested as a negated "inside" because strtod also reads "nan", for which each
    // comparison is false: written this way it is refused. "inf" fails the upper bound.
    if (end == text || *end != '\0' || !(value > 0.0 && value <= kHighestRate)) return false;
    out = value;
    return true;
}

// One of the four frame drivers.
bool parseUpdateMode(const char* text, int& out) {
    constexpr long kLastMode = 4;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > kLastMode) return false;
    out = static_cast<int>(value);
    return true;
}

// A coordinate of the held picture: a whole number from 0 on.
bool parseCoordinate(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A dotted version such as "4.3" or "6.1.2": numbers joined by single dots.
bool isSystemVersion(const char* text) {
    bool digitBefore = false;
    for (const char* at = text; *at; ++at) {
        if (*at == '.' && digitBefore) {
            digitBefore = false;
        } else if (*at >= '0' && *at <= '9') {
            digitBefore = true;
        } else {
            return false;
        }
    }
    // False for an empty text and for one that ends in a dot, such as "4.".
    return digitBefore;
}

// "K@N": the one character K after frame N.
bool parseKeyPress(const char* text, KeyPress& out) {
    // The first test must come before the second: in an empty text there is no text[1] to read.
    // "E@60" gives key 69 and frame 60, and "@@5" is the key '@' after frame 5.
    if (text[0] == '\0' || text[1] != '@') return false;
    // Through unsigned char, so that a character above 127 gives a positive code where char is
    // signed.
    out.key = static_cast<unsigned char>(text[0]);
    return parseFrameCount(text + 2, out.frame);
}

// The application moves into its bundle as it starts, so paths given relative to where the program was
// started are fixed now.
std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    // Without a current folder the path stays relative as given.
    if (!getcwd(cwd, sizeof(cwd))) return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

// An option given twice keeps its last value, while taps, key presses and unknown words add up. On
// failure `out` holds whatever was read before the bad option, so use it only when the answer is
// true; `error` is written only on failure.
bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse of the same object survives.
    out = LaunchOptions{};
    // The program path goes first, ahead of the words collected in the last branch below.
    if (argc > 0) out.appArguments.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Steps `i` onto the next word and answers it, so the loop does not read the value as an
        // option. Whatever follows is taken as the value, even a word starting with "--": "--data
        // --headless" names a folder "--headless".
        auto takeValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (std::strcmp(arg, "--headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(arg, "--console") == 0) {
            out.console = true;
        } else if (std::strcmp(arg, "--commands") == 0) {
            out.commands = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (!parseFrameCount(value, out.frameLimit)) {
                error = std::string("--frames takes a whole number, not '") + value + "'";
                return false;
            }
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            out.screenshotPath = absolute(value);
        } else if (std::strcmp(arg, "--screenshot-frame") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (!parseFrameCount(value, out.screenshotFrame)) {
                error = std::string("--screenshot-frame takes a whole number, not '") + value + "'";
                return false;
            }
        } else if (std::strcmp(arg, "--refresh-rate") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (!parseRefreshRate(value, out.refreshRate)) {
                error = std::string("--refresh-rate takes frames a second above 0, not '") + value + "'";
                return false;
            }
        } else if (std::strcmp(arg, "--update-mode") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (!parseUpdateMode(value, out.updateMode)) {
                error = std::string("--update-mode takes a frame driver from 1 to 4, not '") + value + "'";
                return false;
            }
        } else if (std::strcmp(arg, "--data") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            out.bundlePath = absolute(value);
        } else if (std::strcmp(arg, "--tap") == 0) {
            LaunchOptions::Tap tap;
            const char* frame = takeValue(arg);
            // Each value is asked for only if the one before it was there, so testing `y` alone
            // covers all three. "--tap 30 100" fails here with "--tap needs a value".
            const char* x = frame ? takeValue(arg) : nullptr;
            const char* y = x ? takeValue(arg) : nullptr;
            if (!y) return false;
            // The tap is added only when the three numbers are good: "--tap 30 100 200" gives
            // frame 30 and the point 100, 200.
            if (!parseFrameCount(frame, tap.frame) || !parseCoordinate(x, tap.x) ||
                !parseCoordinate(y, tap.y)) {
                error =
                    std::string("--tap takes a frame and a point, not '") + frame + " " + x + " " + y + "'";
                return false;
            }
            out.taps.push_back(tap);
        } else if (std::strcmp(arg, "--audio-out") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            out.audioOutPath = absolute(value);
        } else if (std::strcmp(arg, "--system-version") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (!isSystemVersion(value)) {
                error = std::string("--system-version takes a version as in 4.3, not '") + value + "'";
                return false;
            }
            out.systemVersion = value;
        } else if (std::strcmp(arg, "--press") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            KeyPress press;
            if (!parseKeyPress(value, press)) {
                error = std::string("--press takes a key and a frame as in E@60, not '") + value + "'";
                return false;
            }
            out.keyPresses.push_back(press);
        } else {
            // Not an error: the word is passed on as it stands. A value after an unknown option
            // lands here too, as the next word, unless it is itself an option known above.
            out.appArguments.push_back(arg);
        }
    }
    // A picture after the last frame would never be taken.
    if (out.screenshotFrame > 0 && out.frameLimit > 0 && out.screenshotFrame > out.frameLimit) {
        error = "--screenshot-frame comes after the last of --frames";
        return false;
    }
    return true;
}

bool hasWindowSystem() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x11 && *x11) || (wayland && *wayland);
}

const LaunchOptions& launchOptions() {
    return current();
}

void setLaunchOptions(const LaunchOptions& options) {
    // Assigns into the same object, so a reference taken earlier from launchOptions() stays valid
    // and shows the new values.
    current() = options;
}

} // namespace platform
