// The reference the tests hold the game's scaled pixels to: a picture enlarged by whole pixels
// with nearest-neighbour, then resampled by pixel centres onto its place. Header-only and
// without SDL or X, so any test may include it.
#pragma once

#include <algorithm>
#include <cmath>

namespace support {

// One channel of what sharp bilinear shows at output pixel (x, y), for a picture of
// pictureWidth by pictureHeight placed at left, top, width by height after an enlargement by
// enlarge. channelAt(gameX, gameY) gives that channel of the picture's pixel.
template <class ChannelAt>
double sharpBilinearAt(ChannelAt channelAt, int pictureWidth, int pictureHeight, int left, int top, int width,
                       int height, int enlarge, int x, int y) {
    auto enlarged = [&](int ex, int ey) {
        ex = std::clamp(ex, 0, pictureWidth * enlarge - 1);
        ey = std::clamp(ey, 0, pictureHeight * enlarge - 1);
        return channelAt(ex / enlarge, ey / enlarge);
    };
    const double sx = (x - left + 0.5) * pictureWidth * enlarge / width - 0.5;
    const double sy = (y - top + 0.5) * pictureHeight * enlarge / height - 0.5;
    const int x0 = static_cast<int>(std::floor(sx));
    const int y0 = static_cast<int>(std::floor(sy));
    const double fx = sx - x0;
    const double fy = sy - y0;
    return (enlarged(x0, y0) * (1 - fx) + enlarged(x0 + 1, y0) * fx) * (1 - fy) +
           (enlarged(x0, y0 + 1) * (1 - fx) + enlarged(x0 + 1, y0 + 1) * fx) * fy;
}

}  // namespace support
