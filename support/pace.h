// The game's pace as seen from outside: how fast the character walks, from the window's
// pixels, and how often the game's threads wake, from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>

#include "support/session.h"

namespace e2e {

// The context switches of every thread of the process so far, voluntary and not (a thread that
// slept and woke, or was made to wait); -1 once the process is gone.
long contextSwitches(pid_t pid);

// The context switches the process makes while the caller only waits for the given time.
long contextSwitchesOver(pid_t pid, std::chrono::milliseconds time);

// How long the process's main thread has waited, ready to run, for a processor so far, in
// seconds: a machine too busy to run it shows here, not in the game's own pace.
double waitedForProcessor(pid_t pid);

// Where the character can stand on a row of the field: the bounds its rice ball is kept in.
constexpr int rowLeftEnd = 5;
constexpr int rowRightEnd = 443;

// The character's walk as reads of the window saw it.
struct Walk {
    int reads = 0;  // reads that found the character on its row, before it arrived
    int firstX = -1;
    int lastX = -1;
    double seconds = 0;          // from the first of those reads to the last
    double pixelsPerSecond = 0;  // fitted to all of them (least squares), toward the target
};

// Reads, for the given time, where the character stands on the field's row whose top is y as
// it walks toward toX, a read each `between`; stops early once it has arrived.
// Each read costs the X server a little: read seldom while its CPU is measured.
Walk watchWalk(Session& session, int y, int toX, std::chrono::milliseconds time,
               std::chrono::milliseconds between = std::chrono::milliseconds(4));

}  // namespace e2e
