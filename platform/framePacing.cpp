// Frame pacing arithmetic for flip: the deadline grid, the vsync watch, and the two together.
#include "platform/framePacing.h"

#include "platform/stepClock.h"

namespace platform {

std::int64_t refreshPeriodNs(int refreshRateHz) {
    constexpr int fallbackHz = 60;
    // Below 24 Hz or above 1000 Hz the figure is a driver's placeholder, not a display.
    const int hz = refreshRateHz >= 24 && refreshRateHz <= 1000 ? refreshRateHz : fallbackHz;
    return 1000000000LL / hz;
}

std::int64_t nextFrameDeadline(FrameGrid& grid, std::int64_t nowNs) {
    std::int64_t deadline = grid.nextNs;
    const bool unanchored = deadline == 0;
    const bool stalled = nowNs - deadline >= grid.periodNs;
    // A deadline more than a period ahead can only come from a changed period.
    const bool stale = deadline - nowNs > grid.periodNs;
    if (unanchored || stalled || stale) deadline = nowNs;
    grid.nextNs = deadline + grid.periodNs;
    return deadline;
}

bool presentsOutrunDisplay(PresentWatch& watch, std::int64_t nowNs, std::int64_t periodNs) {
    constexpr int windowFrames = 60;
    if (watch.windowStartNs == 0) {
        watch.windowStartNs = nowNs;
        return false;
    }
    if (++watch.frames < windowFrames) return false;
    const std::int64_t elapsed = nowNs - watch.windowStartNs;
    watch.windowStartNs = nowNs;
    watch.frames = 0;
    // 3 % leaves room for a rate rounded to whole hertz, and still catches an imitation of
    // vsync that sleeps 16 ms (62.5 frames a second against 60).
    return elapsed * 100 < periodNs * windowFrames * 97;
}

std::int64_t paceFrame(FramePacer& pacer, bool presented, std::int64_t nowNs) {
    if (pacer.vsyncPaces) {
        // Every frame counts: those presenting nothing sleep to the grid, so frames come
        // faster than the display only when presents do not wait for it. With a faster
        // display than the game's steps most frames present nothing, so presents alone would
        // rarely come one after another.
        if (presentsOutrunDisplay(pacer.watch, nowNs, pacer.grid.periodNs)) {
            // Vsync was granted but presents do not wait: the clock paces from here on, at the
            // game's step rate, since no retrace waits for the frames.
            pacer.vsyncPaces = false;
            pacer.grid = FrameGrid{stepPeriodNs, 0};
        } else if (presented) {
            // The present returned at a retrace: the next one is a period on.
            pacer.grid.nextNs = nowNs + pacer.grid.periodNs;
            return nowNs;
        }
    }
    return nextFrameDeadline(pacer.grid, nowNs);
}

}  // namespace platform
