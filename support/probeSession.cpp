// Starting a program under the frame probe, reading its shared block, and reaping it.
#include "support/probeSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <thread>

#include "support/clock.h"
#include "support/processes.h"

// start copies the runner's environment from here for the child.
extern char** environ;

namespace probe {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// rfind from position 0 matches only at the start, so it tests for a prefix.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reaps the program, keeping its exit and peak memory; false while it is still running.
bool reap(Probed& program, bool block) {
    // e2e::reap sets pid to -1 once it collects the child, so the destructor, stop and waitForExit
    // can each call this and later calls return true at once.
    if (program.pid <= 0) return true;
    rusage usage{};
    const std::optional<int> status = e2e::reap(program.pid, block, &usage);
    if (!status) return false;
    program.exitStatus = *status;
    program.peakRssKb = usage.ru_maxrss;
    return true;
}

// Polls every 5 ms; false on timeout leaves the program running and unreaped.
bool reapWithin(Probed& program, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!reap(program, false)) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// "library+0xoffset" for an address in the running program, from its memory map.
std::string placeAddress(pid_t pid, std::uint64_t address) {
    // A maps line holds a range, permissions, file offset, device, inode and path; lines with
    // fewer than three fields parsed are skipped. The result is the offset into the mapped file:
    // begin 0x7f0000001000, offset 0x1000 and address 0x7f0000001234 give path+0x1234.
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::uint64_t begin = 0, end = 0, offset = 0;
        char path[512] = "";
        if (std::sscanf(line.c_str(), "%lx-%lx %*s %lx %*s %*s %511s", &begin, &end, &offset, path) < 3)
            continue;
        if (address < begin || address >= end) continue;
        char placed[600];
        std::snprintf(placed, sizeof placed, "%s+0x%lx", path, address - begin + offset);
        return placed;
    }
    // An address outside every mapping, or one whose maps could no longer be read, is printed
    // bare.
    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "0x%lx", address);
    return unknown;
}

}  // namespace

// SIGKILL and a blocking reap, so no child outlives this; then the block is unmapped and its file
// deleted.
Probed::~Probed() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        reap(*this, true);
    }
    if (block != nullptr) munmap(block, sizeof(Block));
    if (!blockPath.empty()) unlink(blockPath.c_str());
}

std::string start(Probed& program, const Launch& launch) {
    // O_TRUNC and then ftruncate give a zero-filled file of the block's size. blockPath is
    // recorded before mapping so that the destructor deletes the file even if mapping fails.
    const int fd = open(launch.blockPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + launch.blockPath + ": " + std::strerror(errno);
    program.blockPath = launch.blockPath;
    void* mapped = MAP_FAILED;
    if (ftruncate(fd, sizeof(Block)) == 0)
        mapped = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return "cannot map " + launch.blockPath;
    // The file is all zeros, which is every field's starting value but this one.
    program.block = new (mapped) Block;
    program.block->quitAtFrame.store(launch.quitAtFrame);

    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env;
    // Drops every variable the launch sets or that would send the program to another display or
    // driver, then adds DISPLAY, LD_PRELOAD and MILFEDA_PROBE so the probe loads and finds the
    // block.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (startsWith(entry, "DISPLAY=") || startsWith(entry, "WAYLAND_DISPLAY=") ||
            startsWith(entry, "SDL_VIDEODRIVER=") || startsWith(entry, "LD_PRELOAD=") ||
            startsWith(entry, "MILFEDA_PROBE="))
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + launch.display);
    env.push_back("LD_PRELOAD=" + launch.probeLibrary);
    env.push_back("MILFEDA_PROBE=" + launch.blockPath);
    // The pointers point into args and env, which stay alive in this frame through the fork.
    auto argv = e2e::pointers(args);
    auto envp = e2e::pointers(env);

    const int logFd = open(launch.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) return "cannot open " + launch.logPath;
    // Taken before the fork, so any time measured from it to the first present includes the
    // program's whole startup.
    program.spawnNs = support::monotonicNs();
    const pid_t pid = fork();
    // execChild never returns in the child: it either execs or exits.
    if (pid == 0) e2e::execChild(launch.workDir.c_str(), logFd, argv.data(), envp.data());
    close(logFd);
    if (pid < 0) return std::string("fork: ") + std::strerror(errno);
    program.pid = pid;
    return "";
}

namespace {

bool waitForCount(Probed& program, const std::atomic<std::int64_t>& count, std::int64_t atLeast,
                  std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // A program that exits early ends the wait at once instead of at the timeout, and reaping it
    // here keeps its exit status.
    while (count.load() < atLeast) {
        if (Clock::now() >= deadline) return false;
        if (reap(program, false)) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

bool waitForFrames(Probed& program, std::int64_t frames, std::chrono::milliseconds timeout) {
    return waitForCount(program, program.block->frames, frames, timeout);
}

bool waitForPresents(Probed& program, std::int64_t presents, std::chrono::milliseconds timeout) {
    return waitForCount(program, program.block->presents, presents, timeout);
}

bool armWindow(Probed& program, std::int64_t lead, std::int64_t frames) {
    Block& block = *program.block;
    // Busy means a window was armed and the probe has not finished it. Arrays of maxTimedFrames
    // hold frames + 1 starts, so frames must stay below that.
    const bool busy = block.fromFrame.load() != 0 && block.windowDone.load() == 0;
    if (busy || frames < 1 || frames >= maxTimedFrames) return false;
    // Off first, so the probe never sees half of the new window.
    block.fromFrame.store(0);
    block.windowStarted.store(0);
    block.windowDone.store(0);
    // With 100 frames started and lead 2, the window runs from frame 102 to 102 + frames. toFrame
    // is stored before fromFrame, so a nonzero fromFrame always has its toFrame.
    const std::int64_t from = block.frames.load() + lead;
    block.toFrame.store(from + frames);
    // If the program reached frame from before this store (lead 0, for one), the window never
    // opens and false is returned.
    block.fromFrame.store(from);
    // The probe only opens a window at the start of frame number fromFrame itself.
    return block.frames.load() < from;
}

bool windowFinished(const Probed& program) { return program.block->windowDone.load() != 0; }

Window readWindow(const Probed& program) {
    const Block& block = *program.block;
    Window window;
    if (!windowFinished(program)) return window;
    window.frames = block.toFrame.load() - block.fromFrame.load();
    window.presents = block.presentsAtTo - block.presentsAtFrom;
    window.allocations = block.allocationsAtTo - block.allocationsAtFrom;
    window.xAllocations = block.xAllocationsAtTo - block.xAllocationsAtFrom;
    // armWindow allowed only frames of at least 1, so this never divides by zero.
    window.cpuMsPerFrame = (block.cpuNsAtTo - block.cpuNsAtFrom) / 1e6 / window.frames;
    // frames + 1 starts give frames intervals: with 3 frames, startNs[0..3] give 3 intervals, and
    // workNs[0..2] are read, skipping frames whose work was never seen.
    const std::int64_t timed = std::min<std::int64_t>(window.frames + 1, maxTimedFrames);
    for (std::int64_t i = 1; i < timed; ++i)
        window.intervalsMs.push_back((block.startNs[i] - block.startNs[i - 1]) / 1e6);
    for (std::int64_t i = 0; i + 1 < timed; ++i)
        if (block.workNs[i] > 0) window.workMs.push_back(block.workNs[i] / 1e6);
    // The probe may count more strays than it stored. Zero addresses are the unused tail of
    // shorter stacks.
    const int strays = std::min(block.strayCount.load(), strayStacksKept);
    for (int i = 0; i < strays; ++i) {
        std::string stack;
        for (std::uint64_t address : block.strayStacks[i])
            if (address != 0) stack += "  " + placeAddress(program.pid, address) + "\n";
        window.strayStacks.push_back(stack);
    }
    return window;
}

// A program never started or already reaped needs no stopping.
bool stop(Probed& program, std::chrono::milliseconds timeout) {
    if (program.pid <= 0) return true;
    // SDL turns SIGTERM into the same quit event a closed window gives.
    kill(program.pid, SIGTERM);
    return waitForExit(program, timeout);
}

bool waitForExit(Probed& program, std::chrono::milliseconds timeout) {
    if (reapWithin(program, timeout)) return true;
    // After SIGKILL the blocking reap still fills exitStatus and peakRssKb, but false tells the
    // caller the program did not quit on its own.
    kill(program.pid, SIGKILL);
    reap(program, true);
    return false;
}

}  // namespace probe
