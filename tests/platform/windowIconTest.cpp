// The icon built into the program decodes with the game's own PNG reader.
#include <gtest/gtest.h>

#include "platform/pngDecode.h"
#include "platform/windowIconPng.h"

namespace {

TEST(WindowIcon, TheBuiltInPngDecodesToASquareIconWithAClearGround) {
    platform::PngPixels pixels;
    ASSERT_TRUE(platform::decodePng(platform::windowIconPng, platform::windowIconPngSize, pixels));
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.height, 64);
    int opaque = 0;
    int clear = 0;
    // Each pixel is four bytes in RGBA order, so starting at index 3 and stepping by 4 reads only
    // the alpha bytes.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) {
        opaque += pixels.rgba[i] == 255 ? 1 : 0;
        clear += pixels.rgba[i] == 0 ? 1 : 0;
    }
    // More than a quarter of the 64 by 64 pixels, over 1024 of them, must be fully opaque.
    EXPECT_GT(opaque, 64 * 64 / 4) << "too little of the icon is drawn";
    EXPECT_GT(clear, 0) << "the icon has no clear ground around the creature";
}

}  // namespace
