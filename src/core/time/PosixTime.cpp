/*
 * Turns date and time texts into boost ptime values and back. ParsePosixTime handles the special
 * names first, cuts the text at its first blank and adds the duration read from the second half to
 * the date read from the first. A shared range check logs a bad field and substitutes the range's
 * lowest value, so parsing carries on to a final check of the whole result.
 */
#include "core/time/PosixTime.h"

#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/time_formatters.hpp>
#include <boost/tokenizer.hpp>

#include <algorithm>
#include <cstdint>
#include <locale>
#include <sstream>
#include <vector>

namespace pt = boost::posix_time;
namespace greg = boost::gregorian;

namespace {

struct FieldRange {
    int64_t lowest;
    int64_t highest;
    const char* error; // the date library's text for a value outside the range
};

// The ranges of the date library's checked year, month and day.
constexpr FieldRange kYear = {1400, 9999, "Year is out of valid range: 1400..9999"};
constexpr FieldRange kMonth = {1, 12, "Month number is out of range 1..12"};
constexpr FieldRange kDay = {1, 31, "Day of month value is out of range 1..31"};
// Hours that cannot be read become INT32_MIN, about 245,000 years, so the sum in ParsePosixTime
// leaves the valid years and ends as not-a-date-time.
constexpr FieldRange kHours = {INT32_MIN, INT32_MAX,
                               "bad lexical cast: source type value could not be "
                               "interpreted as target"};
// Values above 59 are accepted and carry over: "00:90:00" is an hour and a half.
constexpr FieldRange kMinutesOrSeconds = {0, UINT16_MAX, kHours.error};
constexpr const char* kBadDayForMonth = "Day of month is not valid for year";
constexpr const char* kOutOfRange = "Time is out of the date library's range";

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kFractionDigits = 6;

// The same line the date library's error hook writes; the parse goes on.
void reportDateError(const char* text) {
    lumora::os::Printer::logf(lumora::ELL_ERROR, "%s", text);
}

// Runs of separators count as one and no empty words come out: "10::30" gives "10" and "30", and a
// leading '-' vanishes.
std::vector<std::string> split(const std::string& text, const char* separators) {
    const boost::char_separator<char> separator(separators);
    const boost::tokenizer<boost::char_separator<char>> tokens(text, separator);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

// The leading decimal integer of the word, as a stream reads it.
bool readInteger(const std::string& word, int64_t& value) {
    // Text after the digits is ignored, so "12x" reads as 12; a leading zero stays decimal, so
    // "08" is 8.
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> value);
}

// A month name or number.
bool readMonth(const std::string& word, int64_t& value) {
    // The match is case-sensitive: "May" sits at index 4 and gives 5, while "may" falls through to
    // readInteger and fails.
    const auto* name = std::find(std::begin(kMonthNames), std::end(kMonthNames), word);
    if (name != std::end(kMonthNames)) {
        value = name - std::begin(kMonthNames) + 1;
        return true;
    }
    return readInteger(word, value);
}

// The value when it was read and lies in the range; otherwise the report and the lowest value.
int64_t checked(bool read, int64_t value, const FieldRange& range) {
    if (read && value >= range.lowest && value <= range.highest) return value;
    reportDateError(range.error);
    return range.lowest;
}

// A missing word counts as unread, so the date text "2012" logs twice and becomes 1 January 2012.
int64_t field(const std::vector<std::string>& words, size_t index, const FieldRange& range) {
    int64_t value = 0;
    const bool read = index < words.size() && readInteger(words[index], value);
    return checked(read, value, range);
}

greg::date readDate(const std::string& text) {
    std::string blanked = text;
    std::replace(blanked.begin(), blanked.end(), '-', ' ');
    const std::vector<std::string> words = split(blanked, " ");
    const int64_t year = field(words, 0, kYear);
    int64_t month = 0;
    const bool monthRead = words.size() > 1 && readMonth(words[1], month);
    month = checked(monthRead, month, kMonth);
    const int64_t day = field(words, 2, kDay);
    if (day > greg::gregorian_calendar::end_of_month_day(static_cast<unsigned short>(year),
                                                         static_cast<unsigned short>(month)))
        reportDateError(kBadDayForMonth);
    // Starting from day 1 avoids the exception the date constructor throws for a day its month
    // lacks: 2023-02-30 becomes 1 February plus 29 days, which is 2 March.
    return greg::date(static_cast<unsigned short>(year), static_cast<unsigned short>(month), 1) +
           greg::days(day - 1);
}

// Digits beyond the sixth are dropped, fewer digits are filled up to microseconds.
int64_t fraction(const std::string& digits) {
    const std::string kept = digits.substr(0, kFractionDigits);
    const bool allDigits = std::all_of(kept.begin(), kept.end(), [](char c) { return c >= '0' && c <= '9'; });
    int64_t value = 0;
    const bool read = allDigits && readInteger(kept, value);
    value = checked(read, value, {0, 999999, kHours.error});
    // "25" leaves four places to fill, so 25 becomes 250000 microseconds.
    for (size_t i = kept.size(); i < size_t(kFractionDigits); ++i)
        value *= 10;
    return value;
}

pt::time_duration readDuration(const std::string& text) {
    if (text.empty()) return pt::time_duration(0, 0, 0);
    const std::vector<std::string> fields = split(text, "-:,.");
    const int64_t hours = fields.empty() ? 0 : field(fields, 0, kHours);
    const int64_t minutes = fields.size() > 1 ? field(fields, 1, kMinutesOrSeconds) : 0;
    const int64_t seconds = fields.size() > 2 ? field(fields, 2, kMinutesOrSeconds) : 0;
    const int64_t micros = fields.size() > 3 ? fraction(fields[3]) : 0;
    const pt::time_duration duration =
        pt::hours(hours) + pt::minutes(minutes) + pt::seconds(seconds) + pt::microseconds(micros);
    // The split has dropped the sign, so it is taken from the text: "-01:30:00" adds up to 90
    // minutes and is then inverted as a whole.
    return text[0] == '-' ? duration.invert_sign() : duration;
}

} // namespace

bool SplitAtChar(const std::string& text, char separator, std::string& before, std::string& after) {
    const std::string::size_type at = text.find(separator);
    if (at == std::string::npos) {
        before = after = text;
        return true;
    }
    before = text.substr(0, at);
    after = text.substr(at + 1);
    return true;
}

pt::ptime ParsePosixTime(const std::string& text) {
    if (text == "not-a-date-time") return pt::ptime(pt::not_a_date_time);
    if (text == "+infinity") return pt::ptime(pt::pos_infin);
    if (text == "-infinity") return pt::ptime(pt::neg_infin);
    std::string datePart, timePart;
    SplitAtChar(text, ' ', datePart, timePart);
    // Without a blank SplitAtChar puts the whole text in both halves; left there, "2012-05-03"
    // would also count as 2012 hours, 5 minutes and 3 seconds.
    if (text.find(' ') == std::string::npos) timePart.clear();
    const pt::ptime result = pt::ptime(readDate(datePart)) + readDuration(timePart);
    const pt::ptime earliest(greg::date(kYear.lowest, 1, 1));
    const pt::ptime latest(greg::date(kYear.highest, 12, 31), pt::hours(24) - pt::microseconds(1));
    if (result < earliest || result > latest) {
        reportDateError(kOutOfRange);
        return pt::ptime(pt::not_a_date_time);
    }
    return result;
}

// The month name and six-digit fraction written here are forms ParsePosixTime reads back.
std::string FormatPosixTime(const pt::ptime& time) {
    return pt::to_simple_string(time);
}
