// Windows' clock and wait arithmetic: performance-counter ticks to nanoseconds, and deadlines
// to the units the timed waits take.
#include "platform/windows/waitTiming.h"

namespace platform {

std::int64_t counterToNs(std::int64_t counter, std::int64_t frequency) {
    // counter * 1e9 would overflow after 15 minutes at a 10 GHz count; whole seconds and the
    // remainder apart stay exact for centuries.
    constexpr std::int64_t nsPerSecond = 1000000000;
    const std::int64_t seconds = counter / frequency;
    const std::int64_t rest = counter % frequency;
    return seconds * nsPerSecond + rest * nsPerSecond / frequency;
}

std::int64_t relativeDueTime(std::int64_t nowNs, std::int64_t deadlineNs) {
    constexpr std::int64_t nsPerUnit = 100;
    const std::int64_t units = (deadlineNs - nowNs + nsPerUnit - 1) / nsPerUnit;
    // A due time of 0 would fire at once; a positive one would be read as a date.
    return -(units > 0 ? units : 1);
}

std::uint32_t sleepMs(std::int64_t nowNs, std::int64_t deadlineNs) {
    constexpr std::int64_t nsPerMs = 1000000;
    const std::int64_t ms = (deadlineNs - nowNs + nsPerMs - 1) / nsPerMs;
    return static_cast<std::uint32_t>(ms < 1 ? 1 : ms > 0x7fffffff ? 0x7fffffff : ms);
}

}  // namespace platform
