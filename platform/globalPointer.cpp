// The pointer on the desktop targets, from the system's global one: SDL's window-relative
// position stops at the window's edge, and the game wants the pointer beyond it while
// dragging. Listed by the linux and windows targets; a web page has no global pointer.
#include <SDL.h>

#include <cstring>

#include "platform/target.h"

namespace platform {

std::uint32_t clientPointer(SDL_Window* window, int* x, int* y) {
    // Wayland shows a window the pointer only over it, or while a press it took is held, and
    // never tells it where it is: SDL has no global pointer there and places the window at
    // 0,0 only once it is on an output. Its pointer relative to the window is all there is.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) return SDL_GetMouseState(x, y);
    int globalX = 0;
    int globalY = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&globalX, &globalY);
    int windowX = 0;
    int windowY = 0;
    if (window != nullptr) SDL_GetWindowPosition(window, &windowX, &windowY);
    if (x != nullptr) *x = globalX - windowX;
    if (y != nullptr) *y = globalY - windowY;
    return buttons;
}

}  // namespace platform
