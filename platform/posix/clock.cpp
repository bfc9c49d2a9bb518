// The clock and the sleeps on POSIX systems: CLOCK_MONOTONIC and nanosleep, which every one has
// (an absolute clock_nanosleep is optional, and some systems lack it).
#include "platform/target.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::int64_t monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void sleepUntilNs(std::int64_t deadlineNs) {
    // Each sleep is measured afresh from the clock, so the deadline stays absolute: a signal (a
    // quit request among them) that cuts one short leaves the rest to the next.
    for (std::int64_t left = deadlineNs - monotonicNs(); left > 0; left = deadlineNs - monotonicNs()) {
        timespec wait;
        wait.tv_sec = static_cast<time_t>(left / 1000000000);
        wait.tv_nsec = static_cast<long>(left % 1000000000);
        if (nanosleep(&wait, nullptr) != 0 && errno != EINTR) return;
    }
}

}  // namespace platform
