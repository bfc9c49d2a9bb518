// The least a frame that reads its input can cost: the bare window's loop, presenting once,
// then only polling its events and sleeping to the next 1/60 s deadline.
#include "pacedWindow.h"

int main() {
    PacedWindow paced;
    if (!openPacedWindow(paced, "idle loop")) return 1;
    SDL_SetRenderDrawColor(paced.renderer, 0, 0, 0, 255);
    SDL_RenderClear(paced.renderer);
    SDL_RenderPresent(paced.renderer);
    std::int64_t deadline = 0;
    for (bool quitting = false; !quitting;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quitting = true;
        if (!quitting) sleepToNextFrame(deadline);
    }
    closePacedWindow(paced);
    return 0;
}
