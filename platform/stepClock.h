// The loop's timing: how many game steps of 1/60 s each frame runs, whatever the display's
// rate. Pure arithmetic, no SDL: platform/frameLoop.h builds the loop's decisions on it.
#pragma once

#include <cstdint>

namespace platform {

// The game's speeds are per step, and it was made for 60 steps a second.
constexpr int stepsPerSecond = 60;
constexpr std::int64_t stepPeriodNs = 1000000000 / stepsPerSecond;
// The most steps one frame runs: a display down to 15 Hz keeps the game's speed; past it, time
// is dropped rather than made up in a burst.
constexpr int maxStepsPerFrame = 4;
// A frame this long after the last one follows a stall (a debugger, a window dragged, a
// page in the background): one step, and the time away is dropped.
constexpr std::int64_t stallNs = 250000000;

// Time owed to the game, counted in units that divide a step and the lengths of a display
// frame locked to it (a half, a third, a quarter of a step, or two to four steps) exactly.
constexpr std::int64_t stepUnits = 12000000000LL;           // one step
constexpr std::int64_t unitsPerSecond = stepUnits * stepsPerSecond;

// The display's rate is learnt over blocks of this many of its frames, so that frames a
// little early or late barely move it.
constexpr int framesPerRateBlock = 60;

struct StepClock {
    bool running = false;          // false: new, or time dropped; the next frame runs one step
    std::int64_t lastFrameNs = 0;
    std::int64_t periodNs = 0;     // the display's frame interval as learnt; 0 until known
    std::int64_t blockStartNs = 0; // the block of frames being measured
    int blockFrames = 0;
    std::int64_t owedUnits = 0;    // time not yet run as steps
};

// Called at the start of every frame with the time now: the steps this frame runs, 0 to
// maxStepsPerFrame. Steps follow a fixed 60 Hz grid: a faster display runs a step only in the
// frames where one is due, a slower one runs the steps due together. Where the frames keep
// within 2 % of 60 Hz or of a whole ratio to it (59.94, 119.88, 30 Hz), each frame counts as
// exactly its share of a step, so no frame ever runs a double step or none through drift.
int stepsForFrame(StepClock& clock, std::int64_t nowNs);

// Called while the loop stands still: the time away is dropped, and the next frame runs one
// step at once.
void dropTime(StepClock& clock);

// The frame length in units a display of this interval is locked to, or 0 when its rate is
// no whole ratio of 60 Hz (within 2 %).
std::int64_t lockedFrameUnits(std::int64_t periodNs);

}  // namespace platform
