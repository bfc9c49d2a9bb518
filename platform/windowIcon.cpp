// The window's own icon, decoded from the PNG built into the program.
#include <SDL.h>

#include "platform/internal.h"
#include "platform/pngDecode.h"
#include "platform/windowIconPng.h"

namespace platform {

void showGameIcon(SDL_Window* window) {
    PngPixels pixels;
    if (window == nullptr || !decodePng(windowIconPng, windowIconPngSize, pixels)) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    // SDL keeps its own copy, so the pixels may go at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace platform
