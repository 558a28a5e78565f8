/*
 * Checks in death tests how boost::throw_exception ends the program: with a logger set, the text
 * arrives there with its level, and without one it still reaches the standard error.
 */
#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"
#include "twf/log/Log.h"

#include <boost/throw_exception.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Writes each line with its level to the standard error, where the death test reads it.
class StderrLogger : public lumora::ILogger {
public:
    int getLogLevel() const override { return lumora::ELL_TASK; }
    void setLogLevel(int) override {}
    void log(const char* text, int level) override {
        twf::logf(twf::kStandardError, twf::LogSeverity::Info, "[%d] %s\n", level, text);
    }
    void log(const char* text, const char*, int level) override { log(text, level); }
};

// The statement runs in the death test's child process, so the logger set there does not reach
// other tests. The expected text is a regular expression, hence the escaped brackets.
TEST(BoostHookDeathTest, ThrowLogsTheTextAsAnErrorAndEndsTheProgram) {
    EXPECT_DEATH(
        {
            StderrLogger logger;
            lumora::os::Printer::setLogger(&logger);
            boost::throw_exception(std::runtime_error("bad lexical cast: \"12x\""));
        },
        "\\[3\\] bad lexical cast: \"12x\"");
}

TEST(BoostHookDeathTest, WithoutALoggerTheTextGoesToStandardError) {
    EXPECT_DEATH(boost::throw_exception(std::out_of_range("index past the end")), "index past the end");
}

} // namespace
