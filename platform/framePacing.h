// Frame pacing arithmetic: a fixed grid of absolute deadlines, and the check that tells
// whether presenting really waits for the display. Pure, so it is tested without a screen.
#pragma once

#include <cstdint>

namespace platform {

// Nanoseconds per frame for a display refresh rate in Hz; 60 Hz when the rate is unknown
// (0) or not believable.
std::int64_t refreshPeriodNs(int refreshRateHz);

// Deadlines one period apart. nextNs 0 means "not anchored": the next frame starts a grid.
struct FrameGrid {
    std::int64_t periodNs = 0;
    std::int64_t nextNs = 0;
};

// Called once per frame just after presenting, with the time now. Returns the absolute
// time to sleep until before the next frame may begin (at or before nowNs: no sleep) and
// moves the grid on. A frame late by less than a period keeps the grid, so the next one
// catches up; a frame late by a period or more (a stall, a wait while inactive) anchors a
// new grid at nowNs, so the game never runs frames back to back to make up lost time.
std::int64_t nextFrameDeadline(FrameGrid& grid, std::int64_t nowNs);

// Counts frames over windows of 60. A window that passes much faster than the refresh rate
// means presenting does not wait for the display (vsync asked for but not done).
struct PresentWatch {
    std::int64_t windowStartNs = 0;  // 0 until the first present
    int frames = 0;
};

// Called once per frame just after presenting; true when the window just completed shows
// presents running more than 3 % faster than the refresh rate.
bool presentsOutrunDisplay(PresentWatch& watch, std::int64_t nowNs, std::int64_t periodNs);

// Flip's pacing state: the grid, the watch, and whether presenting waits for the display.
struct FramePacer {
    FrameGrid grid;
    PresentWatch watch;
    bool vsyncPaces = false;
};

// Called by flip once per frame, after it presented the frame or found it unchanged and
// presented nothing. Returns the time to sleep until (at or before nowNs: no sleep). While
// presents wait for the display the grid follows them and a present needs no sleep; a frame
// not presented waited for nothing, so it sleeps to the grid the presents keep. A watch over
// all frames that finds them outrunning the display hands pacing to the clock for good, at
// the game's step rate.
std::int64_t paceFrame(FramePacer& pacer, bool presented, std::int64_t nowNs);

}  // namespace platform
