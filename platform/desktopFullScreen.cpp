// Full screen by key on the desktop targets: SDL's desktop full screen, which keeps the
// display's mode and gives the window back its size and place when it ends. Listed by the
// linux and windows targets; a page leaves full screen to the browser.
#include <SDL.h>

#include "platform/target.h"

namespace platform {

void toggleFullScreen(SDL_Window* window) {
    if (window == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
