// The frame probe, preloaded into a measured program: counts presents and allocations.
// It also times frames. Through LD_PRELOAD, so the programs measured carry no hooks.
#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <fcntl.h>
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
using SleepFunction = int (*)(clockid_t, int, const timespec*, timespec*);
using PushEventFunction = int (*)(SDL_Event*);

// Counted here rather than in the block, which is mapped only once the constructor has run
// and may never be.
std::atomic<std::int64_t> allocations{0};
std::atomic<std::int64_t> xAllocations{0};
probe::Block* block = nullptr;
PresentFunction realPresent = nullptr;
SleepFunction realSleep = nullptr;
PushEventFunction pushEvent = nullptr;
std::int64_t lastWakeNs = 0;
std::int64_t lastPresentNs = 0;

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

void findRealFunctions() {
    if (realPresent == nullptr)
        realPresent = reinterpret_cast<PresentFunction>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (realSleep == nullptr)
        realSleep = reinterpret_cast<SleepFunction>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    if (pushEvent == nullptr)
        pushEvent = reinterpret_cast<PushEventFunction>(dlsym(RTLD_DEFAULT, "SDL_PushEvent"));
}

// Runs before main: the look-ups are done here so that no frame pays for them.
__attribute__((constructor)) void openBlock() {
    findRealFunctions();
    dl_iterate_phdr(noteXCode, nullptr);
    // The first backtrace loads the unwinder, which allocates: done here, not in a frame.
    void* warmUp[2];
    backtrace(warmUp, 2);
    const char* path = std::getenv("MILFEDA_PROBE");
    if (path == nullptr) return;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    void* mapped = mmap(nullptr, sizeof(probe::Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped != MAP_FAILED) block = static_cast<probe::Block*>(mapped);
}

// Everything after present number frame has returned, at nowNs.
void recordPresent(std::int64_t frame, std::int64_t nowNs) {
    const std::int64_t allocated = allocations.load(std::memory_order_relaxed);
    const std::int64_t xAllocated = xAllocations.load(std::memory_order_relaxed);
    block->allocations.store(allocated);
    block->xAllocations.store(xAllocated);
    if (frame == 1) block->firstPresentNs.store(nowNs);
    const std::int64_t from = block->fromFrame.load();
    const std::int64_t to = block->toFrame.load();
    if (from > 0 && frame >= from && frame <= to && block->windowDone.load() == 0) {
        if (frame == from) {
            block->allocationsAtFrom = allocated;
            block->xAllocationsAtFrom = xAllocated;
            block->cpuNsAtFrom = support::processCpuNs();
            block->strayCount.store(0);
            block->windowStarted.store(1);
            inWindow.store(true);
        }
        const std::int64_t index = frame - from;
        if (block->windowStarted.load() != 0 && index < probe::maxTimedFrames) {
            block->presentNs[index] = nowNs;
            block->workNs[index] = lastWakeNs > lastPresentNs ? nowNs - lastWakeNs : 0;
        }
        if (frame == to && block->windowStarted.load() != 0) {
            block->allocationsAtTo = allocated;
            block->xAllocationsAtTo = xAllocated;
            block->cpuNsAtTo = support::processCpuNs();
            inWindow.store(false);
            block->windowDone.store(1);
        }
    }
    block->frames.store(frame);
    if (frame == block->quitAtFrame.load() && pushEvent != nullptr) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        pushEvent(&quit);
    }
}

}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    findRealFunctions();
    realPresent(renderer);
    const std::int64_t now = support::monotonicNs();
    if (block != nullptr) recordPresent(block->frames.load() + 1, now);
    lastPresentNs = now;
}

// Only to learn when a frame's sleep ended, so the work after it can be timed.
int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remaining) {
    findRealFunctions();
    const int result = realSleep(clock, flags, request, remaining);
    lastWakeNs = support::monotonicNs();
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
