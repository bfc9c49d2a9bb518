// The desktop's scale on Windows: the game is aware of each monitor's DPI (its manifest and
// SDL's hint), so window sizes are device pixels and the scale is the monitor's DPI over 96.
#include <SDL.h>

#include "platform/target.h"

namespace platform {

double desktopScale(SDL_Window* window) {
    constexpr float unscaledDpi = 96;
    float dpi = 0;
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) != 0 || dpi <= 0) return 1;
    return dpi / unscaledDpi;
}

}  // namespace platform
