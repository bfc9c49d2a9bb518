// The pointer in a web page: SDL's own, already in canvas pixels however the page scales the
// canvas. A page knows no global pointer, and SDL's window position there is only a centring
// on the screen, so the desktop's way would be off by it. The page captures the pointer on
// a press, so a drag past the canvas's edge still arrives, held at the nearest edge pixel.
#include "platform/pointer.h"

#include <SDL.h>

namespace platform {

std::uint32_t clientPointer(SDL_Window* /*window*/, int* x, int* y) {
    return SDL_GetMouseState(x, y);
}

}  // namespace platform
