// The lines that drive a desktop run: gestures become one finger step a frame, other lines wait their
// turn behind them, and lines arrive whole however the pipe cuts them.
#include "twf/shell/ShellCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using Step = twf::ShellCommands::FingerStep;

// The parser fills entry, and error when it refuses the line; the error text is streamed so that a
// failure shows its reason.
TEST(ShellCommands, ATapIsAFingerDownThenUpAtItsPoint) {
    twf::ShellCommands::Entry entry;
    std::string error;
    ASSERT_TRUE(twf::parseShellCommand("tap 12 34.5", entry, error)) << error;
    ASSERT_TRUE(entry.gesture);
    ASSERT_EQ(entry.steps.size(), 2u);
    EXPECT_EQ(entry.steps[0].phase, Step::kBegan);
    EXPECT_EQ(entry.steps[1].phase, Step::kEnded);
    for (const Step& step : entry.steps) {
        EXPECT_FLOAT_EQ(step.x, 12.0f);
        EXPECT_FLOAT_EQ(step.y, 34.5f);
    }
}

// The line gives the start, the end and the number of moves. From (0, 100) to (40, 20) in 4 moves,
// each adds 10 to x and -20 to y. The last move already stands on the end point, and the finger
// goes up there.
TEST(ShellCommands, ADragMovesInEvenStepsAndEndsAtItsSecondPoint) {
    twf::ShellCommands::Entry entry;
    std::string error;
    ASSERT_TRUE(twf::parseShellCommand("drag 0 100 40 20 4", entry, error)) << error;
    ASSERT_EQ(entry.steps.size(), 6u); // down, four moves, up
    EXPECT_EQ(entry.steps.front().phase, Step::kBegan);
    EXPECT_FLOAT_EQ(entry.steps.front().y, 100.0f);
    const float xs[] = {10, 20, 30, 40}, ys[] = {80, 60, 40, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entry.steps[size_t(i + 1)].phase, Step::kMoved);
        EXPECT_FLOAT_EQ(entry.steps[size_t(i + 1)].x, xs[i]);
        EXPECT_FLOAT_EQ(entry.steps[size_t(i + 1)].y, ys[i]);
    }
    EXPECT_EQ(entry.steps.back().phase, Step::kEnded);
    EXPECT_FLOAT_EQ(entry.steps.back().x, 40.0f);
}

// Each waited frame is a step of its own, so the wait holds its place in the queue like any other
// gesture.
TEST(ShellCommands, AWaitLetsItsFramesPassWithoutAFinger) {
    twf::ShellCommands::Entry entry;
    std::string error;
    ASSERT_TRUE(twf::parseShellCommand("wait 3", entry, error)) << error;
    ASSERT_TRUE(entry.gesture);
    ASSERT_EQ(entry.steps.size(), 3u);
    for (const Step& step : entry.steps)
        EXPECT_EQ(step.phase, Step::kIdle);
}

// Covers numbers that are missing, unreadable or followed by more words, as well as step counts
// outside the range: a drag needs at least one move, and 9999 are too many.
TEST(ShellCommands, GesturesWhoseNumbersDoNotReadAreRefused) {
    for (const char* line : {"tap 1", "tap a b", "tap 1 2 3", "drag 0 0 1 1", "drag 0 0 1 1 0",
                             "drag 0 0 1 1 9999", "wait", "wait 0", "wait 2 frames"}) {
        twf::ShellCommands::Entry entry;
        std::string error;
        EXPECT_FALSE(twf::parseShellCommand(line, entry, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

// A line that is no gesture is accepted without a look at its words; whoever carries it out has to
// judge them.
TEST(ShellCommands, OtherLinesAreKeptAsTheyStand) {
    twf::ShellCommands::Entry entry;
    std::string error;
    ASSERT_TRUE(twf::parseShellCommand("bounds hud TopBar", entry, error));
    EXPECT_FALSE(entry.gesture);
    EXPECT_TRUE(entry.steps.empty());
    EXPECT_EQ(entry.line, "bounds hud TopBar");
}

TEST(ShellCommands, LinesArriveWholeInOrderHoweverThePipeCutsThem) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    twf::ShellCommands commands;
    // The 14 bytes are one whole line of 8 and the first 6 letters of the next.
    ASSERT_EQ(write(ends[1], "tap 1 2\nscreen", 14), 14);
    // The writing end is still open, so the call must return with what is there and not wait for
    // the end of the input.
    commands.readFrom(ends[0]);
    ASSERT_NE(commands.current(), nullptr);
    EXPECT_EQ(commands.current()->line, "tap 1 2");
    commands.finishCurrent();
    EXPECT_EQ(commands.current(), nullptr) << "half a line waits for its end";
    // Completes the cut word. The carriage return is stripped and the empty line makes no entry,
    // so two entries follow.
    ASSERT_EQ(write(ends[1], "shot /a.png\r\n\ntap x\n", 20), 20);
    commands.readFrom(ends[0]);
    ASSERT_NE(commands.current(), nullptr);
    EXPECT_EQ(commands.current()->line, "screenshot /a.png");
    commands.finishCurrent();
    ASSERT_NE(commands.current(), nullptr) << "a gesture that does not read is still answered";
    EXPECT_FALSE(commands.current()->error.empty());
    EXPECT_TRUE(commands.current()->steps.empty());
    // An entry with an error must be finished like the others, or it would stay at the head of the
    // queue.
    commands.finishCurrent();
    EXPECT_EQ(commands.current(), nullptr);
    close(ends[1]);
    commands.readFrom(ends[0]); // the end of the input reads nothing and does not wait
    EXPECT_EQ(commands.current(), nullptr);
    close(ends[0]);
}

} // namespace
