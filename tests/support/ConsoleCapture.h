#pragma once

#include <string>

namespace testsupport {

// Turns the framework console on and keeps what it writes for the life of the object; the console's
// switch and sink are put back afterwards. One at a time.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& text() const;

private:
    bool wasOn_;
};

} // namespace testsupport
