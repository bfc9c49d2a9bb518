// The reader's side of the frame probe: starts, watches and reaps a probed program.
// Its frames are watched through the shared block; its exit and peak memory are collected.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/probeBlock.h"

namespace probe {

// A program started with the probe preloaded. Killed and reaped if still running when this
// goes away.
struct Probed {
    pid_t pid = -1;
    std::string blockPath;
    Block* block = nullptr;
    std::int64_t spawnNs = 0;  // CLOCK_MONOTONIC just before the fork
    int exitStatus = -1;       // once reaped: the exit status, or -signal
    long peakRssKb = 0;        // once reaped
    Probed() = default;
    Probed(const Probed&) = delete;
    Probed& operator=(const Probed&) = delete;
    ~Probed();
};

struct Launch {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string workDir;
    std::string display;          // ":N"
    std::string probeLibrary;     // the probe .so
    std::string blockPath;        // a new file for the shared block
    std::string logPath;          // the program's stdout and stderr
    std::int64_t quitAtFrame = 0;  // ask the program to quit after this frame; 0 never
};

// Lays out the block, then starts the program. Returns "" or what went wrong.
std::string start(Probed& program, const Launch& launch);

// Waits until the program has started `frames` frames (probeBlock.h says what a frame is).
// False on timeout or exit.
bool waitForFrames(Probed& program, std::int64_t frames, std::chrono::milliseconds timeout);
// The same for presents; a program that presents only what changed may present few.
bool waitForPresents(Probed& program, std::int64_t presents, std::chrono::milliseconds timeout);

// Asks for a window of `frames` frames (fewer than maxTimedFrames) starting `lead` frames
// from now, once any window before it has finished. The caller then waits with
// windowFinished, doing whatever input the window should see.
bool armWindow(Probed& program, std::int64_t lead, std::int64_t frames);
bool windowFinished(const Probed& program);

// The figures of a finished window; read while the program runs, to place the callers.
struct Window {
    std::int64_t frames = 0;
    std::int64_t presents = 0;      // presents of any kind in those frames
    std::int64_t allocations = 0;   // all of them, the X client libraries' included
    std::int64_t xAllocations = 0;  // those the X client libraries made themselves
    double cpuMsPerFrame = 0;
    std::vector<double> intervalsMs;  // between the starts of consecutive frames
    // Per frame: from its start to its present, or to its sleep when it presented nothing.
    std::vector<double> workMs;
    // Where the first allocations other than the X libraries' came from: a stack each, as
    // lines of "library+0xoffset", innermost first.
    std::vector<std::string> strayStacks;
};
Window readWindow(const Probed& program);

// Asks the program to quit as closing its window would, and waits for it; then exitStatus
// and peakRssKb hold its figures. False when it had to be killed.
bool stop(Probed& program, std::chrono::milliseconds timeout);
// Waits for a program that quits by itself; as stop, without asking.
bool waitForExit(Probed& program, std::chrono::milliseconds timeout);

}  // namespace probe
