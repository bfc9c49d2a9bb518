// The figures the frame probe shares with whoever started the program: a file both map.
#pragma once

#include <atomic>
#include <cstdint>

namespace probe {

// Frames timed one by one; longer windows still count everything else.
constexpr int maxTimedFrames = 4096;
constexpr int strayStacksKept = 4;
constexpr int strayStackDepth = 12;

// Laid out once in a file by the reader (all zero but quitAtFrame), then mapped by the probe
// inside the measured program through the path in MILFEDA_PROBE.
//
// Frame n is the n-th pass of the program's loop, counted from 1, whether or not it presents:
// a program that presents only what changed still polls its events once a frame and sleeps
// to its deadline. A frame starts at the first event poll (SDL_PollEvent) after the last
// frame slept (a nanosleep or an absolute clock_nanosleep of the main thread) or presented. A present is any
// of SDL_RenderPresent, SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects.
struct Block {
    // Written by the probe.
    std::atomic<std::int64_t> frames;          // frames started
    std::atomic<std::int64_t> presents;        // presents returned
    std::atomic<std::int64_t> firstPresentNs;  // CLOCK_MONOTONIC when present 1 returned
    std::atomic<std::int64_t> allocations;     // since the program started, every thread
    // Of those, the ones the X client libraries (libX11, libxcb, libXext...) made themselves:
    // the bookkeeping of each request that waits for the server's reply.
    std::atomic<std::int64_t> xAllocations;

    // Set by the reader: a window from the start of frame fromFrame to the start of frame
    // toFrame, so toFrame - fromFrame whole frames.
    std::atomic<std::int64_t> fromFrame;  // 0: no window asked for
    std::atomic<std::int64_t> toFrame;
    // Frame number after which the probe asks the program to quit (at the start of the next
    // one); 0: never.
    std::atomic<std::int64_t> quitAtFrame;

    // The window's figures, written by the probe; windowDone last.
    std::atomic<int> windowStarted;
    std::atomic<int> windowDone;
    std::int64_t allocationsAtFrom;
    std::int64_t allocationsAtTo;
    std::int64_t xAllocationsAtFrom;
    std::int64_t xAllocationsAtTo;
    std::int64_t presentsAtFrom;
    std::int64_t presentsAtTo;
    std::int64_t cpuNsAtFrom;  // CLOCK_PROCESS_CPUTIME_ID: all the program's threads
    std::int64_t cpuNsAtTo;
    // Where the first allocations inside the window that were not the X libraries' came from:
    // the return addresses of their calls, innermost first, to be placed with the memory map.
    std::atomic<int> strayCount;
    std::uint64_t strayStacks[strayStacksKept][strayStackDepth];
    // Per frame in the window (index 0 = frame fromFrame, the last index = toFrame, of which
    // only the start is kept): when it started; when its last present returned (0 when it
    // presented nothing); and its work, from its start to that present or, when it presented
    // nothing, to the start of its sleep (0 when neither was seen).
    std::int64_t startNs[maxTimedFrames];
    std::int64_t presentNs[maxTimedFrames];
    std::int64_t workNs[maxTimedFrames];
};

static_assert(std::atomic<std::int64_t>::is_always_lock_free, "shared between processes");

}  // namespace probe
