/*
 * Checks DateTime's conversion to ticks and back, and its test for real calendar dates. Ticks
 * count from the start of year 1, so subtracting two dates gives a span that WholeDays turns into
 * days.
 */
#include <gtest/gtest.h>

#include "standard/frame/DateTime.h"

using standard::DateTime;

namespace {

TEST(DateTimeTest, TicksCountFromTheFirstDayAndRoundTrip) {
    EXPECT_EQ((DateTime{1, 1, 1, 0, 0, 0}).Ticks(), 0);
    EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}).Ticks(), 719'162 * DateTime::ticksPerDay);
    EXPECT_EQ((DateTime{2026, 3, 10, 0, 0, 1}) - (DateTime{2026, 3, 10, 0, 0, 0}), DateTime::ticksPerSecond);
    // Leap days, year ends and both ends of the range are where day counting is most easily off by
    // one.
    const DateTime dates[] = {{1, 1, 1, 0, 0, 0},        {1600, 2, 29, 12, 0, 0},  {1900, 3, 1, 0, 0, 0},
                              {2000, 2, 29, 23, 59, 59}, {2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 0, 30, 0},
                              {9999, 12, 31, 23, 59, 59}};
    for (const DateTime& d : dates) EXPECT_EQ(DateTime::FromTicks(d.Ticks()), d) << d.ToString();
    // The span is 25 hours, and the hour beyond a full day is dropped.
    EXPECT_EQ(standard::WholeDays((DateTime{2027, 1, 1, 0, 0, 0}) - (DateTime{2026, 12, 30, 23, 0, 0})), 1);
}

TEST(DateTimeTest, OnlyRealDatesAreValid) {
    struct Case {
        DateTime date;
        bool valid;
    };
    // Century years are leap years only when divisible by 400, so 29 February exists in 2000 but
    // not in 1900.
    const Case cases[] = {
        {{2028, 2, 29, 0, 0, 0}, true},  {{2026, 2, 29, 0, 0, 0}, false}, {{1900, 2, 29, 0, 0, 0}, false},
        {{2000, 2, 29, 0, 0, 0}, true},  {{2026, 4, 31, 0, 0, 0}, false}, {{2026, 13, 1, 0, 0, 0}, false},
        {{2026, 0, 1, 0, 0, 0}, false},  {{2026, 1, 0, 0, 0, 0}, false},  {{2026, 1, 1, 24, 0, 0}, false},
        {{2026, 1, 1, 0, 60, 0}, false}, {{0, 1, 1, 0, 0, 0}, false},     {{10000, 1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.date.IsValid(), c.valid) << c.date.ToString();
}

}  // namespace
