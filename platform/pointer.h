// Where the pointer is, in the window's own pixels, and the buttons held (per target: the
// desktop targets list globalPointer.cpp, the web page web/pointer.cpp).
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

// The pointer relative to window's client area (either out-value may be null) and SDL's mask
// of the buttons held wherever the pointer is. While a button is held the position may lie
// outside the window: a drag past the edge still steers. Read every frame while playing.
std::uint32_t clientPointer(SDL_Window* window, int* x, int* y);

}  // namespace platform
