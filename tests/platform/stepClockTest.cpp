// The step clock over displays of many rates: 60 steps a second, steady where the display is a
// whole ratio of 60 Hz, a cap on steps a frame, and time dropped after a stall or a wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/stepClock.h"

namespace platform {
namespace {

constexpr std::int64_t second = 1000000000;

struct Display {
    const char* name;
    double hz;
    double jitterMs;  // each frame's start moves by up to this, alternately late and early
};

// Runs frames of a display for whole seconds from a fresh clock; returns each frame's steps.
std::vector<int> runFrames(StepClock& clock, const Display& display, int seconds, std::int64_t startNs = second) {
    const double periodNs = 1e9 / display.hz;
    const int frames = static_cast<int>(display.hz * seconds + 0.5);
    std::vector<int> steps;
    for (int i = 0; i < frames; ++i) {
        const double jitter = display.jitterMs * 1e6 * ((i % 2) == 0 ? 1 : -1) * ((i * 7919) % 10) / 10.0;
        const auto now = startNs + static_cast<std::int64_t>(i * periodNs + (i > 0 ? jitter : 0));
        steps.push_back(stepsForFrame(clock, now));
    }
    return steps;
}

void PrintTo(const Display& display, std::ostream* out) { *out << display.name; }

int total(const std::vector<int>& steps, std::size_t from = 0) {
    int sum = 0;
    for (std::size_t i = from; i < steps.size(); ++i) sum += steps[i];
    return sum;
}

class EveryDisplay : public ::testing::TestWithParam<Display> {};

// Level 1 walks a pixel a step: 60 steps a second is its speed, on every display.
TEST_P(EveryDisplay, RunsSixtyStepsASecond) {
    StepClock clock;
    const std::vector<int> steps = runFrames(clock, GetParam(), 10);
    const int perSecond = total(steps) / 10;
    EXPECT_NEAR(perSecond, 60, 1.2) << GetParam().name;  // within 2 %
    for (int s : steps) {
        EXPECT_GE(s, 0);
        EXPECT_LE(s, maxStepsPerFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, EveryDisplay,
                         ::testing::Values(Display{"hz30", 30, 0}, Display{"hz50", 50, 0}, Display{"hz60", 60, 0},
                                           Display{"hz75", 75, 0}, Display{"hz120", 120, 0},
                                           Display{"hz144", 144, 0}, Display{"hz165", 165, 0},
                                           Display{"hz240", 240, 0}, Display{"hz144Jittery", 144, 1.5},
                                           Display{"hz50Jittery", 50, 3}, Display{"hz59_94", 59.94, 0}),
                         [](const ::testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

struct Steady {
    const char* name;
    double hz;
    double jitterMs;
    std::vector<int> pattern;  // the steps of consecutive frames, repeating once settled
};

void PrintTo(const Steady& display, std::ostream* out) { *out << display.name; }

class SteadyDisplay : public ::testing::TestWithParam<Steady> {};

// Near 60 Hz or a whole ratio of it, frames keep one pattern for good: no double step or
// skipped step every few seconds from drift, none from frames a little early or late.
TEST_P(SteadyDisplay, KeepsOnePatternForAMinute) {
    StepClock clock;
    const Steady& display = GetParam();
    const std::vector<int> steps = runFrames(clock, Display{display.name, display.hz, display.jitterMs}, 60);
    // The first second learns the display's rate.
    const std::size_t settled = static_cast<std::size_t>(display.hz);
    auto fitsAt = [&](std::size_t phase) {
        for (std::size_t i = 0; i < display.pattern.size(); ++i)
            if (steps[settled + phase + i] != display.pattern[i]) return false;
        return true;
    };
    std::size_t phase = 0;
    while (phase < display.pattern.size() && !fitsAt(phase)) ++phase;
    ASSERT_LT(phase, display.pattern.size()) << display.name << ": no frames in the pattern";
    for (std::size_t i = settled + phase; i < steps.size(); ++i)
        ASSERT_EQ(steps[i], display.pattern[(i - settled - phase) % display.pattern.size()])
            << display.name << ", frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, SteadyDisplay,
    ::testing::Values(Steady{"hz60", 60, 0, {1}}, Steady{"hz59_94", 59.94, 0, {1}},
                      Steady{"hz60Jittery", 60, 4, {1}}, Steady{"hz61", 61, 0.5, {1}},
                      Steady{"hz119_88", 119.88, 0, {1, 0}}, Steady{"hz120Jittery", 120, 1, {1, 0}},
                      Steady{"hz240", 240, 0, {1, 0, 0, 0}}, Steady{"hz30", 30, 2, {2}},
                      Steady{"hz29_97", 29.97, 0, {2}}),
    [](const ::testing::TestParamInfo<Steady>& info) { return std::string(info.param.name); });

TEST(StepClock, FirstFrameRunsOneStepAtOnce) {
    StepClock clock;
    EXPECT_EQ(stepsForFrame(clock, 5 * second), 1);
    // The same instant again: nothing more is due.
    EXPECT_EQ(stepsForFrame(clock, 5 * second), 0);
}

TEST(StepClock, SlowFramesRunTheirStepsUpToTheCapAndDropTheRest) {
    StepClock clock;
    runFrames(clock, Display{"hz60", 60, 0}, 1);
    const std::int64_t last = second + 59 * stepPeriodNs;
    // 3 steps late: 3 steps in one frame.
    EXPECT_EQ(stepsForFrame(clock, last + 3 * stepPeriodNs), 3);
    // 10 steps late: the cap, and what is beyond it is gone, not run in the frames after.
    const std::int64_t late = last + 13 * stepPeriodNs;
    EXPECT_EQ(stepsForFrame(clock, late), maxStepsPerFrame);
    EXPECT_EQ(stepsForFrame(clock, late + stepPeriodNs), 1);
    EXPECT_EQ(stepsForFrame(clock, late + 2 * stepPeriodNs), 1);
}

TEST(StepClock, AStallRunsOneStepAndDropsItsTime) {
    StepClock clock;
    runFrames(clock, Display{"hz60", 60, 0}, 1);
    const std::int64_t after = second + 59 * stepPeriodNs + 5 * second;
    EXPECT_EQ(stepsForFrame(clock, after), 1);
    EXPECT_EQ(stepsForFrame(clock, after + stepPeriodNs), 1);
}

TEST(StepClock, TimeDroppedOnAWaitIsNeverMadeUp) {
    StepClock clock;
    runFrames(clock, Display{"hz144", 144, 0}, 1);
    dropTime(clock);
    // A frame 100 ms later (within the cap, had the clock run on): one step, as a fresh start.
    const std::int64_t back = 3 * second;
    EXPECT_EQ(stepsForFrame(clock, back), 1);
    // And from there 60 a second again.
    const std::vector<int> steps = runFrames(clock, Display{"hz144", 144, 0}, 2, back + second / 144);
    EXPECT_NEAR(total(steps), 120, 2);
}

// With vsync at 144 Hz a missed retrace makes a frame twice as long: its steps still follow
// the time, and the rate the clock has learnt does not change.
TEST(StepClock, AMissedRetraceKeepsTheRate) {
    StepClock clock;
    const Display hz50{"hz50", 50, 0};
    std::vector<int> steps = runFrames(clock, hz50, 1);
    const std::int64_t periodBefore = clock.periodNs;
    const std::int64_t last = second + 49 * (second / 50);
    const int missed = stepsForFrame(clock, last + 2 * (second / 50));
    EXPECT_TRUE(missed == 2 || missed == 3) << missed;  // 40 ms is 2.4 steps
    EXPECT_EQ(clock.periodNs, periodBefore);
}

TEST(StepClock, LocksOnlyToWholeRatiosOfSixtyHertz) {
    const std::int64_t step = stepUnits;
    EXPECT_EQ(lockedFrameUnits(second / 60), step);
    EXPECT_EQ(lockedFrameUnits(second * 1000 / 59940), step);
    EXPECT_EQ(lockedFrameUnits(second / 120), step / 2);
    EXPECT_EQ(lockedFrameUnits(second / 180), step / 3);
    EXPECT_EQ(lockedFrameUnits(second / 240), step / 4);
    EXPECT_EQ(lockedFrameUnits(second / 30), step * 2);
    EXPECT_EQ(lockedFrameUnits(second / 15), step * 4);
    for (int hz : {50, 56, 64, 75, 90, 100, 144, 165})
        EXPECT_EQ(lockedFrameUnits(second / hz), 0) << hz << " Hz";
    EXPECT_EQ(lockedFrameUnits(0), 0);
}

}  // namespace
}  // namespace platform
