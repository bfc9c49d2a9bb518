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

// The character's walk as reads of the window saw it.
struct Walk {
    int reads = 0;  // reads that found the character on its row, before it arrived
    int firstX = -1;
    int lastX = -1;
    double seconds = 0;          // from the first of those reads to the last
    double pixelsPerSecond = 0;  // fitted to all of them (least squares), leftward
};

// Reads, for the given time, where the character stands on the row whose top is y as it walks
// left from fromX toward toX, a read each `between`; stops early once it has arrived at toX.
// Each read costs the X server a little: read seldom while its CPU is measured.
Walk watchWalkLeft(Session& session, int y, int fromX, int toX, std::chrono::milliseconds time,
                   std::chrono::milliseconds between = std::chrono::milliseconds(4));

}  // namespace e2e
