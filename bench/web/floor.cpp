// The floor page's program: the same 640x480 canvas, cleared and presented once per animation
// frame and nothing else, built as the game is (same libraries, flags and page). Whatever the
// browser spends on it, the game cannot spend less.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;

void animationFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // The game's own settings for each renderer (platform/sdlPlatform.cpp).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 480, FLOOR_WINDOW_FLAGS);
    if (window == nullptr) return 1;
    renderer = SDL_CreateRenderer(window, -1, FLOOR_RENDERER_FLAGS);
    if (renderer == nullptr) return 1;
    emscripten_set_main_loop(animationFrame, 0, false);
    return 0;
}
