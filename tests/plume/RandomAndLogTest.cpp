/*
 * Checks three process-wide services of the player: the random sequence, the log path to the host
 * and the clocks. The log tests put a recording host on the stack and compare the formatted lines
 * it collects. The clock test swaps in functions with fixed results and takes them out again at
 * its end, because the replacement would otherwise reach into later tests.
 */
#include "plume/base/Clock.h"
#include "plume/base/Log.h"
#include "plume/base/Random.h"

#include "support/LogCapture.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected values hold from the initial state, so the reset comes before the first draw; the
// second reset shows that the sequence starts over after two draws.
TEST(PlumeRandomTest, TheFirstDrawsFromTheInitialStateAreKnown) {
    plume::resetRandom();
    EXPECT_EQ(plume::nextRandom(), 0xBCDDA782u);
    EXPECT_EQ(plume::nextRandom(), 0xBD953ACCu);
    plume::resetRandom();
    EXPECT_EQ(plume::nextRandom(), 0xBCDDA782u);
}

TEST(PlumeLogTest, MessagesAndErrorsReachTheHostWithTheirTypeCutAt500Bytes) {
    plume::logMsg("lost %d\n", 1); // no host: nothing happens
    testsupport::PlumeRecordingHost host;
    plume::logMsg("loaded %s\n", "menu.swf");
    plume::logError("error: %d\n", 7);
    // The 800 characters arrive as 499, one less than the limit of 500.
    plume::logMsg("%s", std::string(800, 'x').c_str());
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0], (testsupport::PlumeRecordingHost::Line{0, "loaded menu.swf\n"}));
    EXPECT_EQ(host.lines[1], (testsupport::PlumeRecordingHost::Line{1, "error: 7\n"}));
    EXPECT_EQ(host.lines[2].text, std::string(499, 'x'));
}

int64_t fixedMilliseconds() {
    return 123456;
}
int64_t fixedCalendar() {
    return 86400 * 365;
}

// On their way to the host the lines pass the framework's log entry on the player's channel.
TEST(PlumeLogTest, MessagesAndErrorsPassTheLogEntryOnThePlayersChannel) {
    testsupport::LogCapture capture;
    testsupport::PlumeRecordingHost host;
    plume::logMsg("*** no tag loader for type %d\n", 77);
    plume::logError("error: %s\n", "broken");
    const std::vector<testsupport::LogCapture::Line> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].channel, "plume");
    // The same message has warning severity in the log entry but type LOG_MESSAGE at the host.
    EXPECT_EQ(lines[0].severity, twf::LogSeverity::Warning);
    EXPECT_EQ(lines[1].channel, "plume");
    EXPECT_EQ(lines[1].severity, twf::LogSeverity::Error);
    EXPECT_EQ(host.lines, (std::vector<testsupport::PlumeRecordingHost::Line>{
                              {plume::HostInterface::LOG_MESSAGE, "*** no tag loader for type 77\n"},
                              {plume::HostInterface::LOG_ERROR, "error: broken\n"}}));
}

TEST(PlumeClockTest, TheClocksFollowTheirSeams) {
    plume::setMillisecondClock(&fixedMilliseconds);
    plume::setCalendarClock(&fixedCalendar);
    EXPECT_EQ(plume::getTicksMs(), 123456);
    EXPECT_EQ(plume::getTimerMs(), 123456);
    EXPECT_EQ(plume::getSystemTime(), 86400 * 365);
    // This result comes from the argument, 5 * 1000, and not from the fixed clocks.
    EXPECT_EQ(plume::getTimeMilliseconds(5), 5000);
    EXPECT_EQ(plume::getLocalMilliseconds(5), 0);
    // Null takes the fixed functions out again; the last check sees that the calendar has left the
    // fixed value of 31536000.
    plume::setMillisecondClock(nullptr);
    plume::setCalendarClock(nullptr);
    EXPECT_NE(plume::getSystemTime(), 86400 * 365);
}

} // namespace
