#include "twf/text/Console.h"

#include "twf/text/Format.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace twf {
namespace {

constexpr size_t kConsoleBuffer = 1024;
std::atomic<bool> outputOn{false};

void formatAndWrite(const char* format, va_list arguments, size_t limit, bool lineFeed) {
    char text[kConsoleBuffer];
    twf::vsnprintf(text, limit + 1, format, arguments);
    if (lineFeed) {
        size_t length = 0;
        while (text[length])
            ++length;
        text[length] = '\n';
        text[length + 1] = '\0';
    }
    consoleWrite(text);
}

} // namespace

void setConsoleOutput(bool on) {
    outputOn = on;
}

bool isConsoleOutputOn() {
    return outputOn;
}

void consoleWrite(const char* text) {
    if (outputOn && text) std::printf("%s", text);
}

void print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatAndWrite(format, arguments, kConsoleBuffer - 1, false);
    va_end(arguments);
}

void println(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    formatAndWrite(format, arguments, kConsoleBuffer - 2, true);
    va_end(arguments);
}

} // namespace twf
