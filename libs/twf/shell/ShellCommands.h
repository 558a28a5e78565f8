#pragma once

#include <deque>
#include <string>
#include <vector>

namespace twf {

// What a desktop run started with "--commands" is asked to do, line by line on its standard input,
// between frames and without waiting for input:
//   tap X Y                   a finger down after this frame and up after the next
//   drag X0 Y0 X1 Y1 FRAMES   down at the first point, moved in FRAMES steps, up at the second
//   screenshot PATH           the last frame's picture, as "--screenshot" writes it
//   wait FRAMES               the lines after it wait for that many frames
//   recreate-context          the main graphics context goes and a new one takes its place
//   lose-focus                the window loses the focus, as when another window takes it
//   regain-focus              the window gets the focus back
//   quit                      the run ends as after its last frame
// Points are pixels of the picture as held (the screenshot's). Any other line is the application's
// (`App::runCommand`). Each line is answered on standard output once it is done ("Command done: LINE").
class ShellCommands {
public:
    // One step of a finger, taken after one frame; an idle step only lets the frame pass.
    struct FingerStep {
        enum Phase { kBegan, kMoved, kEnded, kIdle } phase;
        float x, y;
    };
    // A line's steps: the finger steps it takes one a frame, then the line itself to be answered, or
    // to be run when it is no gesture.
    struct Entry {
        std::vector<FingerStep> steps;
        size_t nextStep = 0;
        std::string line;
        bool gesture = false;
        std::string error; // why the line does not read as the gesture it names
    };

    // The lines that arrived complete on the descriptor since the last call, each made an entry.
    void readFrom(int descriptor);
    // The lines as entries, without reading (tests).
    void add(const std::string& line);

    // The entry now due; null when none waits.
    Entry* current();
    void finishCurrent();

private:
    std::string partial_;
    std::deque<Entry> entries_;
};

// The entry of one line: a tap or a drag becomes its finger steps; a line that reads as neither is
// kept as it stands. False with `error` for a gesture whose numbers do not read.
bool parseShellCommand(const std::string& line, ShellCommands::Entry& entry, std::string& error);

} // namespace twf
