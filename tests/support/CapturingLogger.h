/*
 * Swaps itself in as the engine's global logger on construction, stores what is logged in entries,
 * and puts the previous logger back on destruction. Since each instance remembers the one before
 * it, nested instances must be destroyed in reverse order.
 */
#pragma once

#include "lumora/core/Printer.h"

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// An engine logger that keeps every message with its level and hint. It installs itself for
// its lifetime; keep it on the stack of a test.
class CapturingLogger : public lumora::ILogger {
public:
    struct Entry {
        int level;
        std::string text;
        std::string hint;
        bool operator==(const Entry& other) const {
            return level == other.level && text == other.text && hint == other.hint;
        }
        // GoogleTest finds this by argument-dependent lookup and prints entries readably when a
        // comparison fails.
        friend void PrintTo(const Entry& entry, std::ostream* out) {
            *out << "{" << entry.level << ", \"" << entry.text << "\", \"" << entry.hint << "\"}";
        }
    };

    CapturingLogger() {
        previous_ = lumora::os::Printer::getLogger();
        lumora::os::Printer::setLogger(this);
    }
    ~CapturingLogger() override { lumora::os::Printer::setLogger(previous_); }

    // The level is merely stored and returned; log does not filter by it.
    int getLogLevel() const override { return level_; }
    void setLogLevel(int level) override { level_ = level; }
    // A null text is kept as an empty string, since std::string cannot be built from null.
    void log(const char* text, int level) override { entries.push_back({level, text ? text : "", ""}); }
    void log(const char* text, const char* hint, int level) override {
        entries.push_back({level, text ? text : "", hint ? hint : ""});
    }

    // Matches the whole text, not a part of it, and ignores level and hint.
    bool contains(const std::string& text) const {
        for (const Entry& entry : entries)
            if (entry.text == text) return true;
        return false;
    }

    std::vector<Entry> entries;

private:
    lumora::ILogger* previous_ = nullptr;
    int level_ = 0;
};

} // namespace testsupport
