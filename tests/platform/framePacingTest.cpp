// Frame pacing arithmetic on a simulated clock: the grid holds, late frames catch up,
// stalls re-anchor instead of fast-forwarding, a coarse timer keeps the rate, and presents
// that outrun the display show.
#include "platform/framePacing.h"
#include "platform/stepClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::FrameGrid;
using platform::nextFrameDeadline;

constexpr std::int64_t period = 16666666;  // 60 Hz
constexpr std::int64_t start = 5000000000;  // any non-zero monotonic time

// Runs frames whose work (from waking to presenting) takes the given times, sleeping as
// flip would, and returns the time each frame's wait ended.
std::vector<std::int64_t> wakeTimes(const std::vector<std::int64_t>& work) {
    FrameGrid grid{period, 0};
    std::vector<std::int64_t> wakes;
    std::int64_t now = start;
    for (std::int64_t w : work) {
        now += w;
        const std::int64_t deadline = nextFrameDeadline(grid, now);
        if (deadline > now) now = deadline;
        wakes.push_back(now);
    }
    return wakes;
}

TEST(FramePacing, RefreshPeriodComesFromTheRateOrSixtyHertz) {
    const std::pair<int, std::int64_t> cases[] = {
        {60, 16666666}, {144, 6944444}, {75, 13333333}, {0, 16666666}, {-1, 16666666}, {5, 16666666},
    };
    for (const auto& [hz, ns] : cases) EXPECT_EQ(platform::refreshPeriodNs(hz), ns) << hz;
}

TEST(FramePacing, FramesOfVaryingWorkWakeOnAFixedGrid) {
    const std::vector<std::int64_t> work = {1000000, 3000000, 200000, 16000000, 5000000, 9000000};
    const std::vector<std::int64_t> wakes = wakeTimes(work);
    // The first frame anchors the grid where it presents; every later one wakes on it.
    const std::int64_t anchor = wakes[0];
    for (std::size_t k = 1; k < wakes.size(); ++k) EXPECT_EQ(wakes[k], anchor + k * period) << k;
}

TEST(FramePacing, ALateFrameIsCaughtUpWithoutLeavingTheGrid) {
    const std::vector<std::int64_t> wakes = wakeTimes({1000000, 1000000, period * 3 / 2, 1000000, 1000000});
    const std::int64_t anchor = wakes[0];
    EXPECT_EQ(wakes[1], anchor + period);
    EXPECT_EQ(wakes[2], anchor + period + period * 3 / 2) << "late: no sleep at all";
    EXPECT_EQ(wakes[3], anchor + 3 * period) << "the next frame is back on the grid";
    EXPECT_EQ(wakes[4], anchor + 4 * period);
}

TEST(FramePacing, AStallStartsANewGridRatherThanRushingFrames) {
    const std::vector<std::int64_t> wakes =
        wakeTimes({1000000, 1000000, 10 * period, 1000000, 1000000, 1000000});
    // After the stall each frame again lasts a whole period: no burst to make up for it.
    for (std::size_t k = 3; k < wakes.size(); ++k) EXPECT_EQ(wakes[k] - wakes[k - 1], period) << k;
    EXPECT_EQ(wakes[3], wakes[2] + period);
}

TEST(FramePacing, ADeadlineFromALongerPeriodIsDropped) {
    FrameGrid grid{period * 4, 0};
    nextFrameDeadline(grid, start);
    grid.periodNs = period;  // the window moved to a faster display
    const std::int64_t deadline = nextFrameDeadline(grid, start + 1000000);
    EXPECT_EQ(deadline, start + 1000000);
    EXPECT_EQ(grid.nextNs, start + 1000000 + period);
}

// A sleep that can only end on a timer tick, as Windows' waits do at their default 64 Hz
// unless the game asks for finer: it ends on the first tick at or after the deadline.
TEST(FramePacing, OnACoarseTimerTickTheGridStillGivesTheDisplaysRate) {
    constexpr std::int64_t tick = 15625000;
    for (const std::int64_t work : {std::int64_t{1000000}, std::int64_t{8000000}}) {
        SCOPED_TRACE(work);
        FrameGrid grid{period, 0};
        std::int64_t now = start;
        std::vector<std::int64_t> wakes;
        constexpr int seconds = 10;
        while (now < start + seconds * 1000000000LL) {
            now += work;
            const std::int64_t deadline = nextFrameDeadline(grid, now);
            if (deadline > now) now = (deadline + tick - 1) / tick * tick;
            wakes.push_back(now);
        }
        // Every deadline wakes on a tick of its own, a period being longer than a tick, so
        // the rate holds however late each wake is; only the spacing jitters, by up to a tick.
        EXPECT_NEAR(static_cast<double>(wakes.size()), seconds * 60.0, 1.0);
        for (std::size_t k = 1; k < wakes.size(); ++k) {
            EXPECT_GT(wakes[k] - wakes[k - 1], 0) << k;
            EXPECT_LE(wakes[k] - wakes[k - 1], period + tick) << k;
        }
    }
}

// Presents every `interval` for `frames` frames; whether the watch ever reported them
// outrunning the display.
bool outruns(std::int64_t interval, int frames) {
    platform::PresentWatch watch;
    bool seen = false;
    for (int k = 0; k < frames; ++k) seen |= platform::presentsOutrunDisplay(watch, start + k * interval, period);
    return seen;
}

TEST(FramePacing, PresentsThatDoNotWaitAreNoticedWithinASecond) {
    EXPECT_TRUE(outruns(1000000, 61)) << "1000 frames a second";
    EXPECT_TRUE(outruns(period / 2, 61)) << "twice the refresh rate";
    EXPECT_TRUE(outruns(16000000, 61)) << "an imitation of vsync sleeping 16 ms";
    EXPECT_FALSE(outruns(period, 600)) << "real vsync";
    EXPECT_FALSE(outruns(16683350, 600)) << "59.94 Hz reported as 60";
    EXPECT_FALSE(outruns(16300000, 600)) << "within the 3 % left for rounding";
    EXPECT_FALSE(outruns(1000000, 60)) << "a window is judged only once complete";
}

}  // namespace

// Presents that wait for the display (vsync) wake on its refreshes; the frames with nothing
// new present nothing, so they wait for nothing and must sleep to the same refreshes.
TEST(FramePacing, UnderVsyncFramesNotPresentedSleepToTheGridThePresentsKeep) {
    platform::FramePacer pacer{FrameGrid{period, 0}, {}, true};
    constexpr std::int64_t work = 2000000;
    std::int64_t refresh = start;
    std::int64_t now = start;
    // Presented frames: the present itself returns at the refresh; nothing to sleep.
    for (int frame = 0; frame < 3; ++frame) {
        refresh += period;
        now = refresh + 100000;
        EXPECT_LE(platform::paceFrame(pacer, true, now), now) << frame;
    }
    // Frames presenting nothing end early, and sleep to the next refresh's place on the grid.
    for (int frame = 0; frame < 120; ++frame) {
        now += work;
        const std::int64_t deadline = platform::paceFrame(pacer, false, now);
        refresh += period;
        ASSERT_EQ(deadline, refresh + 100000) << frame;
        now = deadline;
    }
    EXPECT_TRUE(pacer.vsyncPaces) << "frames not presented say nothing about the display";
    // Presenting again, at the display's pace: vsync still paces.
    for (int frame = 0; frame < 120; ++frame) {
        refresh += period;
        now = refresh + 100000;
        EXPECT_LE(platform::paceFrame(pacer, true, now), now) << frame;
    }
    EXPECT_TRUE(pacer.vsyncPaces);
}

TEST(FramePacing, PresentsThatDoNotWaitHandPacingToTheClockForGood) {
    platform::FramePacer pacer{FrameGrid{period, 0}, {}, true};
    std::int64_t now = start;
    for (int frame = 0; frame < 61; ++frame) {
        now += 1000000;  // a present that returns at once
        platform::paceFrame(pacer, true, now);
    }
    EXPECT_FALSE(pacer.vsyncPaces);
    now += 1000000;
    EXPECT_GT(platform::paceFrame(pacer, true, now), now) << "the clock now paces";
}

// At 144 Hz with 60 game steps a second, most frames present nothing: presents that wait for
// no retrace must still be found out, and presents that do must keep vsync in charge.
TEST(FramePacing, ADisplayFasterThanTheStepsStillShowsWhetherPresentsWait) {
    constexpr std::int64_t period144 = 1000000000 / 144;
    constexpr std::int64_t work = 1000000;
    for (const bool presentsWait : {true, false}) {
        platform::FramePacer pacer{FrameGrid{period144, 0}, {}, true};
        std::int64_t now = start;
        for (int frame = 0; frame < 300; ++frame) {
            // A step is due in about every second or third frame.
            const bool presented = frame * 60 / 144 != (frame + 1) * 60 / 144;
            now += work;
            if (presented && presentsWait) now = (now / period144 + 1) * period144;
            const std::int64_t deadline = platform::paceFrame(pacer, presented, now);
            if (deadline > now) now = deadline;
        }
        EXPECT_EQ(pacer.vsyncPaces, presentsWait) << (presentsWait ? "real vsync" : "presents that return at once");
        if (!presentsWait) {
            EXPECT_EQ(pacer.grid.periodNs, platform::stepPeriodNs) << "the clock paces at the step rate";
        }
    }
}
