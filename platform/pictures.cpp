// Pictures: PNG files turned into textures once, drawn whole whenever a frame is painted.
#include <SDL.h>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/pngDecode.h"

namespace platform {

namespace {

constexpr int maxPictures = 64;

struct Picture {
    SDL_Texture* texture;
    int width;
    int height;
    // Every pixel's alpha is 255: blending would change nothing, so it is skipped (a plain
    // copy costs the software renderer far less than a blend).
    bool opaque;
};

Picture pictures[maxPictures] = {};

const Picture* pictureAt(GraphicHandle handle) {
    if (handle < 0 || handle >= maxPictures) return nullptr;
    const Picture& picture = pictures[handle];
    return picture.texture != nullptr ? &picture : nullptr;
}

bool allOpaque(const PngPixels& pixels) {
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

// An opaque picture is stored in the window's own pixel format, so drawing it is a straight
// copy of rows; converting it on every draw costs the software renderer about five times as
// much. A picture with alpha stays ARGB8888, which SDL blends into the window fastest.
SDL_Texture* makeTexture(PngPixels& pixels, bool opaque) {
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (decoded == nullptr) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(gameWindow());
    if (opaque && windowFormat != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(windowFormat))
        format = windowFormat;
    SDL_Surface* native = SDL_ConvertSurfaceFormat(decoded, format, 0);
    SDL_FreeSurface(decoded);
    if (native == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(gameRenderer(), native);
    SDL_FreeSurface(native);
    return texture;
}

}  // namespace

GraphicHandle loadPicture(const char* sjisPath) {
    if (gameRenderer() == nullptr || sjisPath == nullptr) return noPicture;
    int slot = 0;
    while (slot < maxPictures && pictures[slot].texture != nullptr) ++slot;
    if (slot == maxPictures) return noPicture;

    PngPixels pixels;
    if (!readPngFileSjis(sjisPath, pixels)) return noPicture;
    const bool opaque = allOpaque(pixels);
    SDL_Texture* texture = makeTexture(pixels, opaque);
    if (texture == nullptr) return noPicture;
    pictures[slot] = Picture{texture, pixels.width, pixels.height, opaque};
    return slot;
}

int drawPicture(int x, int y, GraphicHandle handle, int useAlpha) {
    notePicture(x, y, handle, useAlpha);
    return pictureAt(handle) != nullptr && gameRenderer() != nullptr ? 0 : -1;
}

Area pictureArea(int x, int y, GraphicHandle handle) {
    const Picture* picture = pictureAt(handle);
    return picture != nullptr ? Area{x, y, picture->width, picture->height} : Area{x, y, 0, 0};
}

int paintPicture(int x, int y, GraphicHandle handle, int useAlpha) {
    const Picture* picture = pictureAt(handle);
    SDL_Renderer* renderer = gameRenderer();
    if (picture == nullptr || renderer == nullptr) return -1;
    const bool blend = useAlpha != 0 && !picture->opaque;
    SDL_SetTextureBlendMode(picture->texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect place = {x, y, picture->width, picture->height};
    return SDL_RenderCopy(renderer, picture->texture, nullptr, &place) == 0 ? 0 : -1;
}

void releasePictures() {
    for (Picture& picture : pictures) {
        if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
        picture = Picture{};
    }
}

}  // namespace platform
