// The figures the frame probe shares with whoever started the program: a file both map.
#pragma once

#include <atomic>
#include <cstdint>

namespace probe {

// Frames whose presents are timed one by one; longer windows still count everything else.
constexpr int maxTimedFrames = 4096;
constexpr int strayStacksKept = 4;
constexpr int strayStackDepth = 12;

// Laid out once in a file by the reader (all zero but quitAtFrame), then mapped by the probe
// inside the measured program through the path in MILFEDA_PROBE. Frame n is the n-th
// SDL_RenderPresent to return, counted from 1.
struct Block {
    // Written by the probe.
    std::atomic<std::int64_t> frames;
    std::atomic<std::int64_t> firstPresentNs;  // CLOCK_MONOTONIC when present 1 returned
    std::atomic<std::int64_t> allocations;     // since the program started, every thread
    // Of those, the ones the X client libraries (libX11, libxcb, libXext...) made themselves:
    // the bookkeeping of each request that waits for the server's reply.
    std::atomic<std::int64_t> xAllocations;

    // Set by the reader: a window from the return of present fromFrame to that of toFrame.
    std::atomic<std::int64_t> fromFrame;  // 0: no window asked for
    std::atomic<std::int64_t> toFrame;
    // Present number after which the probe asks the program to quit; 0: never.
    std::atomic<std::int64_t> quitAtFrame;

    // The window's figures, written by the probe; windowDone last.
    std::atomic<int> windowStarted;
    std::atomic<int> windowDone;
    std::int64_t allocationsAtFrom;
    std::int64_t allocationsAtTo;
    std::int64_t xAllocationsAtFrom;
    std::int64_t xAllocationsAtTo;
    std::int64_t cpuNsAtFrom;  // CLOCK_PROCESS_CPUTIME_ID: all the program's threads
    std::int64_t cpuNsAtTo;
    // Per frame in the window (index 0 = frame fromFrame): when its present returned, and how
    // long it worked from the end of its last sleep to that return (0 when it did not sleep).
    // Where the first allocations inside the window that were not the X libraries' came from:
    // the return addresses of their calls, innermost first, to be placed with the memory map.
    std::atomic<int> strayCount;
    std::uint64_t strayStacks[strayStacksKept][strayStackDepth];
    std::int64_t presentNs[maxTimedFrames];
    std::int64_t workNs[maxTimedFrames];
};

static_assert(std::atomic<std::int64_t>::is_always_lock_free, "shared between processes");

}  // namespace probe
