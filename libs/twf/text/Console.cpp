#include "twf/text/Console.h"

#include "twf/core/Globals.h"
#include "twf/text/Format.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>

namespace twf {
namespace {

constexpr size_t kConsoleBuffer = 1024;
constexpr size_t kPieceLength = 255;
constexpr size_t kTagLength = 32;

const char* const kColourNames[] = {"lblack",  "lblue",   "lgreen", "lcyan", "lred",  "lmagenta",
                                    "lyellow", "lwhite",  "black",  "blue",  "green", "cyan",
                                    "red",     "magenta", "yellow", "white"};

std::atomic<bool> outputOn{false};
ConsoleColours colours{kConsoleNoColour, 0, {}};

void writeWhileOn(const LogLine& line) {
    if (outputOn) kStandardOutput.write(line);
}

// Colour changes take the console lock once the framework globals exist.
class ColourLock {
public:
    ColourLock() : globals_(Globals::getInstance()) {
        if (globals_) globals_->consoleLock.lock();
    }
    ~ColourLock() {
        if (globals_) globals_->consoleLock.unlock();
    }
    ColourLock(const ColourLock&) = delete;
    ColourLock& operator=(const ColourLock&) = delete;

private:
    Globals* globals_;
};

// The first table name whose first min(its length, the given length) characters equal the given ones.
int32_t colourNamed(const char* name, int32_t fallback) {
    const size_t given = std::strlen(name);
    for (int32_t i = 0; i < kConsoleNoColour; ++i) {
        const size_t compared = std::min(std::strlen(kColourNames[i]), given);
        if (std::strncmp(kColourNames[i], name, compared) == 0) return i;
    }
    return fallback;
}

void pushColour(const char* name) {
    const int32_t colour = colourNamed(name, 0);
    ColourLock hold;
    if (colours.current == kConsoleNoColour) colours.current = 0;
    if (colours.depth < kConsoleColourStackSize) colours.stack[colours.depth++] = colour;
}

void setColour(const char* name) {
    const int32_t colour = colourNamed(name, kConsoleNoColour);
    ColourLock hold;
    if (colours.depth > 0)
        colours.stack[colours.depth - 1] = colour;
    else
        colours.current = colour;
}

void popColour() {
    ColourLock hold;
    if (colours.depth > 0) --colours.depth;
}

enum class Tag { Push, Set, Pop, Other, Unknown };

struct TagKeyword {
    const char* keyword;
    Tag tag;
};

// Tested in this order, each as a prefix of the tag.
const TagKeyword kTagKeywords[] = {{"push:", Tag::Push},  {"set:", Tag::Set},      {"pop", Tag::Pop},
                                   {"clear", Tag::Other}, {"bgpush:", Tag::Other}, {"bgset:", Tag::Other},
                                   {"bgpop", Tag::Other}, {"bgclear", Tag::Other}};

Tag classify(const char* tag, const char*& argument) {
    for (const TagKeyword& entry : kTagKeywords) {
        const size_t length = std::strlen(entry.keyword);
        if (std::strncmp(tag, entry.keyword, length) == 0) {
            argument = tag + length;
            return entry.tag;
        }
    }
    return Tag::Unknown;
}

// Collects the text between tags and hands it out in pieces.
class PieceWriter {
public:
    void add(char c) {
        if (length_ == kPieceLength) flush();
        piece_[length_++] = c;
    }
    void flush() {
        if (length_ == 0) return;
        piece_[length_] = '\0';
        length_ = 0;
        log(kConsole, LogSeverity::Info, piece_);
    }

private:
    char piece_[kPieceLength + 1];
    size_t length_ = 0;
};

void applyTag(PieceWriter& writer, const char* tag) {
    const char* argument = nullptr;
    const Tag kind = classify(tag, argument);
    if (kind == Tag::Unknown) return;
    writer.flush();
    if (kind == Tag::Push)
        pushColour(argument);
    else if (kind == Tag::Set)
        setColour(argument);
    else if (kind == Tag::Pop)
        popColour();
}

void formatAndWrite(const char* format, va_list arguments, size_t limit, bool lineFeed) {
    char text[kConsoleBuffer];
    const int length = twf::vsnprintfLimited(text, sizeof(text), limit, format, arguments);
    if (lineFeed) {
        text[length] = '\n';
        text[length + 1] = '\0';
    }
    consoleWrite(text);
}

} // namespace

const LogChannel kConsole{"console", &writeWhileOn};

void setConsoleOutput(bool on) {
    outputOn = on;
}

bool isConsoleOutputOn() {
    return outputOn;
}

void consoleWrite(const char* text) {
    if (!text) return;
    PieceWriter writer;
    char tag[kTagLength + 1];
    size_t tagLength = 0;
    bool inTag = false;
    for (const char* p = text; *p; ++p) {
        if (!inTag && *p == '{') {
            inTag = true;
            tagLength = 0;
        } else if (inTag && *p == '}') {
            inTag = false;
            tag[tagLength] = '\0';
            applyTag(writer, tag);
        } else if (inTag) {
            if (tagLength < kTagLength) tag[tagLength++] = *p;
        } else {
            writer.add(*p);
        }
    }
    writer.flush();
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

ConsoleColours getConsoleColours() {
    ColourLock hold;
    return colours;
}

void resetConsoleColours() {
    ColourLock hold;
    colours = ConsoleColours{kConsoleNoColour, 0, {}};
}

} // namespace twf
