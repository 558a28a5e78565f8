#include "platform/app/LaunchOptions.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

LaunchOptions& current() {
    static LaunchOptions options;
    return options;
}

// A whole number from lowest to highest.
bool parseWholeNumber(const char* text, long lowest, long highest, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest || value > highest) return false;
    out = static_cast<int>(value);
    return true;
}

constexpr long kMostFrames = 100000000;
constexpr long kLastUpdateMode = 4; // one of the four frame drivers

bool parseFrameCount(const char* text, int& out) {
    return parseWholeNumber(text, 1, kMostFrames, out);
}

// Frames a second: a number above 0 and at most a fast monitor's rate.
bool parseRefreshRate(const char* text, double& out) {
    constexpr double kHighestRate = 1000.0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0 && value <= kHighestRate)) return false;
    out = value;
    return true;
}

// A coordinate of the held picture: a whole number from 0 on.
bool parseCoordinate(const char* text, int& out) {
    return parseWholeNumber(text, 0, INT_MAX, out);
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
    return digitBefore;
}

// "K@N": the one character K after frame N.
bool parseKeyPress(const char* text, KeyPress& out) {
    if (text[0] == '\0' || text[1] != '@') return false;
    out.key = static_cast<unsigned char>(text[0]);
    return parseFrameCount(text + 2, out.frame);
}

// The application moves into its bundle as it starts, so paths given relative to where the program was
// started are fixed now.
std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

bool parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    out = LaunchOptions{};
    if (argc > 0) out.appArguments.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto takeValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // The value after the option, read by parse; a value it refuses is an error saying what it takes.
        auto takeParsed = [&](auto parse, const char* takes) -> bool {
            const char* value = takeValue(arg);
            if (!value) return false;
            if (parse(value)) return true;
            error = std::string(arg) + " takes " + takes + ", not '" + value + "'";
            return false;
        };
        if (std::strcmp(arg, "--headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(arg, "--console") == 0) {
            out.console = true;
        } else if (std::strcmp(arg, "--commands") == 0) {
            out.commands = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (!takeParsed([&](const char* value) { return parseFrameCount(value, out.frameLimit); },
                            "a whole number"))
                return false;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            out.screenshotPath = absolute(value);
        } else if (std::strcmp(arg, "--screenshot-frame") == 0) {
            if (!takeParsed([&](const char* value) { return parseFrameCount(value, out.screenshotFrame); },
                            "a whole number"))
                return false;
        } else if (std::strcmp(arg, "--refresh-rate") == 0) {
            if (!takeParsed([&](const char* value) { return parseRefreshRate(value, out.refreshRate); },
                            "frames a second above 0"))
                return false;
        } else if (std::strcmp(arg, "--update-mode") == 0) {
            if (!takeParsed(
                    [&](const char* value) {
                        return parseWholeNumber(value, 1, kLastUpdateMode, out.updateMode);
                    },
                    "a frame driver from 1 to 4"))
                return false;
        } else if (std::strcmp(arg, "--data") == 0) {
            const char* value = takeValue(arg);
            if (!value) return false;
            out.bundlePath = absolute(value);
        } else if (std::strcmp(arg, "--tap") == 0) {
            LaunchOptions::Tap tap;
            const char* frame = takeValue(arg);
            const char* x = frame ? takeValue(arg) : nullptr;
            const char* y = x ? takeValue(arg) : nullptr;
            if (!y) return false;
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
            const auto version = [&](const char* value) {
                if (!isSystemVersion(value)) return false;
                out.systemVersion = value;
                return true;
            };
            if (!takeParsed(version, "a version as in 4.3")) return false;
        } else if (std::strcmp(arg, "--press") == 0) {
            const auto press = [&](const char* value) {
                KeyPress read;
                if (!parseKeyPress(value, read)) return false;
                out.keyPresses.push_back(read);
                return true;
            };
            if (!takeParsed(press, "a key and a frame as in E@60")) return false;
        } else {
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
    return (x11 && *x11) || (wayland && *wayland);
}

const LaunchOptions& launchOptions() {
    return current();
}

void setLaunchOptions(const LaunchOptions& options) {
    current() = options;
}

} // namespace platform
