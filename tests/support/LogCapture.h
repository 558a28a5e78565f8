#pragma once

#include "twf/log/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Keeps every line that passes the framework's log entry while it lives, with its channel and
// severity; the lines still reach their channels. Keep it on the stack of a test.
class LogCapture : public twf::LogListener {
public:
    struct Line {
        std::string channel;
        twf::LogSeverity severity;
        std::string text;
        std::string subject;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void onLogLine(const twf::LogLine& line) override;

    std::vector<Line> lines() const;
    // The texts written to one channel, in order.
    std::vector<std::string> textsOf(const twf::LogChannel& channel) const;
    bool contains(const twf::LogChannel& channel, const std::string& text) const;

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    twf::LogListener* previous_;
};

} // namespace testsupport
