/*
 * Converts between calendar fields and a count of 100-nanosecond ticks from 0001-01-01. Both
 * directions pass through a day number whose years begin in March, so the leap day comes last in
 * its year. Neither checks its input, so IsValid belongs before Ticks, and before the header's
 * subtraction and ordering, which are built on Ticks.
 */
#include "standard/frame/DateTime.h"

#include <cstdio>

namespace standard {

namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// 1970-01-01 counted in days from 0001-01-01.
constexpr int64_t unixEpochDay = 719'162;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant's algorithm.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, the division gives the days before each month: 0 for March, 31 for
    // April, 306 for January.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468 + unixEpochDay;
}

}  // namespace

bool DateTime::IsValid() const {
    // The month has to be in range before DaysInMonth uses it as a table index.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int64_t DateTime::Ticks() const {
    const int64_t days = DaysFromCivil(year, month, day);
    return days * ticksPerDay + (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * ticksPerSecond;
}

DateTime DateTime::FromTicks(int64_t ticks) {
    int64_t days = ticks / ticksPerDay;
    // A fraction of a second is dropped here.
    int64_t seconds = (ticks % ticksPerDay) / ticksPerSecond;
    // Inverse of DaysFromCivil, counted from 1970-01-01.
    int64_t z = days - unixEpochDay + 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // Leap days are taken out before dividing, so a leap year's last day stays in its year: doe
    // 1460 gives 1459 / 365 = 3, not 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    return {int(y), int(m), int(d), int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
}

std::string DateTime::ToString() const {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

}  // namespace standard
