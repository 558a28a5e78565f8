#pragma once

namespace twf {

// The console writes to standard output only while its output switch is on (off at start).
void setConsoleOutput(bool on);
bool isConsoleOutputOn();

void consoleWrite(const char* text);
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void println(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace twf
