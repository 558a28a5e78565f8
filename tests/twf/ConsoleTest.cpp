/*
 * Checks the console writer: it takes colour tags out of the text, keeps a stack of pushed
 * colours, and hands the rest on in pieces to the log and, while the switch is on, to standard
 * output. The colours and the output switch belong to the process rather than to an object, so the
 * fixture sets both before each test and puts them back afterwards.
 */
#include "twf/text/Console.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        twf::resetConsoleColours();
        twf::setConsoleOutput(true);
    }
    void TearDown() override {
        twf::setConsoleOutput(false);
        twf::resetConsoleColours();
    }

    // The pieces the console hands to the log entry for one text.
    std::vector<std::string> piecesOf(const char* text) {
        // The capture lasts for this one call, so earlier writes do not show up in the pieces.
        testsupport::LogCapture capture;
        twf::consoleWrite(text);
        return capture.textsOf(twf::kConsole);
    }
};

std::string joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

TEST_F(ConsoleTest, TagsSplitTheTextAndDisappear) {
    // A known tag ends the current piece, an unknown one vanishes without splitting, empty pieces
    // are not handed on, and a tag left open swallows the rest of the text.
    EXPECT_EQ(piecesOf("a{push:red}b{pop}c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(piecesOf("x{unknown}y"), (std::vector<std::string>{"xy"}));
    EXPECT_EQ(piecesOf("{clear}{bgpush:blue}z"), (std::vector<std::string>{"z"}));
    EXPECT_EQ(piecesOf("open{push:re"), (std::vector<std::string>{"open"}));
}

TEST_F(ConsoleTest, PushedColourStaysOnTheStackUntilPopped) {
    twf::consoleWrite("{push:red}");
    twf::ConsoleColours colours = twf::getConsoleColours();
    EXPECT_EQ(colours.depth, 1);
    EXPECT_EQ(colours.stack[0], 12); // "red"
    EXPECT_EQ(colours.current, 0);   // no colour becomes 0 at the first push
    twf::consoleWrite("{set:lblue}");
    // With a colour pushed, set replaces the top of the stack.
    EXPECT_EQ(twf::getConsoleColours().stack[0], 1);
    // The second pop meets an empty stack and leaves the depth at 0.
    twf::consoleWrite("{pop}{pop}");
    EXPECT_EQ(twf::getConsoleColours().depth, 0);
    twf::consoleWrite("{set:nothing}");
    EXPECT_EQ(twf::getConsoleColours().current, twf::kConsoleNoColour);
}

TEST_F(ConsoleTest, ColourNamesMatchByTheShorterLength) {
    const struct {
        // Comparing just as many characters as the shorter word has lets "lcy" stand for a longer
        // name and "whitest" match "white". A name that matches nothing is pushed as 0.
        const char* tag;
        int colour;
    } cases[] = {{"{push:cyan}", 11}, {"{push:lcy}", 3}, {"{push:whitest}", 15}, {"{push:purple}", 0}};
    for (const auto& c : cases) {
        // Emptying the stack first puts each case's colour into slot 0.
        twf::resetConsoleColours();
        twf::consoleWrite(c.tag);
        EXPECT_EQ(twf::getConsoleColours().stack[0], c.colour) << c.tag;
    }
}

TEST_F(ConsoleTest, StackHoldsAtMostEightColours) {
    for (int i = 0; i < 10; ++i)
        twf::consoleWrite("{push:blue}");
    // The ninth and tenth push are dropped.
    EXPECT_EQ(twf::getConsoleColours().depth, 8);
}

TEST_F(ConsoleTest, LongTextGoesOutInPiecesOf255) {
    const std::string text(600, 'k');
    const std::vector<std::string> written = piecesOf(text.c_str());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].size(), 255u);
    EXPECT_EQ(written[1].size(), 255u);
    // 600 - 2 * 255 leaves 90.
    EXPECT_EQ(written[2].size(), 90u);
}

TEST_F(ConsoleTest, PrintlnCutsAt1022CharactersAndAddsALineFeed) {
    const std::string message(2000, 'm');
    {
        testsupport::LogCapture capture;
        twf::println("%s", message.c_str());
        // The line feed takes one of the 1023 characters that print can put out, so println has
        // 1022 left for the message.
        EXPECT_EQ(joined(capture.textsOf(twf::kConsole)), std::string(1022, 'm') + "\n");
    }
    testsupport::LogCapture capture;
    twf::print("%s", message.c_str());
    EXPECT_EQ(joined(capture.textsOf(twf::kConsole)), std::string(1023, 'm'));
}

TEST_F(ConsoleTest, NothingIsWrittenWhileTheSwitchIsOff) {
    twf::setConsoleOutput(false);
    ::testing::internal::CaptureStdout();
    twf::println("quiet %d", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(ConsoleOutputTest, PiecesReachStandardOutputWhileTheSwitchIsOn) {
    // This test has no fixture, so it switches the output on and off itself, and does so before
    // the check.
    twf::setConsoleOutput(true);
    ::testing::internal::CaptureStdout();
    twf::print("to {push:green}stdout");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    twf::setConsoleOutput(false);
    twf::resetConsoleColours();
    EXPECT_EQ(printed, "to stdout");
}

} // namespace
