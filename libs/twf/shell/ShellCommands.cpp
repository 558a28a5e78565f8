/*
 * Reads command lines from a descriptor without blocking and queues them as entries to be worked
 * off in order. readFrom gathers bytes into partial_ until a newline, add parses the finished
 * line, and the caller takes the front entry with current and removes it with finishCurrent. Tap,
 * drag and wait expand into one step per frame; other lines pass through without steps.
 */
#include "twf/shell/ShellCommands.h"

#include <cerrno>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace twf {
namespace {

constexpr size_t kReadChunk = 4096;
// A line longer than this is no command: it is dropped rather than kept growing.
constexpr size_t kLongestLine = 4096;
// These caps also bound the step list, which is built in full when the line is parsed: a drag has
// at most 602 steps, counting its start and end.
constexpr int kMostDragFrames = 600;
constexpr int kMostWaitFrames = 36000;

bool readNumbers(std::istringstream& words, float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!(words >> values[i])) return false;
    // A leftover word makes the line invalid, so "tap 10 20 30" is refused and not read as a tap
    // at 10, 20.
    std::string rest;
    return !(words >> rest);
}

} // namespace

bool parseShellCommand(const std::string& line, ShellCommands::Entry& entry, std::string& error) {
    using Step = ShellCommands::FingerStep;
    entry = ShellCommands::Entry{};
    entry.line = line;
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == "tap") {
        float point[2] = {};
        if (!readNumbers(words, point, 2)) {
            error = "tap takes a point: " + line;
            return false;
        }
        entry.gesture = true;
        entry.steps = {{Step::kBegan, point[0], point[1]}, {Step::kEnded, point[0], point[1]}};
    } else if (name == "drag") {
        float values[5] = {};
        if (!readNumbers(words, values, 5) || values[4] < 1 || values[4] > kMostDragFrames) {
            error = "drag takes two points and a number of frames: " + line;
            return false;
        }
        entry.gesture = true;
        const int frames = int(values[4]);
        entry.steps.push_back({Step::kBegan, values[0], values[1]});
        // For "drag 0 0 100 50 4" the moves go to (25, 12.5), (50, 25), (75, 37.5) and (100, 50).
        // Counting from 1 leaves out a move on the starting point, and the last move reaches the
        // end before the finger lifts there.
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) / float(frames);
            entry.steps.push_back({Step::kMoved, values[0] + (values[2] - values[0]) * t,
                                   values[1] + (values[3] - values[1]) * t});
        }
        entry.steps.push_back({Step::kEnded, values[2], values[3]});
    } else if (name == "wait") {
        float frames = 0;
        if (!readNumbers(words, &frames, 1) || frames < 1 || frames > kMostWaitFrames) {
            error = "wait takes a number of frames: " + line;
            return false;
        }
        entry.gesture = true;
        // A fraction is cut off: "wait 2.5" gives two idle steps.
        entry.steps.assign(size_t(frames), Step{Step::kIdle, 0, 0});
    }
    return true;
}

void ShellCommands::add(const std::string& line) {
    Entry entry;
    std::string error;
    if (!parseShellCommand(line, entry, error)) {
        // A gesture that does not read takes no step: it is answered with what is wrong.
        entry = Entry{};
        entry.line = line;
        entry.error = error;
    }
    // A failed line is queued too, so its error is answered in turn with the other lines.
    entries_.push_back(std::move(entry));
}

void ShellCommands::readFrom(int descriptor) {
    char chunk[kReadChunk];
    for (;;) {
        pollfd waiting{descriptor, POLLIN, 0};
        // The zero timeout keeps the frame loop from stalling. POLLHUP is accepted as well, so
        // that data left behind by a closed writer is still read.
        if (poll(&waiting, 1, 0) <= 0 || !(waiting.revents & (POLLIN | POLLHUP))) return;
        const ssize_t got = read(descriptor, chunk, sizeof(chunk));
        if (got <= 0) return; // the end of the input, or nothing now
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\r') continue;
            if (chunk[i] != '\n') {
                // Collecting stops at 4096 characters, and a line that has reached this size is
                // discarded at its newline, so its tail is not taken for a new command.
                if (partial_.size() < kLongestLine) partial_.push_back(chunk[i]);
                continue;
            }
            if (!partial_.empty() && partial_.size() < kLongestLine) add(partial_);
            partial_.clear();
        }
        // A short read means the input is drained for now. An unfinished line stays in partial_
        // for the next call.
        if (size_t(got) < sizeof(chunk)) return;
    }
}

// The pointer stays valid while lines are added, since push_back on a deque does not move its
// elements. It ends with finishCurrent.
ShellCommands::Entry* ShellCommands::current() {
    return entries_.empty() ? nullptr : &entries_.front();
}

void ShellCommands::finishCurrent() {
    if (!entries_.empty()) entries_.pop_front();
}

} // namespace twf
