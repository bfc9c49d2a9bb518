// The arithmetic of Windows' clock and timed waits, kept apart from the calls so that it is
// tested as it stands.
#pragma once

#include <cstdint>

namespace platform {

// A performance-counter reading in nanoseconds, exact and without overflow for any count a
// running machine reaches (the counter's frequency is often 10 MHz, sometimes the CPU's).
std::int64_t counterToNs(std::int64_t counter, std::int64_t frequency);

// The due time for SetWaitableTimer that ends a wait at deadlineNs, from nowNs: negative,
// as the timer takes a relative wait, in its 100 ns units rounded up so that the wait never
// ends before the deadline. Only for deadlineNs > nowNs; at least one unit.
std::int64_t relativeDueTime(std::int64_t nowNs, std::int64_t deadlineNs);

// The same wait in whole milliseconds for Sleep, rounded up; only for deadlineNs > nowNs.
std::uint32_t sleepMs(std::int64_t nowNs, std::int64_t deadlineNs);

}  // namespace platform
