// The target's monotonic clock and its ways of waiting on it (per target: <target>/clock.cpp).
#pragma once

#include <cstdint>

namespace platform {

// Nanoseconds on a clock that never jumps and runs while the game waits; the origin is
// arbitrary. Read by flip for pacing and by clockMs for the game's timer.
std::int64_t monotonicNs();

// Sleeps until monotonicNs() reaches deadlineNs, at once when it already has, without
// spinning. Deadlines are absolute so that a late wake-up never stretches the next frame.
void sleepUntilNs(std::int64_t deadlineNs);

}  // namespace platform
