#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <string>

// Reads a time text of the promotion data and the options record: "not-a-date-time", "+infinity",
// "-infinity", or a date (year-month-day, the month a number or "Jan".."Dec"), a blank and a time of
// day (hours:minutes:seconds with an optional fraction). A text without a blank is the date at
// midnight. Never fails: a field out of its range is logged with the date library's own text and
// replaced by the lowest value of the range; a day past the end of its month is logged and counts on
// into the next month; a result outside the library's years is logged and is not-a-date-time.
boost::posix_time::ptime ParsePosixTime(const std::string& text);

// `before` the text up to the first `separator`, `after` the rest; both the whole text when the
// separator does not occur. Always true.
bool SplitAtChar(const std::string& text, char separator, std::string& before, std::string& after);

// The date library's default text: "2012-May-03 10:00:00", ".250000" only for a fraction, and the
// names of the special values.
std::string FormatPosixTime(const boost::posix_time::ptime& time);
