// The loop's decisions alone: standing still and starting afresh, the frame after any wait,
// the taps a frame keeps, and the game's clock, which leaves out what was not played.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/frameLoop.h"

namespace platform {
namespace {

constexpr std::int64_t second = 1000000000;
constexpr std::int64_t ms = 1000000;

// One frame as every target runs it: events handled, then the stand-still decision, then steps.
int frame(FrameLoop& loop, std::int64_t nowNs) {
    startFrame(loop);
    standStill(loop, nowNs);
    return frameSteps(loop, nowNs);
}

// Frames of a 60 Hz display from fromNs for count frames; the time after the last.
std::int64_t runFrames(FrameLoop& loop, std::int64_t fromNs, int count) {
    for (int i = 0; i < count; ++i) frame(loop, fromNs + i * stepPeriodNs);
    return fromNs + count * stepPeriodNs;
}

TEST(FrameLoop, StandsStillWhileInactiveOrRestingAndThenStartsAfresh) {
    FrameLoop loop;
    EXPECT_EQ(frame(loop, second), 1);
    EXPECT_EQ(frame(loop, second + stepPeriodNs), 1);
    EXPECT_FALSE(standsStill(loop));
    noteFocus(loop, false);
    EXPECT_TRUE(standsStill(loop));
    EXPECT_EQ(frame(loop, second + 2 * stepPeriodNs), 0);
    noteFocus(loop, true);
    rest(loop);
    EXPECT_TRUE(standsStill(loop));
    EXPECT_EQ(frame(loop, 2 * second), 0);
    // The rest ends: one step at once, however long the wait was, and no catching up after.
    noteInput(loop);
    EXPECT_EQ(frame(loop, 9 * second), 1);
    EXPECT_EQ(frame(loop, 9 * second + stepPeriodNs), 1);
}

// A target that blocks decides to wait once, sleeps, and runs the frame that ends the wait:
// that frame runs one step, however short the wait, as after a stall.
TEST(FrameLoop, TheFrameThatEndsAWaitRunsOneStep) {
    for (const int waitMs : {5, 20, 40, 70, 100, 200, 240, 2000}) {
        FrameLoop loop;
        std::int64_t now = runFrames(loop, second, 30);
        rest(loop);
        startFrame(loop);
        ASSERT_TRUE(standStill(loop, now)) << waitMs;
        now += waitMs * ms;
        noteInput(loop);
        ASSERT_FALSE(standStill(loop, now)) << waitMs;
        EXPECT_EQ(frameSteps(loop, now), 1) << "after a wait of " << waitMs << " ms";
        EXPECT_EQ(frameSteps(loop, now + stepPeriodNs), 1) << waitMs;
    }
}

// A tap shorter than a frame is kept until a step has read it: a frame that runs no step (a
// fast display between steps, or a frame standing still) passes it on.
TEST(FrameLoop, TapsAreKeptUntilAStepHasReadThem) {
    FrameLoop loop;
    frame(loop, second);
    EXPECT_TRUE(startFrame(loop)) << "the last frame ran a step: its taps were read";
    standStill(loop, second + 4 * ms);
    EXPECT_EQ(frameSteps(loop, second + 4 * ms), 0);  // 4 ms on: no step due yet
    EXPECT_FALSE(startFrame(loop)) << "a frame with no step lost its taps";
    rest(loop);
    standStill(loop, second + 8 * ms);
    EXPECT_EQ(frameSteps(loop, second + 8 * ms), 0);
    EXPECT_FALSE(startFrame(loop)) << "a frame standing still lost its taps";
}

TEST(FrameLoop, TheGameClockLeavesOutInactiveTimeAndStallsButNotRests) {
    FrameLoop loop;
    std::int64_t now = runFrames(loop, second, 60);
    const std::int64_t played = gameClockNs(loop, now);
    EXPECT_EQ(played, now) << "nothing left out while the game runs";
    // Focus lost for 3 s: the clock stands while the loop does, from the frame that stood still.
    noteFocus(loop, false);
    EXPECT_EQ(frame(loop, now), 0);
    EXPECT_EQ(gameClockNs(loop, now + 2 * second), played);
    noteFocus(loop, true);
    now += 3 * second;
    EXPECT_EQ(frame(loop, now), 1);
    EXPECT_EQ(gameClockNs(loop, now), played) << "the frame after the wait takes up where it stood";
    now = runFrames(loop, now + stepPeriodNs, 59);
    EXPECT_EQ(gameClockNs(loop, now), played + 60 * stepPeriodNs);
    // A stall of 5 s (a debugger, a hidden page's frames): one step, as if a step's time passed.
    const std::int64_t beforeStall = gameClockNs(loop, now - stepPeriodNs);
    now += 5 * second;
    EXPECT_EQ(frame(loop, now), 1);
    EXPECT_EQ(gameClockNs(loop, now), beforeStall + stepPeriodNs);
    // A rest of 2 s: the clock runs on, as the game rests only where nothing reads it.
    const std::int64_t beforeRest = gameClockNs(loop, now);
    rest(loop);
    EXPECT_EQ(frame(loop, now + stepPeriodNs), 0);
    noteInput(loop);
    EXPECT_EQ(frame(loop, now + 2 * second), 1);
    EXPECT_EQ(gameClockNs(loop, now + 2 * second), beforeRest + 2 * second);
    // The clock the game reads: milliseconds in 31 bits.
    EXPECT_EQ(gameClockMs(loop, now), static_cast<int>((gameClockNs(loop, now) / ms) & 0x7fffffff));
}

}  // namespace
}  // namespace platform
