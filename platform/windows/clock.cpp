// The clock and the sleeps on Windows: the performance counter and a waitable timer.
#include "platform/target.h"

#include <windows.h>
#include <timeapi.h>

#include "platform/windows/waitTiming.h"

namespace platform {

namespace {

// From Windows 10 version 1803; this compiler's headers predate it.
constexpr DWORD createWaitableTimerHighResolution = 0x00000002;

std::int64_t counterFrequency() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);  // never fails from Windows XP on
        return value.QuadPart;
    }();
    return frequency;
}

// Timed waits end on the system's timer tick, 15.6 ms apart unless a program asks for finer,
// so a frame's sleep could end up to 15.6 ms late and the frames would stutter between one
// and two ticks. A high-resolution waitable timer ends within about a millisecond without
// changing the tick for the whole system; where there is none (before Windows 10 1803) the
// tick is set to 1 ms for as long as the game runs, and Windows restores it at exit.
HANDLE frameTimer() {
    static const HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, createWaitableTimerHighResolution,
                                             TIMER_ALL_ACCESS);
        if (made == nullptr) {
            timeBeginPeriod(1);
            made = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        return made;
    }();
    return timer;
}

}  // namespace

std::int64_t monotonicNs() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counterToNs(counter.QuadPart, counterFrequency());
}

void sleepUntilNs(std::int64_t deadlineNs) {
    const HANDLE timer = frameTimer();
    // The timer runs on another clock than the counter, so a wait may end a hair early:
    // then it waits again for what is left, never spinning.
    for (std::int64_t now = monotonicNs(); now < deadlineNs; now = monotonicNs()) {
        LARGE_INTEGER due;
        due.QuadPart = relativeDueTime(now, deadlineNs);
        if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(sleepMs(now, deadlineNs));
    }
}

}  // namespace platform
