/*
 * Routes every time query through two replaceable function pointers, one for milliseconds and one
 * for calendar seconds, and splits calendar seconds into local date parts. The pointers are plain
 * globals, so a clock is to be swapped only while no other thread reads them.
 */
#include "plume/base/Clock.h"

#include "twf/thread/Time.h"

#include <ctime>

namespace plume {

namespace {

constexpr int kYearOrigin = 1900;
constexpr int64_t kMillisecondsPerSecond = 1000;

int64_t calendarNow() {
    return int64_t(std::time(nullptr));
}

MillisecondClock millisecondClock = &twf::getMilliseconds;
CalendarClock calendarClock = &calendarNow;

std::tm localTime(int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    // The result lands in a local struct, so callers do not share the static buffer that plain
    // localtime uses.
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

} // namespace

void setMillisecondClock(MillisecondClock clock) {
    millisecondClock = clock ? clock : &twf::getMilliseconds;
}

void setCalendarClock(CalendarClock clock) {
    calendarClock = clock ? clock : &calendarNow;
}

int64_t getTicksMs() {
    return millisecondClock();
}

int64_t getTimerMs() {
    return millisecondClock();
}

int64_t getSystemTime() {
    return calendarClock();
}

int getLocalDate(int64_t seconds) {
    return localTime(seconds).tm_mday;
}
int getLocalDay(int64_t seconds) {
    return localTime(seconds).tm_wday;
}
int getLocalFullYear(int64_t seconds) {
    // The C library counts years from 1900, so 126 becomes 2026.
    return localTime(seconds).tm_year + kYearOrigin;
}
int getLocalHours(int64_t seconds) {
    return localTime(seconds).tm_hour;
}
int getLocalMilliseconds(int64_t) {
    // The input holds whole seconds, so there is no fraction to report.
    return 0;
}
int getLocalMinutes(int64_t seconds) {
    return localTime(seconds).tm_min;
}
int getLocalMonth(int64_t seconds) {
    return localTime(seconds).tm_mon;
}
int getLocalSeconds(int64_t seconds) {
    return localTime(seconds).tm_sec;
}
int getLocalYear(int64_t seconds) {
    return localTime(seconds).tm_year;
}
int64_t getTimeMilliseconds(int64_t seconds) {
    return seconds * kMillisecondsPerSecond;
}

} // namespace plume
