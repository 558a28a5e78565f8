/*
 * Checks that boost::throw_exception ends the program after reporting the text of the exception,
 * through the logger when one is set and on the standard error otherwise. Each death statement
 * runs in a child process, whose output is matched against the pattern.
 */
#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"

#include <boost/throw_exception.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Writes each line with its level to the standard error, where the death test reads it.
class StderrLogger : public lumora::ILogger {
public:
    int getLogLevel() const override { return lumora::ELL_TASK; }
    void setLogLevel(int) override {}
    void log(const char* text, int level) override { std::fprintf(stderr, "[%d] %s\n", level, text); }
    void log(const char* text, const char*, int level) override { log(text, level); }
    void logf(int level, const char* format, va_list arguments) override {
        // Longer texts are cut to 255 characters.
        char text[256];
        std::vsnprintf(text, sizeof(text), format, arguments);
        log(text, level);
    }
};

TEST(BoostHookDeathTest, ThrowLogsTheTextAsAnErrorAndEndsTheProgram) {
    // The logger is set in the child alone, so the test process never points to this local object.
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
