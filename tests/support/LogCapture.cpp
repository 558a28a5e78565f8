/*
 * Collects log lines for a test by making itself the log listener and restoring the earlier
 * listener when destroyed, so nested captures must end in reverse order. The mutex lets lines
 * arrive from several threads while a test reads.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace testsupport {

LogCapture::LogCapture() : previous_(twf::setLogListener(this)) {}

LogCapture::~LogCapture() {
    twf::setLogListener(previous_);
}

void LogCapture::onLogLine(const twf::LogLine& line) {
    std::lock_guard<std::mutex> hold(mutex_);
    lines_.push_back({line.channel.name, line.severity, line.text, line.subject ? line.subject : ""});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::textsOf(const twf::LogChannel& channel) const {
    std::vector<std::string> texts;
    // Walks a copy taken under the mutex, so logging can go on meanwhile.
    for (const Line& line : lines())
        if (line.channel == channel.name) texts.push_back(line.text);
    return texts;
}

bool LogCapture::contains(const twf::LogChannel& channel, const std::string& text) const {
    const std::vector<std::string> texts = textsOf(channel);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace testsupport
