// The game's picture on an output of another size: painted at its own size into a texture of
// its own, then shown by the fit rule (pictureFit.h), at a whole scale by nearest-neighbour, or
// sharp bilinear through a second texture enlarged by the next whole number and resampled
// smoothly, in blocks that each read only their own pixels, so an area resampled alone matches
// the whole.
#include <SDL.h>

#include "platform/internal.h"
#include "platform/pictureFit.h"

namespace platform {

namespace {

struct ScaledPicture {
    SDL_Renderer* renderer = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    PictureScaling scaling;
    bool scaled = false;
    // The picture at its own size, where every draw goes while it is scaled.
    SDL_Texture* picture = nullptr;
    // Sharp bilinear only: the picture enlarged by scaling.enlarge, resampled from here.
    SDL_Texture* enlarged = nullptr;
    int enlargedBy = 0;
    ResampleSide across;
    ResampleSide down;
    // The output is drawn in parts (SDL's software renderer): the resample then goes by blocks,
    // so that a part gives the pixels the whole would. Drawn whole every frame, one copy does.
    bool inParts = false;
};

ScaledPicture state;

SDL_Rect toRect(const Area& area) { return SDL_Rect{area.x, area.y, area.width, area.height}; }

Area clipToPicture(const Area& area) {
    const int left = SDL_max(area.x, 0);
    const int top = SDL_max(area.y, 0);
    const int right = SDL_min(area.x + area.width, state.pictureWidth);
    const int bottom = SDL_min(area.y + area.height, state.pictureHeight);
    return Area{left, top, SDL_max(right - left, 0), SDL_max(bottom - top, 0)};
}

// A texture the renderer can draw into, in the window's own pixel format where it has one, so
// that the software renderer copies rows rather than converting them; never blended.
SDL_Texture* makeTarget(int width, int height, SDL_ScaleMode mode) {
    SDL_Window* window = SDL_RenderGetWindow(state.renderer);
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (window != nullptr) format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* texture = SDL_CreateTexture(state.renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, mode);
    return texture;
}

void destroyTexture(SDL_Texture*& texture) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// The textures the scaling needs, kept while it keeps needing them. False when one cannot be
// had: the picture is then drawn unscaled, as it is.
bool makeTextures() {
    if (state.picture == nullptr)
        state.picture = makeTarget(state.pictureWidth, state.pictureHeight, SDL_ScaleModeNearest);
    if (state.picture == nullptr) return false;
    const int enlarge = state.scaling.smooth ? state.scaling.enlarge : 0;
    if (enlarge != state.enlargedBy) {
        destroyTexture(state.enlarged);
        state.enlargedBy = 0;
        if (enlarge > 0) {
            state.enlarged = makeTarget(state.pictureWidth * enlarge, state.pictureHeight * enlarge,
                                        SDL_ScaleModeLinear);
            if (state.enlarged == nullptr) return false;
            state.enlargedBy = enlarge;
        }
    }
    return true;
}

// Resamples the enlarged picture's blocks [first, end) on each side onto the output.
void resampleBlocks(int firstAcross, int endAcross, int firstDown, int endDown) {
    const PictureFit& place = state.scaling.place;
    for (int row = firstDown; row < endDown; ++row) {
        const int sourceY = row * state.down.blockSource;
        const int outputY = row * state.down.blockOutput;
        const int sourceHeight = SDL_min(state.down.blockSource, state.down.sourceSize - sourceY);
        const int outputHeight = SDL_min(state.down.blockOutput, state.down.outputSize - outputY);
        for (int column = firstAcross; column < endAcross; ++column) {
            const int sourceX = column * state.across.blockSource;
            const int outputX = column * state.across.blockOutput;
            const SDL_Rect source{sourceX, sourceY, SDL_min(state.across.blockSource, state.across.sourceSize - sourceX),
                                  sourceHeight};
            const SDL_Rect output{place.x + outputX, place.y + outputY,
                                  SDL_min(state.across.blockOutput, state.across.outputSize - outputX), outputHeight};
            SDL_RenderCopy(state.renderer, state.enlarged, &source, &output);
        }
    }
}

// Shows one area of the picture (game pixels) on the output, which must be the renderer's
// target; for sharp bilinear the enlarged picture already holds it.
void showArea(const Area& area) {
    if (area.width == 0 || area.height == 0) return;
    if (!state.scaling.smooth) {
        const SDL_Rect source = toRect(area);
        const SDL_Rect output = toRect(outputArea(state.scaling, state.pictureWidth, state.pictureHeight, area));
        SDL_RenderCopy(state.renderer, state.picture, &source, &output);
        return;
    }
    const int enlarge = state.scaling.enlarge;
    int firstAcross = 0;
    int endAcross = 0;
    int firstDown = 0;
    int endDown = 0;
    blocksMeeting(state.across, area.x * enlarge, (area.x + area.width) * enlarge, firstAcross, endAcross);
    blocksMeeting(state.down, area.y * enlarge, (area.y + area.height) * enlarge, firstDown, endDown);
    resampleBlocks(firstAcross, endAcross, firstDown, endDown);
}

// Enlarges the areas of the picture into the enlarged texture, which the resample reads.
void enlargeAreas(const Area* areas, int count) {
    SDL_SetRenderTarget(state.renderer, state.enlarged);
    const int enlarge = state.scaling.enlarge;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect source = toRect(clipToPicture(areas[i]));
        const SDL_Rect output{source.x * enlarge, source.y * enlarge, source.w * enlarge, source.h * enlarge};
        SDL_RenderCopy(state.renderer, state.picture, &source, &output);
    }
}

}  // namespace

void fitPictureToOutput(SDL_Renderer* renderer, int windowWidth, int windowHeight, int pictureWidth,
                        int pictureHeight) {
    if (renderer != state.renderer) releaseScaledPicture();
    state.renderer = renderer;
    state.pictureWidth = pictureWidth;
    state.pictureHeight = pictureHeight;
    state.windowWidth = windowWidth;
    state.windowHeight = windowHeight;
    // The output's size, not the picture's texture's: SDL gives the target's while one is set.
    // SDL's software renderer also forgets its target when the window's size changes, so it is
    // set afresh below.
    SDL_SetRenderTarget(renderer, nullptr);
    if (SDL_GetRendererOutputSize(renderer, &state.outputWidth, &state.outputHeight) != 0) {
        state.outputWidth = windowWidth;
        state.outputHeight = windowHeight;
    }
    state.scaling = scalePicture(state.outputWidth, state.outputHeight, pictureWidth, pictureHeight);
    state.inParts = drawsIntoWindowSurface(renderer);
    state.scaled = !scalingIsIdentity(state.scaling, pictureWidth, pictureHeight) && makeTextures();
    // An enlargement larger than the renderer's textures can be: the whole scale below it, still
    // even, with wider bars.
    if (!state.scaled && state.scaling.smooth && state.scaling.enlarge > 1 && state.picture != nullptr) {
        const int whole = state.scaling.enlarge - 1;
        state.scaling = PictureScaling{
            PictureFit{(state.outputWidth - pictureWidth * whole) / 2, (state.outputHeight - pictureHeight * whole) / 2,
                       pictureWidth * whole, pictureHeight * whole},
            whole, false};
        state.scaled = makeTextures();
    }
    if (!state.scaled) state.scaling = PictureScaling{PictureFit{0, 0, pictureWidth, pictureHeight}, 1, false};
    if (state.scaling.smooth) {
        state.across = resampleSide(pictureWidth * state.scaling.enlarge, state.scaling.place.width);
        state.down = resampleSide(pictureHeight * state.scaling.enlarge, state.scaling.place.height);
    }
    drawIntoPicture();
}

bool pictureScaled() { return state.scaled; }

void windowToGamePixels(int& x, int& y) {
    pointerToPicture(state.scaling, state.windowWidth, state.windowHeight, state.outputWidth, state.outputHeight,
                     state.pictureWidth, state.pictureHeight, x, y);
}

void drawIntoPicture() {
    if (state.scaled) SDL_SetRenderTarget(state.renderer, state.picture);
}

void showScaledPicture(const Area* areas, int count, bool whole, SDL_Rect* pushed) {
    if (!state.scaled) return;
    const Area all{0, 0, state.pictureWidth, state.pictureHeight};
    if (areas == nullptr) {
        areas = &all;
        count = 1;
    }
    if (state.scaling.smooth) enlargeAreas(areas, count);
    SDL_SetRenderTarget(state.renderer, nullptr);
    if (whole) {
        // The bars beside the picture, then all of it.
        SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
        SDL_RenderClear(state.renderer);
        if (state.inParts || !state.scaling.smooth) {
            showArea(all);
        } else {
            const PictureFit& place = state.scaling.place;
            const SDL_Rect output{place.x, place.y, place.width, place.height};
            SDL_RenderCopy(state.renderer, state.enlarged, nullptr, &output);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        showArea(clipToPicture(areas[i]));
        if (pushed != nullptr)
            pushed[i] = toRect(outputArea(state.scaling, state.pictureWidth, state.pictureHeight, areas[i]));
    }
}

void releaseScaledPicture() {
    destroyTexture(state.picture);
    destroyTexture(state.enlarged);
    state = ScaledPicture{};
}

}  // namespace platform
