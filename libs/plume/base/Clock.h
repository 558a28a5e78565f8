#pragma once

#include <cstdint>

namespace plume {

using MillisecondClock = int64_t (*)();
using CalendarClock = int64_t (*)();

// Test seams: null restores the framework's monotonic clock and the C library's calendar time.
void setMillisecondClock(MillisecondClock clock);
void setCalendarClock(CalendarClock clock);

// The monotonic clock in milliseconds: the root's advance, the collector's budget and timers read the
// first, ActionScript's getTimer and the Player's start time the second.
int64_t getTicksMs();
int64_t getTimerMs();
// Calendar time in seconds.
int64_t getSystemTime();

// Local time of a calendar time in seconds, for the Date class.
int getLocalDate(int64_t seconds);     // 1 to 31
int getLocalDay(int64_t seconds);      // 0 = Sunday
int getLocalFullYear(int64_t seconds); // e.g. 2026
int getLocalHours(int64_t seconds);
int getLocalMilliseconds(int64_t seconds); // always 0
int getLocalMinutes(int64_t seconds);
int getLocalMonth(int64_t seconds); // 0 to 11
int getLocalSeconds(int64_t seconds);
int getLocalYear(int64_t seconds); // years since 1900
int64_t getTimeMilliseconds(int64_t seconds);

} // namespace plume
