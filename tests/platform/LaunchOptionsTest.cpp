/*
 * Passes command lines to parseLaunchOptions and checks the fields it fills, the words it leaves
 * in appArguments and the error it gives on refusal. Words the shell does not know, such as
 * "-mute", stay in their order behind the program name, while known options vanish together with
 * their values. Several tests parse first without an option to see its default, then with it into
 * the same LaunchOptions.
 */
#include "platform/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

// Lets a test write a command line as a braced list. The words are borrowed pointers, so whatever
// they point to must live until the call returns.
bool parse(std::vector<const char*> words, platform::LaunchOptions& options, std::string& error) {
    return platform::parseLaunchOptions(static_cast<int>(words.size()), words.data(), options, error);
}

TEST(LaunchOptions, ShellOptionsAreTakenAndOtherWordsKeptForTheGame) {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    platform::LaunchOptions options;
    std::string error;
    // Shell options and game words are mixed on purpose: "-mute" stands between two options and
    // "x" follows the value of "--frames", so a parser that stopped at the first unknown word, or
    // took one word too many as a value, would fail.
    ASSERT_TRUE(parse({"game", "--headless", "-mute", "--frames", "3", "x", "--screenshot", "s.png", "--data",
                       "/b", "--audio-out", "a.wav"},
                      options, error));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frameLimit, 3);
    // A relative path is joined to the directory that was current during parsing.
    EXPECT_EQ(options.screenshotPath, std::string(cwd) + "/s.png"); // the program leaves for its bundle later
    EXPECT_EQ(options.bundlePath, "/b");
    EXPECT_EQ(options.audioOutPath, std::string(cwd) + "/a.wav");
    EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute", "x"}));
}

TEST(LaunchOptions, TheScreenshotIsOfTheLastFrameUnlessAnEarlierOneIsNamed) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game", "--frames", "120", "--screenshot", "/s.png"}, options, error)) << error;
    // Minus one stands for no frame named; it cannot be mistaken for a real one, as the command
    // line refuses frames below 1.
    EXPECT_EQ(options.screenshotFrame, -1);
    // The screenshot frame comes before the frame limit here, so the check that 40 lies within 120
    // cannot rely on the limit being read first.
    ASSERT_TRUE(parse({"game", "--screenshot-frame", "40", "--frames", "120"}, options, error)) << error;
    EXPECT_EQ(options.screenshotFrame, 40);
    EXPECT_EQ(options.frameLimit, 120);
    // The limit itself is still allowed: frame 40 of 40 is the last one, whereas 11 of 10 is among
    // the refused cases.
    ASSERT_TRUE(parse({"game", "--frames", "40", "--screenshot-frame", "40"}, options, error)) << error;
    EXPECT_EQ(options.screenshotFrame, 40);
}

TEST(LaunchOptions, CommandsFromStandardInputAreAskedForByTheirOwnWord) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game", "--headless"}, options, error)) << error;
    EXPECT_FALSE(options.commands);
    ASSERT_TRUE(parse({"game", "--commands", "-mute"}, options, error)) << error;
    EXPECT_TRUE(options.commands);
    EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute"}));
}

TEST(LaunchOptions, TheRefreshRateIsTheScreensOwnUnlessOneIsGiven) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game", "--headless"}, options, error)) << error;
    // Zero means that no rate was given. It cannot come from the command line, where a rate of 0
    // is refused.
    EXPECT_EQ(options.refreshRate, 0.0);
    ASSERT_TRUE(parse({"game", "--refresh-rate", "12.5", "-mute"}, options, error)) << error;
    EXPECT_EQ(options.refreshRate, 12.5);
    EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute"}));
}

TEST(LaunchOptions, TheUpdateModeIsTheApplicationsOwnUnlessOneIsGiven) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game"}, options, error)) << error;
    // Zero again marks an option that was not given; the accepted modes run from 1 to 4, and both
    // 0 and 5 are refused.
    EXPECT_EQ(options.updateMode, 0);
    for (int mode = 1; mode <= 4; ++mode) {
        // Kept in a named string because the parser is handed its c_str(), which must stay valid
        // during the call.
        const std::string text = std::to_string(mode);
        ASSERT_TRUE(parse({"game", "--update-mode", text.c_str(), "-mute"}, options, error)) << error;
        EXPECT_EQ(options.updateMode, mode);
        EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute"}));
    }
}

// The presses stay in the order of the command line and are not sorted by frame: the one for frame
// 60 remains ahead of the one for frame 7. A key may also be a punctuation mark, as in "/@7".
TEST(LaunchOptions, KeyPressesAreKeptInOrderWithTheirFrames) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game", "--press", "E@60", "--press", "/@7"}, options, error)) << error;
    ASSERT_EQ(options.keyPresses.size(), 2u);
    EXPECT_EQ(options.keyPresses[0].key, 'E');
    EXPECT_EQ(options.keyPresses[0].frame, 60);
    EXPECT_EQ(options.keyPresses[1].key, '/');
    EXPECT_EQ(options.keyPresses[1].frame, 7);
    EXPECT_EQ(options.appArguments, std::vector<std::string>{"game"});
}

TEST(LaunchOptions, TheSystemVersionIsTheDevicesOwnUnlessOneIsGiven) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"game", "--headless"}, options, error)) << error;
    EXPECT_EQ(options.systemVersion, "");
    // One, two or three numbers are accepted, and a part may have two digits, as in "10.0". The
    // text is kept as written, so "6" does not become "6.0".
    for (const char* version : {"4.3", "6", "4.3.5", "10.0"}) {
        ASSERT_TRUE(parse({"game", "--system-version", version, "-mute"}, options, error)) << version;
        EXPECT_EQ(options.systemVersion, version);
        EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute"}));
    }
}

// A refusal has two parts, a false result and an error text that is not empty, and both are
// checked for each command line.
TEST(LaunchOptions, BadOrMissingValuesAreRefused) {
    struct Case {
        std::vector<const char*> words;
    };
    // The cases cover a missing value, text that is no number, a number followed by other
    // characters ("10hz", "3x") and numbers out of range. Some depend on a neighbour: "--tap"
    // needs three values, so "5 10" lacks its last, and screenshot frame 11 lies beyond a limit of
    // 10. "nan" and "1e9" can both be read as floating-point numbers, so reading the value is not
    // enough to accept a refresh rate.
    const Case cases[] = {{{"game", "--frames"}},
                          {{"game", "--frames", "ten"}},
                          {{"game", "--frames", "0"}},
                          {{"game", "--frames", "-4"}},
                          {{"game", "--screenshot"}},
                          {{"game", "--screenshot-frame"}},
                          {{"game", "--screenshot-frame", "0"}},
                          {{"game", "--frames", "10", "--screenshot-frame", "11"}},
                          {{"game", "--data"}},
                          {{"game", "--audio-out"}},
                          {{"game", "--system-version"}},
                          {{"game", "--system-version", ""}},
                          {{"game", "--system-version", "four"}},
                          {{"game", "--system-version", "4."}},
                          {{"game", "--system-version", ".4"}},
                          {{"game", "--system-version", "4..3"}},
                          {{"game", "--system-version", "-4.3"}},
                          {{"game", "--tap", "5", "10"}},
                          {{"game", "--tap", "0", "1", "2"}},
                          {{"game", "--tap", "5", "-1", "2"}},
                          {{"game", "--tap", "5", "1", "y"}},
                          {{"game", "--press"}},
                          {{"game", "--press", "E"}},
                          {{"game", "--press", "E@"}},
                          {{"game", "--press", "@5"}},
                          {{"game", "--press", "EF@5"}},
                          {{"game", "--press", "E@0"}},
                          {{"game", "--refresh-rate"}},
                          {{"game", "--refresh-rate", "0"}},
                          {{"game", "--refresh-rate", "-30"}},
                          {{"game", "--refresh-rate", "fast"}},
                          {{"game", "--refresh-rate", "10hz"}},
                          {{"game", "--refresh-rate", "nan"}},
                          {{"game", "--refresh-rate", "1e9"}},
                          {{"game", "--update-mode"}},
                          {{"game", "--update-mode", "0"}},
                          {{"game", "--update-mode", "5"}},
                          {{"game", "--update-mode", "thread"}},
                          {{"game", "--update-mode", "3x"}}};
    for (const Case& c : cases) {
        // Fresh for each case, so an error left by an earlier one cannot satisfy the check below.
        platform::LaunchOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.words, options, error)) << c.words.back();
        EXPECT_FALSE(error.empty());
    }
}

// Each tap takes a frame, an x and a y, and the option may be repeated with game words in between.
// The frame counts from 1, but a coordinate may be 0, as the second tap's x is.
TEST(LaunchOptions, TapsKeepTheirFramesAndPointsInOrder) {
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(
        parse({"game", "--tap", "120", "40", "600", "-mute", "--tap", "150", "0", "7"}, options, error))
        << error;
    ASSERT_EQ(options.taps.size(), 2u);
    EXPECT_EQ(options.taps[0].frame, 120);
    EXPECT_EQ(options.taps[0].x, 40);
    EXPECT_EQ(options.taps[0].y, 600);
    EXPECT_EQ(options.taps[1].frame, 150);
    EXPECT_EQ(options.taps[1].x, 0);
    EXPECT_EQ(options.taps[1].y, 7);
    EXPECT_EQ(options.appArguments, (std::vector<std::string>{"game", "-mute"}));
}

} // namespace
