// The loop's decisions, made once for every target and for the game's tests: which taps a frame
// keeps, when the loop stands still (and so may wait), how many steps each frame runs, and the
// game's clock, which leaves out the time the game could not run. Pure: no SDL and no clock of
// its own, so the fake platform links exactly what the real one runs.
#pragma once

#include <cstdint>

#include "platform/stepClock.h"

namespace platform {

struct FrameLoop {
    StepClock clock;
    // False while another window has the focus (or the page is hidden): the game stands still.
    bool active = true;
    // Set by the game at the end of a frame in which nothing it shows or keeps can change until
    // an input comes; ended by the next key, button or joypad event.
    bool resting = false;
    // The last frame ran a step, and so read the taps it kept.
    bool stepsRan = false;
    // Time the game could not run, left out of its clock: the window inactive, and stalls.
    // inactiveSinceNs is when the loop first stood still for the present loss of focus, or -1.
    std::int64_t leftOutNs = 0;
    std::int64_t inactiveSinceNs = -1;
};

// Called first in every frame, before its events: true when the taps kept so far are to be
// forgotten, because a step has read them. A frame that ran no step passes them on, so a tap
// shorter than a frame is never lost on a display faster than the steps.
bool startFrame(FrameLoop& loop);

// Called for each input event (a key, a mouse button, a joypad button or stick past its dead
// zone): it ends the game's rest.
void noteInput(FrameLoop& loop);

// Called when the window gains or loses the focus (the page is shown or hidden).
void noteFocus(FrameLoop& loop, bool active);

// Whether the loop stands still: the window is inactive or the game rests.
bool standsStill(const FrameLoop& loop);

// Called once the frame's events are handled, and again after every wait for more: true while
// the loop stands still, and then the time until it runs again is dropped from the steps owed,
// so that the frame that ends the wait runs one step, as after a stall, never a burst. Time the
// window spends inactive is left out of the game's clock too; a rest's is not, as the game
// rests only where its clock cannot matter. A target that may block waits for events while
// this says true; one that may not (a web page) runs the frame without steps.
bool standStill(FrameLoop& loop, std::int64_t nowNs);

// Called once a frame, after standStill: the steps the frame runs, 0 to maxStepsPerFrame; none
// while the loop stands still. A stall runs one step, and its time is left out of the clock.
int frameSteps(FrameLoop& loop, std::int64_t nowNs);

// Called when the game says it is at rest, at the end of a frame.
void rest(FrameLoop& loop);

// The game's clock at nowNs: the monotonic time less the time the window was inactive and the
// stalls, so that a chase's time counts only the time it could be played.
std::int64_t gameClockNs(const FrameLoop& loop, std::int64_t nowNs);

// That clock as the game reads it: milliseconds as a non-negative 31-bit count that wraps to 0.
int gameClockMs(const FrameLoop& loop, std::int64_t nowNs);

}  // namespace platform
