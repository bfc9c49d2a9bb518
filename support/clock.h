// The clocks that tests and benchmarks time things with, in nanoseconds.
// Header-only, so the preloaded frame probe and the floor programs, which link nothing of ours,
// read the same clocks as the harness that compares their figures.
#pragma once

#include <time.h>

#include <cstdint>

namespace support {

inline std::int64_t clockNs(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// CLOCK_MONOTONIC: the clock the game paces its frames by, so the probe's timestamps, the
// harness's and the game's sleep deadlines can be compared directly.
inline std::int64_t monotonicNs() { return clockNs(CLOCK_MONOTONIC); }

// CPU time of the whole process, every thread.
inline std::int64_t processCpuNs() { return clockNs(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace support
