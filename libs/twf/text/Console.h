#pragma once

#include "twf/log/Log.h"

#include <cstdint>

namespace twf {

// The console writes only while its output switch is on (off at start).
void setConsoleOutput(bool on);
bool isConsoleOutputOn();

// The console's channel of the log entry: standard output while the output switch is on.
extern const LogChannel kConsole; // "console"

// Writes the text with its colour tags ("{push:red}", "{set:blue}", "{pop}", ...) removed; the tags
// change the colour state only. Text goes out through the log entry in pieces of at most 255
// characters, split at tags.
void consoleWrite(const char* text);
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void println(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Colour numbers: 0-7 the light colours, 8-15 the plain ones, 16 none.
constexpr int32_t kConsoleNoColour = 16;
constexpr int kConsoleColourStackSize = 8;
struct ConsoleColours {
    int32_t current;
    int32_t depth;
    int32_t stack[kConsoleColourStackSize];
};
ConsoleColours getConsoleColours();
void resetConsoleColours();

} // namespace twf
