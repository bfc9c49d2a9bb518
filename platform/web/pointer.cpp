// The pointer in a web page: SDL's own, already in canvas pixels however the page scales the
// canvas. A page has no global pointer: SDL's "global" state there is this same one, and the
// window's position is only a centring on the screen, so the desktop's way would be off by
// it. The page captures the pointer on a press (index.html), so a drag past the canvas's edge
// still arrives, held at the nearest edge pixel, which the game's clamp takes to the bound.
#include "platform/target.h"

#include <SDL.h>

namespace platform {

std::uint32_t clientPointer(SDL_Window* /*window*/, int* x, int* y) {
    return SDL_GetMouseState(x, y);
}

}  // namespace platform
