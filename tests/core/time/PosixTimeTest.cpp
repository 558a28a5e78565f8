#include "core/time/PosixTime.h"

#include "support/CapturingLogger.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <gtest/gtest.h>

namespace pt = boost::posix_time;
namespace greg = boost::gregorian;

namespace {

TEST(PosixTimeTest, ParsesTheTable) {
    struct Case {
        const char* text;
        pt::ptime expected;
        const char* logged; // "" when nothing is logged
    };
    const pt::ptime may3(greg::date(2012, 5, 3));
    const Case cases[] = {
        {"2012-05-03 10:00:00", may3 + pt::hours(10), ""},
        {"2012-May-03 10:00:00", may3 + pt::hours(10), ""},
        {"2012-May-03 10:00:00.250000", may3 + pt::hours(10) + pt::microseconds(250000), ""},
        {"2012-05-03 10:00:00.5", may3 + pt::hours(10) + pt::microseconds(500000), ""},
        {"2012-05-03 10:00:00.1234567", may3 + pt::hours(10) + pt::microseconds(123456), ""},
        {"2012-02-30 00:00:00", pt::ptime(greg::date(2012, 3, 1)), "Day of month is not valid for year"},
        {"2011-04-31 12:00:00", pt::ptime(greg::date(2011, 5, 1)) + pt::hours(12),
         "Day of month is not valid for year"},
        {"1399-01-01 00:00:00", pt::ptime(greg::date(1400, 1, 1)), "Year is out of valid range: 1400..9999"},
        {"2012-13-05 00:00:00", pt::ptime(greg::date(2012, 1, 5)), "Month number is out of range 1..12"},
        {"2012-Foo-05 00:00:00", pt::ptime(greg::date(2012, 1, 5)), "Month number is out of range 1..12"},
        {"2012-05-00 00:00:00", pt::ptime(greg::date(2012, 5, 1)),
         "Day of month value is out of range 1..31"},
        {"2012-05-03 -01:30:00", may3 - pt::minutes(90), ""},
        {"2012-05-03 ", may3, ""},
        {"2012-05-03", may3, ""},
        {"not-a-date-time", pt::ptime(pt::not_a_date_time), ""},
        {"+infinity", pt::ptime(pt::pos_infin), ""},
        {"2012-05-03 99999999:00:00", pt::ptime(pt::not_a_date_time),
         "Time is out of the date library's range"},
    };
    for (const Case& c : cases) {
        testsupport::CapturingLogger logger;
        EXPECT_EQ(c.expected, ParsePosixTime(c.text)) << c.text;
        if (*c.logged) {
            EXPECT_TRUE(logger.contains(c.logged)) << c.text;
        } else {
            EXPECT_TRUE(logger.entries.empty()) << c.text << ": " << logger.entries.front().text;
        }
    }
}

TEST(PosixTimeTest, UnreadableTextIsTheEarliestDate) {
    testsupport::CapturingLogger logger;
    EXPECT_EQ(pt::ptime(greg::date(1400, 1, 1)), ParsePosixTime("garbage"));
    EXPECT_TRUE(logger.contains("Year is out of valid range: 1400..9999"));
    EXPECT_EQ(pt::ptime(greg::date(1400, 1, 1)), ParsePosixTime(""));
}

TEST(PosixTimeTest, WritesTheLibraryDefaultText) {
    const pt::ptime may3(greg::date(2012, 5, 3), pt::hours(10));
    EXPECT_EQ("2012-May-03 10:00:00", FormatPosixTime(may3));
    EXPECT_EQ("2012-May-03 10:00:00.250000", FormatPosixTime(may3 + pt::microseconds(250000)));
    EXPECT_EQ("not-a-date-time", FormatPosixTime(pt::ptime(pt::not_a_date_time)));
    EXPECT_EQ("+infinity", FormatPosixTime(pt::ptime(pt::pos_infin)));
    EXPECT_EQ("-infinity", FormatPosixTime(pt::ptime(pt::neg_infin)));
}

TEST(PosixTimeTest, WrittenTextsReadBack) {
    const pt::ptime times[] = {pt::ptime(greg::date(2012, 5, 3), pt::hours(10)),
                               pt::ptime(greg::date(1999, 12, 31), pt::microseconds(86399999999)),
                               pt::ptime(pt::not_a_date_time), pt::ptime(pt::neg_infin)};
    for (const pt::ptime& time : times)
        EXPECT_EQ(time, ParsePosixTime(FormatPosixTime(time))) << FormatPosixTime(time);
}

TEST(PosixTimeTest, SplitsAtTheFirstSeparator) {
    std::string before, after;
    EXPECT_TRUE(SplitAtChar("a b c", ' ', before, after));
    EXPECT_EQ("a", before);
    EXPECT_EQ("b c", after);
    EXPECT_TRUE(SplitAtChar("abc", ' ', before, after));
    EXPECT_EQ("abc", before);
    EXPECT_EQ("abc", after);
}

} // namespace
