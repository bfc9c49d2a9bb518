// The game's picture fitted to a window of another size, and the pointer mapped back.
#include "platform/pictureFit.h"

#include <gtest/gtest.h>

namespace {

using platform::PictureFit;

constexpr int gameWidth = 640;
constexpr int gameHeight = 480;

struct FitCase {
    const char* what;
    int windowWidth;
    int windowHeight;
    PictureFit want;
};

TEST(PictureFit, FillsOneSideKeepsTheAspectAndCentres) {
    const FitCase cases[] = {
        {"the game's own size", 640, 480, {0, 0, 640, 480}},
        {"the same aspect, larger", 800, 600, {0, 0, 800, 600}},
        {"wider: bars left and right", 1000, 600, {100, 0, 800, 600}},
        {"a wide desktop", 1920, 1080, {240, 0, 1440, 1080}},
        {"taller: bars above and below", 640, 600, {0, 60, 640, 480}},
        {"an odd pixel over goes right", 641, 480, {0, 0, 640, 480}},
        {"an odd pixel left over after scaling", 1001, 600, {100, 0, 800, 600}},
        {"sides rounded down", 700, 700, {0, 87, 700, 525}},
        {"smaller than the game", 320, 240, {0, 0, 320, 240}},
        {"a window of no size draws as the game's", 0, 0, {0, 0, 640, 480}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureFit got = platform::fitPicture(c.windowWidth, c.windowHeight, gameWidth, gameHeight);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        // Never larger than the window, never off it.
        if (c.windowWidth > 0) {
            EXPECT_LE(got.x + got.width, c.windowWidth);
            EXPECT_LE(got.y + got.height, c.windowHeight);
        }
    }
}

TEST(PictureFit, OnlyTheGamesOwnPlaceIsIdentity) {
    EXPECT_TRUE(platform::fitIsIdentity(platform::fitPicture(640, 480, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_TRUE(platform::fitIsIdentity(platform::fitPicture(641, 480, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_FALSE(platform::fitIsIdentity(platform::fitPicture(800, 600, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_FALSE(platform::fitIsIdentity(platform::fitPicture(640, 600, gameWidth, gameHeight), gameWidth, gameHeight));
}

struct PointCase {
    int x;
    int y;
    int wantX;
    int wantY;
};

TEST(PictureFit, MapsWindowPixelsToTheGamePixelsUnderThem) {
    const PictureFit wide = platform::fitPicture(1000, 600, gameWidth, gameHeight);  // 1.25 times, from x = 100
    const PointCase cases[] = {
        {100, 0, 0, 0},        // the picture's first pixel
        {899, 599, 639, 479},  // its last
        {101, 1, 0, 0},        // 1.25 window pixels a game pixel: still the first
        {102, 2, 1, 1},
        {350, 300, 200, 240},
        {99, 0, -1, 0},        // the bar left of it is beyond the game's left edge, not on it
        {0, 0, -80, 0},
        {999, 599, 719, 479},  // the bar on the right, past its right edge
        {-50, -50, -120, -40}, // a drag past the window's corner
    };
    for (const PointCase& c : cases) {
        int x = c.x;
        int y = c.y;
        platform::windowToPicture(wide, gameWidth, gameHeight, x, y);
        EXPECT_EQ(x, c.wantX) << "window (" << c.x << "," << c.y << ")";
        EXPECT_EQ(y, c.wantY) << "window (" << c.x << "," << c.y << ")";
    }
}

TEST(PictureFit, EveryGamePixelIsReachedAndInOrder) {
    for (const auto& size : {std::pair{800, 600}, std::pair{1000, 600}, std::pair{640, 600}, std::pair{700, 700}}) {
        const PictureFit fit = platform::fitPicture(size.first, size.second, gameWidth, gameHeight);
        int last = -1;
        for (int windowX = fit.x; windowX < fit.x + fit.width; ++windowX) {
            int x = windowX;
            int y = fit.y;
            platform::windowToPicture(fit, gameWidth, gameHeight, x, y);
            ASSERT_TRUE(x == last || x == last + 1) << size.first << "x" << size.second << " at " << windowX;
            last = x;
        }
        EXPECT_EQ(last, gameWidth - 1) << size.first << "x" << size.second;
    }
}

TEST(PictureFit, TheGamesOwnSizeMapsEveryPixelToItself) {
    const PictureFit own = platform::fitPicture(640, 480, gameWidth, gameHeight);
    for (const PointCase& c : {PointCase{0, 0, 0, 0}, PointCase{639, 479, 639, 479}, PointCase{-7, 500, -7, 500}}) {
        int x = c.x;
        int y = c.y;
        platform::windowToPicture(own, gameWidth, gameHeight, x, y);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

}  // namespace
