#pragma once

#include "twf/log/Log.h"

#include <cstdio>

namespace core {

// FABLEMOOR_SEVERITY_FILE names a file that receives every line the game's log writes once more, each
// line of text behind its severity's name and a tab ("warning\t..."), so that a run's log can be judged
// by severity without reading its words. The lines a player sees are left as they are; lines that
// their channel drops (quiet look-ups, the console while off) are not recorded.
constexpr char kSeverityFileSetting[] = "FABLEMOOR_SEVERITY_FILE";

// The severity's name as the file writes it: "trace", "info", "warning", "error" or "fatal".
const char* SeverityName(twf::LogSeverity severity);

// Records a line that the game's log writes, while a severity file is open.
void RecordSeverity(const twf::LogLine& line);

class SeverityFile : public twf::LogListener {
public:
    // Opens the file the setting names (nothing when it is unset or empty, or the file cannot be
    // made) and records while it lives.
    SeverityFile();
    ~SeverityFile() override;
    SeverityFile(const SeverityFile&) = delete;
    SeverityFile& operator=(const SeverityFile&) = delete;

    // The lines of the channels that write all they get; the libraries' lines that reach the log are
    // recorded where they are written (`WriteLibraryLine`).
    void onLogLine(const twf::LogLine& line) override;

private:
    twf::LogListener* replaced_ = nullptr;
};

} // namespace core
