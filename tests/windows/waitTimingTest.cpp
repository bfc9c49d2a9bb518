// Windows' clock and wait arithmetic: counter readings to nanoseconds, deadlines to waits.
#include "platform/windows/waitTiming.h"

#include <gtest/gtest.h>

namespace {

using platform::counterToNs;
using platform::relativeDueTime;
using platform::sleepMs;

TEST(WaitTiming, CounterReadingsBecomeExactNanosecondsWithoutOverflow) {
    struct Case {
        std::int64_t counter, frequency, ns;
    };
    constexpr std::int64_t year = 365LL * 24 * 3600;
    const Case cases[] = {
        {0, 10000000, 0},
        {1, 10000000, 100},                        // the usual 10 MHz counter
        {10000000, 10000000, 1000000000},
        {12345678, 10000000, 1234567800},
        {3, 3, 1000000000},
        {1, 3, 333333333},                         // rounds down, never ahead of time
        {2, 3, 666666666},
        {year * 10000000, 10000000, year * 1000000000},          // a year at 10 MHz
        {year * 3000000000, 3000000000, year * 1000000000},      // a year at a 3 GHz TSC
        {100 * year * 10000000 + 7, 10000000, 100 * year * 1000000000 + 700},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(counterToNs(c.counter, c.frequency), c.ns) << c.counter << " at " << c.frequency;
    }
}

TEST(WaitTiming, ATimerWaitIsRelativeAndNeverEndsBeforeTheDeadline) {
    struct Case {
        std::int64_t now, deadline, due;
    };
    constexpr std::int64_t now = 9000000000;
    const Case cases[] = {
        {now, now + 1, -1},             // a nanosecond is a whole 100 ns unit
        {now, now + 100, -1},
        {now, now + 101, -2},
        {now, now + 16666666, -166667}, // a frame at 60 Hz
        {now, now + 1000000000, -10000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relativeDueTime(c.now, c.deadline), c.due) << c.deadline - c.now;
        // Negative: SetWaitableTimer reads a positive due time as a date, and 0 as now.
        EXPECT_LT(relativeDueTime(c.now, c.deadline), 0);
    }
}

TEST(WaitTiming, ASleepInMillisecondsRoundsUp) {
    constexpr std::int64_t now = 9000000000;
    const std::pair<std::int64_t, std::uint32_t> cases[] = {
        {1, 1}, {999999, 1}, {1000000, 1}, {1000001, 2}, {16666666, 17}, {2000000000, 2000},
    };
    for (const auto& [wait, ms] : cases) EXPECT_EQ(sleepMs(now, now + wait), ms) << wait;
}

}  // namespace
