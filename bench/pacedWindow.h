// The window, 60 Hz loop and pacing the floor and the bare frame share, so they differ only in
// what a frame draws.
#pragma once

#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "support/clock.h"

struct PacedWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// 640x480 on the software renderer, the game's cheapest path. False when SDL fails.
inline bool openPacedWindow(PacedWindow& paced, const char* title) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    paced.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                    SDL_WINDOW_SHOWN);
    paced.renderer =
        paced.window ? SDL_CreateRenderer(paced.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    return paced.renderer != nullptr;
}

inline void closePacedWindow(PacedWindow& paced) {
    SDL_DestroyRenderer(paced.renderer);
    SDL_DestroyWindow(paced.window);
    SDL_Quit();
}

// Absolute deadlines on a 60 Hz grid, started afresh after a stall.
inline void sleepToNextFrame(std::int64_t& deadlineNs) {
    constexpr std::int64_t periodNs = 1000000000 / 60;
    const std::int64_t now = support::monotonicNs();
    if (deadlineNs == 0 || now - deadlineNs >= periodNs) deadlineNs = now;
    timespec until{static_cast<time_t>(deadlineNs / 1000000000),
                   static_cast<long>(deadlineNs % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    deadlineNs += periodNs;
}

// Until the window is closed: clear to black, drawFrame(frame number), present, sleep.
// A template rather than a std::function, so the loop allocates nothing the probe would count.
template <typename DrawFrame>
void runPacedFrames(SDL_Renderer* renderer, DrawFrame drawFrame) {
    std::int64_t deadline = 0;
    for (int frame = 0;; ++frame) {
        SDL_Event event;
        bool quitting = false;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quitting = true;
        if (quitting) break;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawFrame(frame);
        SDL_RenderPresent(renderer);
        sleepToNextFrame(deadline);
    }
}
