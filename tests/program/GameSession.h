#pragma once

// A run of the game program driven line by line ("--commands"): the test writes commands on its
// standard input and reads their answers, with the whole log, on its standard output, where the run's
// error output goes too.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace programtest {

// Where a clip of a movie lies on the picture as held ("Bounds PATH x0 y0 x1 y1 shown|hidden").
struct ClipBounds {
    bool found = false;
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

class GameSession {
public:
    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession() { Kill(); }

    // Starts the program with these arguments (the program's path first) in this environment; its
    // whole output is also kept in `logPath` when the run ends.
    bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath) {
        logPath_ = logPath;
        int input[2], output[2];
        if (pipe(input) != 0) return false;
        if (pipe(output) != 0) {
            close(input[0]);
            close(input[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_adddup2(&actions, output[1], 2);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> args = arguments, env = environment;
        const int spawned = posix_spawn(&child_, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                        pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        in_ = input[1];
        out_ = output[0];
        if (spawned != 0) {
            child_ = -1;
            return false;
        }
        return true;
    }

    // The run's output so far.
    const std::string& output() const { return output_; }
    // The output from the start of the current step (`Step`).
    std::string StepOutput() const { return output_.substr(step_); }
    // A new step: `Await` looks at the output from here on.
    void Step() { step_ = output_.size(); }

    // Waits until the output from the step's start holds the text; false after `seconds` or when the
    // run ends first.
    bool Await(const std::string& text, int seconds = 60) {
        return AwaitFrom(step_, text, seconds) != std::string::npos;
    }

    // Sends the line and waits for its answer: true when it was done.
    bool Command(const std::string& line, int seconds = 60) {
        const size_t from = output_.size();
        if (!Send(line)) return false;
        const size_t done = AwaitFrom(from, "Command done: " + line + "\n", seconds, "Command failed: ");
        return done != std::string::npos && output_.compare(done, 14, "Command done: ") == 0;
    }

    // The lines of the output from `from` on that start with the prefix.
    std::vector<std::string> LinesStarting(const std::string& prefix, size_t from = 0) const {
        std::vector<std::string> lines;
        std::istringstream in(output_.substr(from));
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        return lines;
    }

    // Where a clip of "hud" or "menus" lies now.
    ClipBounds Bounds(const std::string& movie, const std::string& path) {
        ClipBounds bounds;
        const size_t from = output_.size();
        const std::string line = "bounds " + movie + " " + path;
        if (!Command(line)) return bounds;
        const std::string prefix = "Bounds " + movie + " " + path + " ";
        const std::vector<std::string> answers = LinesStarting(prefix, from);
        if (answers.empty()) return bounds;
        std::istringstream words(answers.back().substr(prefix.size()));
        std::string shown;
        if (!(words >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom >> shown)) return bounds;
        bounds.found = true;
        bounds.shown = shown == "shown";
        return bounds;
    }

    // The text a field of "hud" or "menus" shows now; "(none)" when there is no such field.
    std::string Text(const std::string& movie, const std::string& path) {
        const size_t from = output_.size();
        if (!Command("text " + movie + " " + path)) return "(none)";
        const std::string prefix = "Text " + movie + " " + path + ": ";
        const std::vector<std::string> answers = LinesStarting(prefix, from);
        return answers.empty() ? "(none)" : answers.back().substr(prefix.size());
    }

    // Waits, a few frames at a time, until the clip is shown; its bounds then (not found or hidden
    // after `seconds`).
    ClipBounds AwaitShown(const std::string& movie, const std::string& path, int seconds = 30) {
        return AwaitClip(movie, path, true, seconds);
    }
    // Waits, a few frames at a time, until the clip is hidden or gone; its bounds then (still shown
    // after `seconds`).
    ClipBounds AwaitHidden(const std::string& movie, const std::string& path, int seconds = 30) {
        return AwaitClip(movie, path, false, seconds);
    }

    // Waits, a few frames at a time, until the field shows the text.
    bool AwaitText(const std::string& movie, const std::string& path, const std::string& text,
                   int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (Text(movie, path) == text) return true;
            if (std::chrono::steady_clock::now() >= deadline || !Command("wait 5")) return false;
        }
    }

    bool Tap(int x, int y) { return Command("tap " + std::to_string(x) + " " + std::to_string(y)); }

    // A tap at the centre of a shown clip.
    bool TapClip(const std::string& movie, const std::string& path) {
        const ClipBounds bounds = Bounds(movie, path);
        return bounds.found && bounds.shown && Tap(bounds.centreX(), bounds.centreY());
    }

    // A finger held still for the frames at the point.
    bool Hold(int x, int y, int frames) {
        const std::string at = std::to_string(x) + " " + std::to_string(y) + " ";
        return Command("drag " + at + at + std::to_string(frames));
    }

    bool Drag(int x0, int y0, int x1, int y1, int frames) {
        return Command("drag " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                       " " + std::to_string(y1) + " " + std::to_string(frames));
    }

    // Asks the run to end as after its last frame; its exit status, -1 when it did not end in time.
    int Quit(int seconds = 60) {
        if (child_ < 0) return -1;
        Send("quit");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            ReadFor(100);
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                child_ = -1;
                Drain();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        Kill();
        return -1;
    }

    // Ends the run at once, as a player's device ends a process.
    void Kill() {
        if (child_ < 0) return;
        ::kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        child_ = -1;
        Drain();
    }

private:
    bool Send(const std::string& line) {
        if (in_ < 0) return false;
        const std::string text = line + "\n";
        return write(in_, text.data(), text.size()) == ssize_t(text.size());
    }

    ClipBounds AwaitClip(const std::string& movie, const std::string& path, bool shown, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const ClipBounds bounds = Bounds(movie, path);
            if ((bounds.found && bounds.shown) == shown || std::chrono::steady_clock::now() >= deadline ||
                !Command("wait 5"))
                return bounds;
        }
    }
    // The offset where `text` (or `failure`, when given) first stands from `from` on; npos when
    // neither comes in time.
    size_t AwaitFrom(size_t from, const std::string& text, int seconds, const std::string& failure = "") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const size_t at = output_.find(text, from);
            const size_t failed = failure.empty() ? std::string::npos : output_.find(failure, from);
            if (at != std::string::npos || failed != std::string::npos) return std::min(at, failed);
            if (std::chrono::steady_clock::now() >= deadline || !ReadFor(100)) return std::string::npos;
        }
    }

    // Reads what comes within the milliseconds; false when the output has ended, or when nothing came
    // and `quiet` is given.
    bool ReadFor(int milliseconds, bool* quiet = nullptr) {
        if (out_ < 0) return false;
        pollfd waiting{out_, POLLIN, 0};
        if (poll(&waiting, 1, milliseconds) <= 0) {
            if (quiet) *quiet = true;
            return !quiet;
        }
        char chunk[65536];
        const ssize_t got = read(out_, chunk, sizeof(chunk));
        if (got <= 0) {
            close(out_);
            out_ = -1;
            return false;
        }
        output_.append(chunk, size_t(got));
        return true;
    }

    // After the run: the rest of its output, then the log file.
    void Drain() {
        // What the run wrote before it ended is all there; a process it left behind holding the
        // output open is not waited for.
        bool quiet = false;
        while (ReadFor(200, &quiet)) {
        }
        if (in_ >= 0) close(in_);
        in_ = -1;
        if (!logPath_.empty()) std::ofstream(logPath_, std::ios::binary) << output_;
    }

    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts)
            list.push_back(&text[0]);
        list.push_back(nullptr);
        return list;
    }

    pid_t child_ = -1;
    int in_ = -1, out_ = -1;
    std::string output_;
    size_t step_ = 0;
    std::string logPath_;
};

} // namespace programtest
