// The loop's calls on the machine: each frame's events and the wait while the game stands still,
// the steps a frame runs, the game's rest and its clock. The decisions are frameLoop.h's.
#include "platform/frameLoop.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/target.h"

namespace platform {

namespace {

FrameLoop loop;

}  // namespace

FrameLoop& frameLoop() { return loop; }

void startLoop() { loop = FrameLoop{}; }

int processMessages() {
    if (gameWindow() == nullptr) return -1;
    if (startFrame(loop)) forgetTaps();
    handlePendingEvents();
    // Standing still (another window active, or the game at rest), the game sleeps until
    // something happens, and keeps answering its window meanwhile. SDL reads joypads only by
    // polling, so with one plugged in the wait is a step long; without, it ends only to look
    // for joypads plugged in.
    constexpr int padlessWaitMs = 3000;
    while (!windowClosed() && standStill(loop, monotonicNs())) {
        // The window must not show what covered it, or stay black, while the game stands still.
        showLastFrameIfLost();
        if (!waitsForEvents()) break;
        if (anyPadOpen())
            sleepUntilNs(monotonicNs() + stepPeriodNs);
        else
            waitForEvents(gameWindow(), padlessWaitMs);
        handlePendingEvents();
    }
    takeInputSnapshot(loop.active);
    return windowClosed() ? -1 : 0;
}

int stepsDue() { return frameSteps(loop, monotonicNs()); }

int restUntilInput() {
    rest(loop);
    return 0;
}

int clockMs() { return gameClockMs(loop, monotonicNs()); }

}  // namespace platform
