// The step clock: fixed 60 Hz game steps over frames of any rate.
#include "platform/stepClock.h"

namespace platform {

namespace {

constexpr std::int64_t unitsPerNs = unitsPerSecond / 1000000000;
// A fresh clock starts half a step into the grid, so frames that come a little early or late
// around a step's time still fall on the same side of it.
constexpr std::int64_t halfStep = stepUnits / 2;

bool within2Percent(std::int64_t units, std::int64_t target) {
    const std::int64_t off = units > target ? units - target : target - units;
    return off * 50 <= target;
}

}  // namespace

std::int64_t lockedFrameUnits(std::int64_t periodNs) {
    if (periodNs <= 0) return 0;
    const std::int64_t units = periodNs * unitsPerNs;
    for (std::int64_t ratio = 1; ratio <= maxStepsPerFrame; ++ratio) {
        if (within2Percent(units, stepUnits / ratio)) return stepUnits / ratio;  // 60..240 Hz
        if (ratio > 1 && within2Percent(units, stepUnits * ratio)) return stepUnits * ratio;  // 30..15 Hz
    }
    return 0;
}

int stepsForFrame(StepClock& clock, std::int64_t nowNs) {
    const std::int64_t elapsed = nowNs - clock.lastFrameNs;
    if (!clock.running || elapsed >= stallNs) {
        // A first frame, or one after a stall: one step now, and the grid starts here.
        clock.running = true;
        clock.lastFrameNs = nowNs;
        clock.blockStartNs = nowNs;
        clock.blockFrames = 0;
        clock.owedUnits = halfStep;
        return 1;
    }
    if (elapsed <= 0) return 0;
    clock.lastFrameNs = nowNs;
    // How many of the display's frames passed: more than one when a retrace was missed.
    std::int64_t frames = 1;
    if (clock.periodNs > 0) {
        frames = (elapsed + clock.periodNs / 2) / clock.periodNs;
        if (frames < 1) frames = 1;
    }
    clock.blockFrames += static_cast<int>(frames);
    if (clock.blockFrames >= framesPerRateBlock) {
        clock.periodNs = (nowNs - clock.blockStartNs) / clock.blockFrames;
        clock.blockStartNs = nowNs;
        clock.blockFrames = 0;
    }
    const std::int64_t locked = lockedFrameUnits(clock.periodNs);
    clock.owedUnits += locked != 0 ? frames * locked : elapsed * unitsPerNs;
    std::int64_t steps = clock.owedUnits / stepUnits;
    clock.owedUnits -= steps * stepUnits;
    if (steps > maxStepsPerFrame) {
        // Never a burst to catch up: the rest of the time is dropped.
        steps = maxStepsPerFrame;
        clock.owedUnits = halfStep;
    }
    return static_cast<int>(steps);
}

void dropTime(StepClock& clock) { clock.running = false; }

}  // namespace platform
