// Counts every heap allocation in the process while the column is drawn frame after frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "game/artwork.h"
#include "game/chase.h"
#include "game/hud.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/text.h"

// glibc's own entry points, so the counting versions below can hand the work on.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<long> allocations{0};
}

// Defined in the program, these take the place of the C library's for every library loaded,
// SDL, SDL_ttf and iconv included; operator new ends up here too.
extern "C" {
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    *out = memalign(alignment, size);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* pointer) { __libc_free(pointer); }
}

namespace {

// One playing frame's text, drawn by the game's own drawHud from the chase's values.
void drawColumn(SDL_Renderer* renderer, int elapsedTenths, int level, int bestTenths,
                int bestLevel) {
    chase.elapsedTenths = elapsedTenths;
    chase.hungerLevel = level;
    chase.bestElapsedTenths = bestTenths;
    chase.bestLevel = bestLevel;
    drawHud();
    // The draws are recorded; flip would paint them, and here there is no window to flip.
    platform::paintRecordedDraws();
    SDL_RenderFlush(renderer);
}

TEST(TextAllocationTest, FramesWithChangingNumbersAllocateNothingOnceWarm) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(platform::textOpen(renderer));
    artwork.textColour = 0xFFFFFF;

    // Warm-up: every line gets its texture and every digit its glyph.
    for (int frame = 0; frame < 20; ++frame)
        drawColumn(renderer, frame * 111111, 1 + frame, frame, 1 + frame);

    // Every number changes every frame, the worst case: each one is recomposed each time.
    constexpr int frames = 600;
    const long before = allocations.load();
    for (int frame = 0; frame < frames; ++frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawColumn(renderer, 1000 + frame, 1 + frame / 60, 999999 - frame, 1000 + frame);
    }
    const long during = allocations.load() - before;
    std::printf("heap allocations in %d frames of changing text: %ld\n", frames, during);
    EXPECT_EQ(during, 0);

    // The interposer is live: the same count sees an allocation made on purpose.
    const long beforeOwn = allocations.load();
    void* volatile probe = std::malloc(16);
    EXPECT_GT(allocations.load(), beforeOwn);
    std::free(probe);

    platform::textClose();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
