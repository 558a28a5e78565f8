/*
 * Follows a log line from the entry functions to its two destinations: the listener, here a
 * LogCapture, and the channel's own write function. The fixture's channel stores its lines in a
 * global list along with the number of lines the capture held at that moment, which makes the
 * order of the two visible. The last tests use the standard channels and the platform log, and
 * compare what really reaches stdout and stderr.
 */
#include "twf/log/Log.h"
#include "platform/device/Device.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using twf::LogSeverity;

// A channel that keeps what it is asked to write, and what the listener had seen by then.
struct Written {
    std::string text;
    std::string subject;
    LogSeverity severity;
    size_t linesCapturedBefore;
};
std::vector<Written> written;
// A channel's function is given nothing but the line, so the capture to ask has to be reachable
// through a global.
testsupport::LogCapture* activeCapture = nullptr;

// Copies the text and subject into strings, so the list does not depend on how long the line
// lives. A missing subject is null and is stored as an empty string.
void keep(const twf::LogLine& line) {
    written.push_back({line.text, line.subject ? line.subject : "", line.severity,
                       activeCapture ? activeCapture->lines().size() : 0});
}

const twf::LogChannel kKept{"kept", &keep};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and would otherwise still hold the lines of the test before.
        written.clear();
        activeCapture = &capture_;
    }
    // The capture goes away with the fixture, so the global pointer must not outlast it.
    void TearDown() override { activeCapture = nullptr; }

    testsupport::LogCapture capture_;
};

TEST_F(LogTest, TheListenerSeesEachLineBeforeItsChannelWritesIt) {
    twf::log(kKept, LogSeverity::Warning, "adding texture a.png: repacking", "a.png");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text, "adding texture a.png: repacking");
    EXPECT_EQ(written[0].subject, "a.png");
    EXPECT_EQ(written[0].severity, LogSeverity::Warning);
    // A count of 1 means the listener already had the line when the channel wrote it; the reverse
    // order would give 0.
    EXPECT_EQ(written[0].linesCapturedBefore, 1u);

    const std::vector<testsupport::LogCapture::Line> lines = capture_.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, "kept");
    EXPECT_EQ(lines[0].severity, LogSeverity::Warning);
    EXPECT_EQ(lines[0].text, "adding texture a.png: repacking");
    EXPECT_EQ(lines[0].subject, "a.png");
}

// A null text reaches neither the channel nor the listener, so callers need no check of their own.
TEST_F(LogTest, ANullTextIsNoLine) {
    twf::log(kKept, LogSeverity::Error, nullptr);
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(capture_.lines().empty());
}

// What the kept channel was given for one formatted line.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Answers the newest stored line, because the list grows with each call within a test. The marker
// text shows up in a failed comparison when no line came through at all.
std::string formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    twf::vlogf(kKept, LogSeverity::Info, format, arguments);
    va_end(arguments);
    return written.empty() ? std::string("<nothing>") : written.back().text;
}

// The C library's conversions, not the framework formatter's: 64-bit "l", "z", "p" with its prefix,
// "e" and "g" in their own forms.
TEST_F(LogTest, FormatsAsTheCLibraryDoes) {
    EXPECT_EQ(formatted("%ld", 5000000000L), "5000000000");
    EXPECT_EQ(formatted("size %zu", size_t{12}), "size 12");
    EXPECT_EQ(formatted("%p", reinterpret_cast<void*>(uintptr_t{16})), "0x10");
    EXPECT_EQ(formatted("%e %g", 1.5, 0.25), "1.500000e+00 0.25");
    // The number is padded on the left to six places, the word on the right to four; the bars make
    // the trailing blanks visible.
    EXPECT_EQ(formatted("%6.2f|%-4s|", 3.14159, "ab"), "  3.14|ab  |");
}

// The result has 5002 characters, the brackets included, and would show the limit of a fixed
// buffer.
TEST_F(LogTest, LongLinesAreNeverCut) {
    const std::string message(5000, 'x');
    twf::logf(kKept, LogSeverity::Info, "[%s]", message.c_str());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text, "[" + message + "]");
}

// Lets a failing function log and return in one statement. A count of 8 passes without a line; 9
// logs one and gives back false.
TEST_F(LogTest, LogAndReturnAnswersTheResultAfterLogging) {
    const auto check = [](int count) -> bool {
        if (count > 8) return twf::logAndReturn(false, kKept, LogSeverity::Error, "Bad count", "list.bin");
        return true;
    };
    EXPECT_TRUE(check(8));
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(check(9));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text, "Bad count");
    EXPECT_EQ(written[0].subject, "list.bin");
    EXPECT_EQ(written[0].severity, LogSeverity::Error);
    // The type is spelled out because a bare nullptr would not deduce to int*.
    int* none = twf::logAndReturn<int*>(nullptr, kKept, LogSeverity::Warning, "No block");
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(written.size(), 2u);
}

// The newest capture takes over as listener and hands the role back when its scope ends. Neither
// one sees the other's line.
TEST_F(LogTest, ACaptureInsideAnotherGetsTheLinesUntilItEnds) {
    {
        testsupport::LogCapture inner;
        twf::log(kKept, LogSeverity::Info, "inner");
        EXPECT_EQ(inner.textsOf(kKept), std::vector<std::string>{"inner"});
    }
    twf::log(kKept, LogSeverity::Info, "outer");
    EXPECT_EQ(capture_.textsOf(kKept), std::vector<std::string>{"outer"});
}

TEST(LogChannelsTest, StandardChannelsWriteTheTextAsItIs) {
    testsupport::LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The line break comes from the format; the channel adds none of its own, as the exact
    // comparison below shows.
    twf::logf(twf::kStandardOutput, LogSeverity::Info, "Memory stats:\n");
    twf::logf(twf::kStandardError, LogSeverity::Error, "Cannot enter %s\n", "/nowhere");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "Memory stats:\n");
    EXPECT_EQ(err, "Cannot enter /nowhere\n");
    EXPECT_TRUE(capture.contains(twf::kStandardOutput, "Memory stats:\n"));
    EXPECT_TRUE(capture.contains(twf::kStandardError, "Cannot enter /nowhere\n"));
}

// The platform layer sits below the framework; its system log reaches the entry all the same.
TEST(LogChannelsTest, ThePlatformLogPassesTheEntryToStandardError) {
    testsupport::LogCapture capture;
    ::testing::internal::CaptureStderr();
    // Goes to standard error, yet carries the severity Info: the stream does not imply an error.
    // %f prints six decimals, hence 480.000000.
    platform::log("Screen mode #%d %fx%f\n", 1, 480.0, 320.0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Screen mode #1 480.000000x320.000000\n");
    const std::vector<testsupport::LogCapture::Line> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, "stderr");
    EXPECT_EQ(lines[0].severity, LogSeverity::Info);
    EXPECT_EQ(lines[0].text, "Screen mode #1 480.000000x320.000000\n");
}

} // namespace
