// The clock and the sleeps on POSIX systems: CLOCK_MONOTONIC and clock_nanosleep.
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
    if (deadlineNs <= monotonicNs()) return;
    timespec until;
    until.tv_sec = static_cast<time_t>(deadlineNs / 1000000000);
    until.tv_nsec = static_cast<long>(deadlineNs % 1000000000);
    // A signal (a quit request among them) cuts the sleep short; the deadline stays.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace platform
