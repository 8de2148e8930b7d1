// A local calendar date and time to the second, and durations as signed counts of 100-nanosecond ticks.
#pragma once

#include <cstdint>
#include <string>

namespace standard {

struct DateTime {
    static constexpr int64_t ticksPerSecond = 10'000'000;
    static constexpr int64_t ticksPerDay = ticksPerSecond * 86'400;

    int year = 1;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// True for a real calendar date (years 1-9999) and a time of day.
    bool IsValid() const;
    /// The same date at 00:00:00.
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    /// Ticks since 0001-01-01 00:00:00; only for a valid date-time.
    int64_t Ticks() const;
    /// The date-time `ticks` after 0001-01-01 00:00:00 (0 or more).
    static DateTime FromTicks(int64_t ticks);
    /// "2026-01-31 23:59:00".
    std::string ToString() const;

    friend int64_t operator-(const DateTime& a, const DateTime& b) { return a.Ticks() - b.Ticks(); }
    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend bool operator<(const DateTime& a, const DateTime& b) { return a.Ticks() < b.Ticks(); }
    friend bool operator>(const DateTime& a, const DateTime& b) { return b < a; }
};

/// Whole days in a duration of ticks, truncated toward zero.
inline int64_t WholeDays(int64_t ticks) {
    return ticks / DateTime::ticksPerDay;
}

}  // namespace standard
