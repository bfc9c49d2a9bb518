// Where the pointer is, in the window's client pixels (per target: <target>/pointer.cpp).
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

// The pointer relative to window's client area (either out-value may be null) and SDL's mask
// of the buttons held, wherever the pointer is. While a button is held the position may lie
// outside the window: a drag past the edge still steers. Called every frame while playing.
std::uint32_t clientPointer(SDL_Window* window, int* x, int* y);

}  // namespace platform
