/*
 * Copies log lines into a second file while a SeverityFile object lives. The constructor opens the
 * file, publishes it through one atomic pointer and installs the object as log listener. Lines
 * arrive through onLogLine or through direct calls to RecordSeverity, which does nothing while no
 * file is open.
 */
#include "core/log/SeverityFile.h"

#include "twf/text/Console.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace core {
namespace {

std::atomic<std::FILE*> severityFile{nullptr};

bool writesAll(const twf::LogChannel& channel) {
    return &channel == &twf::kStandardOutput || &channel == &twf::kStandardError ||
           (&channel == &twf::kConsole && twf::isConsoleOutputOn());
}

} // namespace

const char* SeverityName(twf::LogSeverity severity) {
    switch (severity) {
    case twf::LogSeverity::Trace:
        return "trace";
    case twf::LogSeverity::Info:
        return "info";
    case twf::LogSeverity::Warning:
        return "warning";
    case twf::LogSeverity::Error:
        return "error";
    case twf::LogSeverity::Fatal:
        return "fatal";
    }
    return "unknown";
}

// A text of several lines gives each of them its severity; an empty one gives nothing.
void RecordSeverity(const twf::LogLine& line) {
    std::FILE* file = severityFile.load();
    if (!file) return;
    const char* name = SeverityName(line.severity);
    // "a\nb\n" gives two records; the closing newline starts no third.
    for (const char* at = line.text; *at;) {
        const char* end = std::strchr(at, '\n');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        std::fprintf(file, "%s\t%.*s\n", name, int(length), at);
        at += length + (end ? 1 : 0);
    }
}

SeverityFile::SeverityFile() {
    const char* path = std::getenv(kSeverityFileSetting);
    if (!path || !*path) return;
    std::FILE* file = std::fopen(path, "w");
    if (!file) return;
    // With line buffering, finished lines reach the file even if the process later aborts.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    severityFile = file;
    replaced_ = twf::setLogListener(this);
}

SeverityFile::~SeverityFile() {
    // Emptied before the file closes, so later records are ignored. With null there is no listener
    // to put back.
    std::FILE* file = severityFile.exchange(nullptr);
    if (!file) return;
    twf::setLogListener(replaced_);
    std::fclose(file);
}

void SeverityFile::onLogLine(const twf::LogLine& line) {
    // The earlier listener gets every line, recorded or not.
    if (replaced_) replaced_->onLogLine(line);
    if (writesAll(line.channel)) RecordSeverity(line);
}

} // namespace core
