// Pictures: PNG files turned into textures once, drawn whole whenever a frame is painted.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/pngDecode.h"
#include "platform/target.h"

namespace platform {

namespace {

constexpr int maxPictures = 64;
// The box that says no picture could be loaded (tellPicturesMissing).
constexpr const char* picturesMissingTitle = "ミルフェダ：絵が見つかりません";

struct Picture {
    SDL_Texture* texture;
    int width;
    int height;
    // Every pixel's alpha is 255: blending would change nothing, so it is skipped (a plain
    // copy costs the software renderer far less than a blend).
    bool opaque;
};

Picture pictures[maxPictures] = {};
// The folder of the pictures the game asked for (UTF-8, relative), to name where it looked.
char pictureFolder[256] = "";

// Keeps the folder part of path, converted for the player to read.
void notePictureFolder(const char* sjisPath) {
    char utf8[sizeof pictureFolder];
    if (!sjisToUtf8(sjisPath, utf8, sizeof utf8)) return;
    char* slash = std::strrchr(utf8, '/');
    if (slash == nullptr) return;
    *slash = '\0';
    std::strcpy(pictureFolder, utf8);
}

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
    notePictureFolder(sjisPath);

    PngPixels pixels;
    if (!readPngFileSjis(sjisPath, pixels)) return noPicture;
    const bool opaque = allOpaque(pixels);
    SDL_Texture* texture = makeTexture(pixels, opaque);
    if (texture == nullptr) return noPicture;
    pictures[slot] = Picture{texture, pixels.width, pixels.height, opaque};
    return slot;
}

int tellPicturesMissing() {
    char folders[8192];
    if (pictureFolder[0] == '\0' || !describeFolders(pictureFolder, folders, sizeof folders)) return -1;
    // Lines kept short: some systems' boxes never wrap them.
    char message[sizeof folders + 1024];
    std::snprintf(message, sizeof message,
                  "ゲームの絵を読み込めませんでした。探したフォルダー:\n\n%s\n\n"
                  "zip（またはアーカイブ）の中身をすべて展開して、\n"
                  "%s フォルダーをゲームと同じフォルダーに置いてください。\n"
                  "このまま絵なしで続けます。\n\n"
                  "The game's pictures could not be read. It looked in the folders above.\n"
                  "Extract the whole zip (or archive) and keep the %s folder\n"
                  "beside the game. It goes on without them.",
                  folders, pictureFolder, pictureFolder);
    // Also for a terminal or a launcher's log, where a player may look first.
    std::fprintf(stderr, "%s\n", message);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, picturesMissingTitle, message, gameWindow()) == 0 ? 0 : -1;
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
