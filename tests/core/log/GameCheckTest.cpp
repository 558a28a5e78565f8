// The game's checks: a failed check logs its condition and place and returns; a broken assertion
// logs and aborts while assertions are on, and is not evaluated while they are off.
#include "core/log/Check.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

int halfOfEven(int value, int& failedLine) {
    failedLine = __LINE__ + 1;
    GAME_CHECK_OR(value % 2 == 0, -1);
    return value / 2;
}

void countIfPositive(int value, int& count) {
    GAME_CHECK(value > 0);
    ++count;
}

TEST(GameCheckTest, APassedCheckGoesOnAndLogsNothing) {
    testsupport::LogCapture log;
    int line = 0;
    int count = 0;
    EXPECT_EQ(halfOfEven(8, line), 4);
    countIfPositive(1, count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameCheckTest, AFailedCheckLogsOneLineNamingItsConditionAndPlaceAndReturns) {
    testsupport::LogCapture log;
    int line = 0;
    EXPECT_EQ(halfOfEven(7, line), -1) << "the check's result";
    int count = 0;
    countIfPositive(0, count);
    EXPECT_EQ(count, 0) << "the function returned";
    const std::vector<std::string> errors = log.textsOf(twf::kStandardError);
    ASSERT_EQ(errors.size(), 2u);
    const std::string place = std::string(__FILE__) + ":" + std::to_string(line) + ")\n";
    EXPECT_EQ(errors[0], "Check failed: value % 2 == 0 (" + place);
    EXPECT_EQ(errors[1].rfind("Check failed: value > 0 (", 0), 0u) << errors[1];
    EXPECT_EQ(log.lines()[0].severity, twf::LogSeverity::Error);
}

// A place under the game's own src/ (the build names it, whole or from the build folder) is named from
// there; one elsewhere, even under another folder named src (a checkout may lie in one), keeps its
// whole path.
TEST(GameCheckTest, APlaceIsNamedFromTheGamesSourcesAndOnlyThere) {
    const std::string root = GAME_SOURCE_ROOT;
    ASSERT_EQ(root.back(), '/');
    struct Case {
        std::string file;
        std::string named;
    };
    const Case cases[] = {
        {root + "game/goals/Example.cpp", "game/goals/Example.cpp"},
        {std::string(GAME_SOURCE_ROOT_FROM_BUILD) + "game/goals/Example.cpp", "game/goals/Example.cpp"},
        {"/any/checkout/src/game/goals/Example.cpp", "/any/checkout/src/game/goals/Example.cpp"},
        {root.substr(0, root.size() - 1) + "x/game/Example.cpp",
         root.substr(0, root.size() - 1) + "x/game/Example.cpp"},
        {"game/goals/Example.cpp", "game/goals/Example.cpp"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        core::LogFailedCheck("false", c.file.c_str(), 8);
        EXPECT_EQ(log.textsOf(twf::kStandardError),
                  std::vector<std::string>{"Check failed: false (" + c.named + ":8)\n"})
            << c.file;
    }
}

TEST(GameCheckDeathTest, ABrokenAssertionLogsAndAbortsWhileAssertionsAreOn) {
    EXPECT_DEATH(
        {
            setenv("FABLEMOOR_ASSERTIONS", "1", 1);
            GAME_ASSERT(1 + 1 == 3);
        },
        "Assertion failed: 1 \\+ 1 == 3 \\(");
}

#ifdef NDEBUG
TEST(GameCheckDeathTest, AnAssertionIsNotEvaluatedWhileAssertionsAreOff) {
    EXPECT_EXIT(
        {
            unsetenv("FABLEMOOR_ASSERTIONS");
            bool evaluated = false;
            GAME_ASSERT((evaluated = true) && false);
            std::exit(evaluated ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
#endif

} // namespace
