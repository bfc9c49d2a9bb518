// The picture fitted to the window: integer arithmetic only, so drawing and the pointer agree.
#include "platform/pictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace platform {

namespace {

// Division rounding toward minus infinity, so that the pixels left of or above the picture
// map below 0 rather than onto its first column or row.
int floorDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return static_cast<int>(quotient);
}

// Blocks narrower than this cost more in calls than they save in pixels.
constexpr int blockOutputMin = 32;

PictureFit centred(int outputWidth, int outputHeight, int width, int height) {
    return PictureFit{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The output span of blocks [first, end) on one side, from the place's edge at origin.
void blockSpan(const ResampleSide& side, int origin, int first, int end, int& at, int& size) {
    at = origin + first * side.blockOutput;
    size = std::min(end * side.blockOutput, side.outputSize) - first * side.blockOutput;
}

}  // namespace

PictureFit fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    if (windowWidth < 1 || windowHeight < 1 || pictureWidth < 1 || pictureHeight < 1)
        return PictureFit{0, 0, pictureWidth, pictureHeight};
    PictureFit fit;
    // Compared as cross products: the window is at least as wide, for its height, as the
    // picture, so the height decides the scale and bars go left and right.
    if (std::int64_t{windowWidth} * pictureHeight >= std::int64_t{windowHeight} * pictureWidth) {
        fit.height = windowHeight;
        fit.width = static_cast<int>(std::int64_t{pictureWidth} * windowHeight / pictureHeight);
    } else {
        fit.width = windowWidth;
        fit.height = static_cast<int>(std::int64_t{pictureHeight} * windowWidth / pictureWidth);
    }
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

bool fitIsIdentity(const PictureFit& fit, int pictureWidth, int pictureHeight) {
    return fit.x == 0 && fit.y == 0 && fit.width == pictureWidth && fit.height == pictureHeight;
}

PictureScaling scalePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    PictureScaling scaling;
    scaling.place = fitPicture(outputWidth, outputHeight, pictureWidth, pictureHeight);
    if (outputWidth < 1 || outputHeight < 1 || pictureWidth < 1 || pictureHeight < 1) return scaling;
    const int whole = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
    // At least 80 % of the largest fit, compared in whole numbers.
    if (whole >= 1 && 5 * std::int64_t{whole} * pictureWidth >= 4 * std::int64_t{scaling.place.width}) {
        scaling.enlarge = whole;
        scaling.place = centred(outputWidth, outputHeight, pictureWidth * whole, pictureHeight * whole);
        return scaling;
    }
    // Below the picture's own size (a window manager that ignores the window's minimum) this is
    // a plain smooth reduction.
    scaling.enlarge = whole + 1;
    scaling.smooth = true;
    return scaling;
}

bool scalingIsIdentity(const PictureScaling& scaling, int pictureWidth, int pictureHeight) {
    return !scaling.smooth && scaling.enlarge == 1 && fitIsIdentity(scaling.place, pictureWidth, pictureHeight);
}

ResampleSide resampleSide(int sourceSize, int outputSize) {
    ResampleSide side;
    if (sourceSize < 1 || outputSize < 1) return side;
    // The smallest spans in the side's exact ratio, joined until a block is wide enough.
    const int tiles = std::gcd(sourceSize, outputSize);
    const int tileOutput = outputSize / tiles;
    const int perBlock = std::min(tiles, (blockOutputMin + tileOutput - 1) / tileOutput);
    side.sourceSize = sourceSize;
    side.outputSize = outputSize;
    side.blockSource = sourceSize / tiles * perBlock;
    side.blockOutput = tileOutput * perBlock;
    side.blocks = (tiles + perBlock - 1) / perBlock;
    return side;
}

void blocksMeeting(const ResampleSide& side, int sourceFirst, int sourceEnd, int& first, int& end) {
    first = 0;
    end = 0;
    if (side.blocks < 1) return;
    sourceFirst = std::max(sourceFirst, 0);
    sourceEnd = std::min(sourceEnd, side.sourceSize);
    if (sourceFirst >= sourceEnd) return;
    first = sourceFirst / side.blockSource;
    end = (sourceEnd + side.blockSource - 1) / side.blockSource;
}

Area outputArea(const PictureScaling& scaling, int pictureWidth, int pictureHeight, const Area& area) {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, pictureWidth);
    const int bottom = std::min(area.y + area.height, pictureHeight);
    if (left >= right || top >= bottom) return Area{0, 0, 0, 0};
    const int enlarge = scaling.enlarge;
    const PictureFit& place = scaling.place;
    if (!scaling.smooth)
        return Area{place.x + left * enlarge, place.y + top * enlarge, (right - left) * enlarge,
                    (bottom - top) * enlarge};
    Area out{};
    int first = 0;
    int end = 0;
    const ResampleSide across = resampleSide(pictureWidth * enlarge, place.width);
    blocksMeeting(across, left * enlarge, right * enlarge, first, end);
    blockSpan(across, place.x, first, end, out.x, out.width);
    const ResampleSide down = resampleSide(pictureHeight * enlarge, place.height);
    blocksMeeting(down, top * enlarge, bottom * enlarge, first, end);
    blockSpan(down, place.y, first, end, out.y, out.height);
    return out;
}

void pointerToPicture(const PictureScaling& scaling, int windowWidth, int windowHeight, int outputWidth,
                      int outputHeight, int pictureWidth, int pictureHeight, int& x, int& y) {
    if (windowWidth > 0 && windowWidth != outputWidth)
        x = floorDivide((2 * std::int64_t{x} + 1) * outputWidth, 2 * std::int64_t{windowWidth});
    if (windowHeight > 0 && windowHeight != outputHeight)
        y = floorDivide((2 * std::int64_t{y} + 1) * outputHeight, 2 * std::int64_t{windowHeight});
    windowToPicture(scaling.place, pictureWidth, pictureHeight, x, y);
}

void openingSize(double desktopScale, int usableWidth, int usableHeight, int pictureWidth, int pictureHeight,
                 int& width, int& height) {
    // A scale no desktop sets (none, or absurd) opens the picture at its own size.
    if (!(desktopScale > 0 && desktopScale < 16)) desktopScale = 1;
    width = static_cast<int>(std::lround(pictureWidth * desktopScale));
    height = static_cast<int>(std::lround(pictureHeight * desktopScale));
    if (usableWidth > 0 && usableHeight > 0 && (width > usableWidth || height > usableHeight)) {
        const PictureFit fit = fitPicture(usableWidth, usableHeight, pictureWidth, pictureHeight);
        width = fit.width;
        height = fit.height;
    }
    width = std::max(width, pictureWidth);
    height = std::max(height, pictureHeight);
}

void followScale(double fromScale, double toScale, int pictureWidth, int pictureHeight, int& width, int& height) {
    if (!(fromScale > 0 && toScale > 0 && fromScale < 16 && toScale < 16)) return;
    width = std::max(static_cast<int>(std::lround(width * toScale / fromScale)), pictureWidth);
    height = std::max(static_cast<int>(std::lround(height * toScale / fromScale)), pictureHeight);
}

void windowToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
    if (fit.width < 1 || fit.height < 1) return;
    x = floorDivide(std::int64_t{x - fit.x} * pictureWidth, fit.width);
    y = floorDivide(std::int64_t{y - fit.y} * pictureHeight, fit.height);
}

}  // namespace platform
