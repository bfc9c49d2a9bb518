// The bare frame: clears and presents on the software path, paced like the game.
// What any frame costs before it draws a single picture.
#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

namespace {

std::int64_t monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Absolute deadlines on a 60 Hz grid, started afresh after a stall.
void sleepToNextFrame(std::int64_t& deadlineNs) {
    constexpr std::int64_t periodNs = 1000000000 / 60;
    const std::int64_t now = monotonicNs();
    if (deadlineNs == 0 || now - deadlineNs >= periodNs) deadlineNs = now;
    timespec until{static_cast<time_t>(deadlineNs / 1000000000),
                   static_cast<long>(deadlineNs % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    deadlineNs += periodNs;
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 480, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    std::int64_t deadline = 0;
    for (;;) {
        SDL_Event event;
        bool quitting = false;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quitting = true;
        if (quitting) break;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        sleepToNextFrame(deadline);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
