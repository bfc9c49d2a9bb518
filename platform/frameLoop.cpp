// The loop's decisions: taps kept, standing still, the steps each frame runs, the game's clock.
#include "platform/frameLoop.h"

namespace platform {

bool startFrame(FrameLoop& loop) {
    const bool forget = loop.stepsRan;
    loop.stepsRan = false;
    return forget;
}

void noteInput(FrameLoop& loop) { loop.resting = false; }

void noteFocus(FrameLoop& loop, bool active) { loop.active = active; }

bool standsStill(const FrameLoop& loop) { return !loop.active || loop.resting; }

bool standStill(FrameLoop& loop, std::int64_t nowNs) {
    if (!loop.active && loop.inactiveSinceNs < 0) loop.inactiveSinceNs = nowNs;
    if (loop.active && loop.inactiveSinceNs >= 0) {
        loop.leftOutNs += nowNs - loop.inactiveSinceNs;
        loop.inactiveSinceNs = -1;
    }
    if (!standsStill(loop)) return false;
    dropTime(loop.clock);
    return true;
}

int frameSteps(FrameLoop& loop, std::int64_t nowNs) {
    if (standsStill(loop)) return 0;
    // A stall runs one step as if a step's time had passed: the rest of it was not played.
    const std::int64_t sinceLastFrame = nowNs - loop.clock.lastFrameNs;
    if (loop.clock.running && sinceLastFrame >= stallNs) loop.leftOutNs += sinceLastFrame - stepPeriodNs;
    const int steps = stepsForFrame(loop.clock, nowNs);
    loop.stepsRan = steps > 0;
    return steps;
}

void rest(FrameLoop& loop) { loop.resting = true; }

std::int64_t gameClockNs(const FrameLoop& loop, std::int64_t nowNs) {
    const std::int64_t inactiveNow = loop.inactiveSinceNs >= 0 ? nowNs - loop.inactiveSinceNs : 0;
    return nowNs - loop.leftOutNs - inactiveNow;
}

int gameClockMs(const FrameLoop& loop, std::int64_t nowNs) {
    return static_cast<int>((gameClockNs(loop, nowNs) / 1000000) & 0x7fffffff);
}

}  // namespace platform
