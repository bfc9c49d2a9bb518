// The picture fitted to the window: integer arithmetic only, so drawing and the pointer agree.
#include "platform/pictureFit.h"

#include <cstdint>

namespace platform {

namespace {

// Division rounding toward minus infinity, so that the pixels left of or above the picture
// map below 0 rather than onto its first column or row.
int floorDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return static_cast<int>(quotient);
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

void windowToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int& x, int& y) {
    if (fit.width < 1 || fit.height < 1) return;
    x = floorDivide(std::int64_t{x - fit.x} * pictureWidth, fit.width);
    y = floorDivide(std::int64_t{y - fit.y} * pictureHeight, fit.height);
}

}  // namespace platform
