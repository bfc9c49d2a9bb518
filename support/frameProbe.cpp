// The frame probe, preloaded into a measured program: counts frames, presents and allocations.
// It also times frames. Through LD_PRELOAD, so the programs measured carry no hooks.
#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "support/clock.h"
#include "support/probeBlock.h"

// glibc's own allocator entry points, which the counting versions below hand the work to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

namespace {

using PresentFunction = void (*)(SDL_Renderer*);
using UpdateSurfaceFunction = int (*)(SDL_Window*);
using UpdateRectsFunction = int (*)(SDL_Window*, const SDL_Rect*, int);
using PollFunction = int (*)(SDL_Event*);
using SleepFunction = int (*)(clockid_t, int, const timespec*, timespec*);
using RelativeSleepFunction = int (*)(const timespec*, timespec*);
using PushEventFunction = int (*)(SDL_Event*);

// Counted here rather than in the block, which is mapped only once the constructor has run
// and may never be.
std::atomic<std::int64_t> allocations{0};
std::atomic<std::int64_t> xAllocations{0};
probe::Block* block = nullptr;
PresentFunction realPresent = nullptr;
UpdateSurfaceFunction realUpdateSurface = nullptr;
UpdateRectsFunction realUpdateRects = nullptr;
PollFunction realPoll = nullptr;
SleepFunction realSleep = nullptr;
RelativeSleepFunction realRelativeSleep = nullptr;
PushEventFunction pushEvent = nullptr;
// The loop's side of a frame, touched by the main thread only: whether the frame running has
// slept or presented, so that the next poll starts a new one, and when it started.
bool frameEnded = true;
std::int64_t frameStartNs = 0;

// The code of the X client libraries, found once at start-up: an allocation called from
// there is the libraries' own request bookkeeping, which every program drawing to an X11
// window pays, not the program's.
struct CodeRange {
    std::uintptr_t begin;
    std::uintptr_t end;
};
constexpr int maxCodeRanges = 32;
CodeRange xCode[maxCodeRanges];
int xCodeCount = 0;

bool isXLibrary(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    return std::strncmp(name, "libX", 4) == 0 || std::strncmp(name, "libxcb", 6) == 0;
}

int noteXCode(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name == nullptr || !isXLibrary(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && xCodeCount < maxCodeRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        xCode[xCodeCount++] = CodeRange{begin, begin + segment.p_memsz};
    }
    return 0;
}

// True from the present that opens a window to the one that closes it.
std::atomic<bool> inWindow{false};
// Set while a stack is taken, so that any allocation the unwinder makes is not traced too.
thread_local bool tracing = false;

void countAllocation(const void* caller) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < xCodeCount; ++i) {
        if (at >= xCode[i].begin && at < xCode[i].end) {
            xAllocations.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
    if (inWindow.load(std::memory_order_relaxed) && block != nullptr && !tracing) {
        const int slot = block->strayCount.fetch_add(1);
        if (slot >= probe::strayStacksKept) return;
        // The unwinder is loaded at start-up (see openBlock), so this allocates nothing more.
        tracing = true;
        void* frames[probe::strayStackDepth + 2];
        const int depth = backtrace(frames, probe::strayStackDepth + 2);
        tracing = false;
        // The first two are this function and the allocator it was called from.
        for (int i = 2; i < depth; ++i)
            block->strayStacks[slot][i - 2] = reinterpret_cast<std::uintptr_t>(frames[i]);
    }
}

template <typename Function>
void findReal(Function& function, const char* name) {
    if (function == nullptr) function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void findRealFunctions() {
    findReal(realPresent, "SDL_RenderPresent");
    findReal(realUpdateSurface, "SDL_UpdateWindowSurface");
    findReal(realUpdateRects, "SDL_UpdateWindowSurfaceRects");
    findReal(realPoll, "SDL_PollEvent");
    findReal(realSleep, "clock_nanosleep");
    findReal(realRelativeSleep, "nanosleep");
    if (pushEvent == nullptr)
        pushEvent = reinterpret_cast<PushEventFunction>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
}

// A child forked without exec (the renderer probe's) must not report into its parent's block.
void leaveBlock() { block = nullptr; }

// The loop's sleep is the main thread's; a library's own thread may sleep too.
bool onMainThread() {
    static thread_local const bool mainThread = gettid() == getpid();
    return mainThread;
}

// Runs before main: the look-ups are done here so that no frame pays for them.
__attribute__((constructor)) void openBlock() {
    findRealFunctions();
    dl_iterate_phdr(noteXCode, nullptr);
    // The first backtrace loads the unwinder, which allocates: done here, not in a frame.
    void* warmUp[2];
    backtrace(warmUp, 2);
    pthread_atfork(nullptr, nullptr, leaveBlock);
    const char* path = std::getenv("MILFEDA_PROBE");
    if (path == nullptr) return;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    void* mapped = mmap(nullptr, sizeof(probe::Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped != MAP_FAILED) block = static_cast<probe::Block*>(mapped);
}

// The index in the window of the frame running, or -1 outside it.
std::int64_t windowIndex() {
    const std::int64_t from = block->fromFrame.load();
    const std::int64_t index = block->frames.load() - from;
    const bool open = from > 0 && block->windowStarted.load() != 0 && block->windowDone.load() == 0;
    return open && index >= 0 && index < probe::maxTimedFrames ? index : -1;
}

// Frame number frame starts at nowNs: the window opens or closes here, and a quit asked for
// after the last frame is posted before the poll that starts this one reads the queue.
void startFrame(std::int64_t frame, std::int64_t nowNs) {
    const std::int64_t allocated = allocations.load(std::memory_order_relaxed);
    const std::int64_t xAllocated = xAllocations.load(std::memory_order_relaxed);
    block->allocations.store(allocated);
    block->xAllocations.store(xAllocated);
    const std::int64_t from = block->fromFrame.load();
    const std::int64_t to = block->toFrame.load();
    if (from > 0 && frame >= from && frame <= to && block->windowDone.load() == 0) {
        if (frame == from) {
            block->allocationsAtFrom = allocated;
            block->xAllocationsAtFrom = xAllocated;
            block->presentsAtFrom = block->presents.load();
            block->cpuNsAtFrom = support::processCpuNs();
            block->strayCount.store(0);
            block->windowStarted.store(1);
            inWindow.store(true);
        }
        const std::int64_t index = frame - from;
        if (block->windowStarted.load() != 0 && index < probe::maxTimedFrames) {
            block->startNs[index] = nowNs;
            block->presentNs[index] = 0;
            block->workNs[index] = 0;
        }
        if (frame == to && block->windowStarted.load() != 0) {
            block->allocationsAtTo = allocated;
            block->xAllocationsAtTo = xAllocated;
            block->presentsAtTo = block->presents.load();
            block->cpuNsAtTo = support::processCpuNs();
            inWindow.store(false);
            block->windowDone.store(1);
        }
    }
    block->frames.store(frame);
    const std::int64_t quitAfter = block->quitAtFrame.load();
    if (quitAfter > 0 && frame == quitAfter + 1 && pushEvent != nullptr) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        pushEvent(&quit);
    }
}

// After any present returned, at nowNs.
void notePresent(std::int64_t nowNs) {
    frameEnded = true;
    if (block == nullptr) return;
    if (block->presents.fetch_add(1) == 0) block->firstPresentNs.store(nowNs);
    const std::int64_t index = windowIndex();
    if (index < 0) return;
    block->presentNs[index] = nowNs;
    block->workNs[index] = nowNs - frameStartNs;
}

}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event) {
    findRealFunctions();
    if (frameEnded && block != nullptr) {
        frameEnded = false;
        frameStartNs = support::monotonicNs();
        startFrame(block->frames.load() + 1, frameStartNs);
    }
    return realPoll(event);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    findRealFunctions();
    realPresent(renderer);
    notePresent(support::monotonicNs());
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    findRealFunctions();
    const int result = realUpdateSurface(window);
    notePresent(support::monotonicNs());
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    findRealFunctions();
    const int result = realUpdateRects(window, rects, count);
    notePresent(support::monotonicNs());
    return result;
}

// The loop's sleep to its next deadline ends a frame; a frame that presented nothing has worked
// until here. The game sleeps with nanosleep, measured afresh toward its deadline each time; the
// reference programs with an absolute clock_nanosleep.
void noteLoopSleepStarts() {
    if (block == nullptr) return;
    const std::int64_t index = windowIndex();
    if (index >= 0 && block->workNs[index] == 0) block->workNs[index] = support::monotonicNs() - frameStartNs;
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remaining) {
    findRealFunctions();
    const bool loopSleep = (flags & TIMER_ABSTIME) != 0 && onMainThread();
    if (loopSleep) noteLoopSleepStarts();
    const int result = realSleep(clock, flags, request, remaining);
    if (loopSleep) frameEnded = true;
    return result;
}

int nanosleep(const timespec* request, timespec* remaining) {
    findRealFunctions();
    const bool loopSleep = onMainThread();
    if (loopSleep) noteLoopSleepStarts();
    const int result = realRelativeSleep(request, remaining);
    if (loopSleep) frameEnded = true;
    return result;
}

void* malloc(std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}
void* reallocarray(void* pointer, std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
    countAllocation(__builtin_return_address(0));
    return __libc_realloc(pointer, bytes);
}
void* memalign(std::size_t alignment, std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    countAllocation(__builtin_return_address(0));
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return 12;  // ENOMEM
    *out = pointer;
    return 0;
}
void* valloc(std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    countAllocation(__builtin_return_address(0));
    return __libc_pvalloc(size);
}
void free(void* pointer) { __libc_free(pointer); }

}  // extern "C"
