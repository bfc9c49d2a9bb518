// The game's picture fitted to a window of another size, and the pointer mapped back.
#include "platform/pictureFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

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

// Each window is fitted by the largest scale that keeps the game's 4:3 shape, and the spare pixels
// are split into bars. For 1000x600 the scale is min(1000/640, 600/480) = 1.25, giving 800x600,
// and (1000 - 800) / 2 = 100 pixels of bar on each side. An odd leftover pixel is halved and
// rounded down, so 1001x600 still starts at x = 100 and the extra column lands on the right bar.
TEST(PictureFit, FillsOneSideKeepsTheAspectAndCentres) {
    // For 700x700 the scale is 700/640, so the height is 480 * 1.09375 = 525. The top bar is (700
    // - 525) / 2 = 87.5, rounded down to 87.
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
        // Names the failing case in the output, since every case shares the same expectations.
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

// Identity means the picture sits at (0, 0) at the game's own size, whatever the window's size. At
// 641x480 the spare column is all on the right, so it still counts. At 640x600 the picture moves
// down by 60, so it does not.
TEST(PictureFit, OnlyTheGamesOwnPlaceIsIdentity) {
    EXPECT_TRUE(platform::fitIsIdentity(platform::fitPicture(640, 480, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_TRUE(platform::fitIsIdentity(platform::fitPicture(641, 480, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_FALSE(platform::fitIsIdentity(platform::fitPicture(800, 600, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_FALSE(platform::fitIsIdentity(platform::fitPicture(640, 600, gameWidth, gameHeight), gameWidth, gameHeight));
}

// A window point and the game point expected under it.
struct PointCase {
    int x;
    int y;
    int wantX;
    int wantY;
};

// Window pixels map back as (window - place origin) * game side / place side, rounded toward minus
// infinity. For example 102 gives 2 * 640 / 800 = 1.6, so 1. Pixel 99 gives -0.8, so -1 and not 0.
// Results are not clamped, so bar pixels and drags outside the window come out beyond the game's
// edges.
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

// All four sizes scale the picture by 1 or more, so moving one window pixel right can advance the
// game column by at most one. Starting last at -1 forces the first pixel of the picture to map to
// column 0.
TEST(PictureFit, EveryGamePixelIsReachedAndInOrder) {
    for (const auto& size : {std::pair{800, 600}, std::pair{1000, 600}, std::pair{640, 600}, std::pair{700, 700}}) {
        const PictureFit fit = platform::fitPicture(size.first, size.second, gameWidth, gameHeight);
        int last = -1;
        for (int windowX = fit.x; windowX < fit.x + fit.width; ++windowX) {
            int x = windowX;
            int y = fit.y;
            platform::windowToPicture(fit, gameWidth, gameHeight, x, y);
            // ASSERT rather than EXPECT, so one break stops the scan instead of reporting every
            // later column.
            ASSERT_TRUE(x == last || x == last + 1) << size.first << "x" << size.second << " at " << windowX;
            last = x;
        }
        // Reaching 639 at the last window pixel shows that no column is skipped at the right edge.
        EXPECT_EQ(last, gameWidth - 1) << size.first << "x" << size.second;
    }
}

// At the game's own size nothing is scaled or moved, so points off the picture such as (-7, 500)
// pass through unchanged.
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

namespace {

using platform::PictureScaling;

// An output size, the place the picture should take, the whole-number enlargement expected, and
// whether it is shown with sharp bilinear (smooth) or as whole squares.
struct ScalingCase {
    const char* what;
    int outputWidth;
    int outputHeight;
    PictureFit place;
    int enlarge;
    bool smooth;
};

// A whole scale is chosen when it keeps at least 80 % of the fitted width. 1920x1080 fits to 1440
// wide, and 2x gives 1280, which is 88.9 %, so the picture is drawn at 2x, centred. 1280x800 fits
// to 1066 wide, and 1x gives 640, only 60 %, so sharp bilinear enlarges 2x and shrinks into the
// fit. At 1760x1320 the fit is 2.75 times; 2x would keep 72.7 %, so enlarge is 3.
TEST(PictureScaling, WholeWhereThatKeepsFourFifthsOfTheFitElseSharpBilinear) {
    const ScalingCase cases[] = {
        {"the game's own size", 640, 480, {0, 0, 640, 480}, 1, false},
        {"an odd pixel over", 641, 481, {0, 0, 640, 480}, 1, false},
        {"1.25 times: 1x is exactly 80 % of the fit", 800, 600, {80, 60, 640, 480}, 1, false},
        {"a little past 1.25: sharp bilinear", 808, 606, {0, 0, 808, 606}, 2, true},
        {"1000x600: 1x keeps 80 % of 800x600", 1000, 600, {180, 60, 640, 480}, 1, false},
        {"150 %", 960, 720, {0, 0, 960, 720}, 2, true},
        {"a handheld's 1280x800", 1280, 800, {107, 0, 1066, 800}, 2, true},
        {"a laptop's 1366x768", 1366, 768, {171, 0, 1024, 768}, 2, true},
        {"twice, exactly", 1280, 960, {0, 0, 1280, 960}, 2, false},
        {"1920x1080 full screen: 2x keeps 89 %", 1920, 1080, {320, 60, 1280, 960}, 2, false},
        {"1920x1200: 2x keeps exactly 80 %", 1920, 1200, {320, 120, 1280, 960}, 2, false},
        {"2560x1600: 3x", 2560, 1600, {320, 80, 1920, 1440}, 3, false},
        {"3840x2160: 4x keeps 89 %", 3840, 2160, {640, 120, 2560, 1920}, 4, false},
        {"tall: 4x fits the width", 2560, 4000, {0, 1040, 2560, 1920}, 4, false},
        {"between 2.5 and 3: enlarged 3x, then down", 1760, 1320, {0, 0, 1760, 1320}, 3, true},
        {"smaller than the game: a smooth reduction", 320, 240, {0, 0, 320, 240}, 1, true},
        {"no size: the game's place", 0, 0, {0, 0, 640, 480}, 1, false},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureScaling got = platform::scalePicture(c.outputWidth, c.outputHeight, gameWidth, gameHeight);
        EXPECT_EQ(got.place.x, c.place.x);
        EXPECT_EQ(got.place.y, c.place.y);
        EXPECT_EQ(got.place.width, c.place.width);
        EXPECT_EQ(got.place.height, c.place.height);
        EXPECT_EQ(got.enlarge, c.enlarge);
        EXPECT_EQ(got.smooth, c.smooth);
        // At a whole scale the place is exactly the game times enlarge. Under sharp bilinear,
        // enlarge is the smallest whole number whose enlargement is wider than the place. At
        // 320x240 that makes it 1, with 640 > 320 >= 0.
        if (!got.smooth) {
            // Whole: every game pixel the same square.
            EXPECT_EQ(got.place.width, gameWidth * got.enlarge);
            EXPECT_EQ(got.place.height, gameHeight * got.enlarge);
        } else {
            // Sharp bilinear: enlarged past the place, by the next whole number only.
            EXPECT_GT(gameWidth * got.enlarge, got.place.width);
            EXPECT_LE(gameWidth * (got.enlarge - 1), got.place.width);
        }
    }
    // 641x481 takes a whole 1x at the corner, so it is the identity. 800x600 takes a whole 1x
    // centred at (80, 60), so it is not.
    EXPECT_TRUE(platform::scalingIsIdentity(platform::scalePicture(641, 481, gameWidth, gameHeight), gameWidth, gameHeight));
    EXPECT_FALSE(platform::scalingIsIdentity(platform::scalePicture(800, 600, gameWidth, gameHeight), gameWidth, gameHeight))
        << "moved off the corner, the picture is drawn apart";
}

// Every block of a side keeps the side's ratio exactly, the blocks tile both spans without gaps,
// and none is narrower than a few pixels unless the side is.
TEST(PictureScaling, ResampleBlocksTileBothSidesInTheSidesRatio) {
    // Pairs of an enlarged side and the place's side it is resampled onto. 1280 onto 1066 is the
    // handheld's width at 2x. 1280 onto 1067 shares no common factor above 1, so its ratio cannot
    // be split into smaller whole blocks.
    const std::pair<int, int> sides[] = {{1280, 1066}, {960, 800}, {1280, 960}, {1280, 1024}, {1920, 1760},
                                         {1280, 1067}, {640, 320}, {2560, 2133}};
    for (const auto& [source, output] : sides) {
        SCOPED_TRACE(std::to_string(source) + " onto " + std::to_string(output));
        const platform::ResampleSide side = platform::resampleSide(source, output);
        ASSERT_GT(side.blocks, 0);
        // Cross-multiplying in 64 bits checks the ratio exactly, with no division to round.
        EXPECT_EQ(std::int64_t{side.blockSource} * output, std::int64_t{side.blockOutput} * source);
        EXPECT_TRUE(side.blockOutput >= 32 || side.blocks == 1) << side.blockOutput;
        int sourceAt = 0;
        int outputAt = 0;
        for (int i = 0; i < side.blocks; ++i) {
            // The last block may be cut short by the end of the span, so min takes what remains.
            // Even that remainder must keep the side's ratio.
            const int s = std::min(side.blockSource, source - sourceAt);
            const int o = std::min(side.blockOutput, output - outputAt);
            EXPECT_EQ(std::int64_t{s} * output, std::int64_t{o} * source) << "block " << i;
            sourceAt += s;
            outputAt += o;
        }
        EXPECT_EQ(sourceAt, source);
        EXPECT_EQ(outputAt, output);
    }
}

// Where a changed area shows: enlarged exactly at a whole scale; under sharp bilinear the whole
// blocks its enlarged pixels fall in, which hold its blended edges too.
TEST(PictureScaling, AnAreaShowsWhereTheFitPutsIt) {
    // 1920x1080 is a whole 2x at (320, 60). The area {10, 20, 30, 40} shows at 320 + 2*10, 60 +
    // 2*20, as 60x80.
    const PictureScaling twice = platform::scalePicture(1920, 1080, gameWidth, gameHeight);
    const platform::Area inTwice = platform::outputArea(twice, gameWidth, gameHeight, {10, 20, 30, 40});
    EXPECT_EQ(inTwice.x, 320 + 20);
    EXPECT_EQ(inTwice.y, 60 + 40);
    EXPECT_EQ(inTwice.width, 60);
    EXPECT_EQ(inTwice.height, 80);
    // Only 10x10 of this area lies on the picture, so it shows as 20x20 at 2x.
    const platform::Area clipped = platform::outputArea(twice, gameWidth, gameHeight, {630, 470, 30, 30});
    EXPECT_EQ(clipped.width, 20) << "the area is cut at the picture's edge";
    EXPECT_EQ(clipped.height, 20);
    // An area wholly beyond the game's right edge shows as empty, whichever side comes out zero.
    const platform::Area off = platform::outputArea(twice, gameWidth, gameHeight, {700, 0, 10, 10});
    EXPECT_EQ(off.width * off.height, 0);

    // 1280x800 is sharp bilinear at 2x into 1066x800. The blocks are those that resample the 1280-
    // and 960-pixel enlarged sides onto the place.
    const PictureScaling handheld = platform::scalePicture(1280, 800, gameWidth, gameHeight);
    const platform::ResampleSide across = platform::resampleSide(gameWidth * 2, handheld.place.width);
    const platform::ResampleSide down = platform::resampleSide(gameHeight * 2, handheld.place.height);
    for (const platform::Area& area : {platform::Area{0, 0, 1, 1}, platform::Area{300, 200, 40, 40},
                                       platform::Area{639, 479, 1, 1}, platform::Area{0, 0, 640, 480}}) {
        const platform::Area shown = platform::outputArea(handheld, gameWidth, gameHeight, area);
        // Block edges, from the place's corner.
        EXPECT_EQ((shown.x - handheld.place.x) % across.blockOutput, 0);
        EXPECT_EQ((shown.y - handheld.place.y) % down.blockOutput, 0);
        // The right or bottom edge may instead stop at the place's own end, where the last block
        // is cut short.
        const bool endsAtBlock = (shown.x + shown.width - handheld.place.x) % across.blockOutput == 0;
        EXPECT_TRUE(endsAtBlock || shown.x + shown.width == handheld.place.x + handheld.place.width);
        // Covers every output pixel whose centre falls on the area, and a pixel more each way.
        const double scaleX = handheld.place.width / double(gameWidth);
        const double scaleY = handheld.place.height / double(gameHeight);
        EXPECT_LE(shown.x, std::max(handheld.place.x, int(handheld.place.x + area.x * scaleX) - 1));
        EXPECT_LE(shown.y, std::max(handheld.place.y, int(handheld.place.y + area.y * scaleY) - 1));
        EXPECT_GE(shown.x + shown.width,
                  std::min(handheld.place.x + handheld.place.width, int(handheld.place.x + (area.x + area.width) * scaleX) + 1));
        EXPECT_GE(shown.y + shown.height,
                  std::min(handheld.place.y + handheld.place.height, int(handheld.place.y + (area.y + area.height) * scaleY) + 1));
    }
}

// Pointer positions come in window units and are turned into device pixels of the output before
// being mapped back through the place that scalePicture gives for that output.
TEST(PictureScaling, ThePointerMapsThroughTheSameFit) {
    struct Case {
        int windowWidth;  // the window in its units, and its output in device pixels
        int windowHeight;
        int outputWidth;
        int outputHeight;
        PointCase point;
    };
    // At 2x from (320, 60), 1919 maps to (1919 - 320) / 2 = 799.5, rounded down to 799. 319 maps
    // to -1, not 0. At scale 1.5, unit 1 has its centre at device pixel 1.5 * 1.5 = 2.25, which
    // maps back to 2.25 * 640 / 960 = 1.5, so 1.
    const Case cases[] = {
        // 1920x1080 full screen, 2x from (320, 60).
        {1920, 1080, 1920, 1080, {320, 60, 0, 0}},      // the picture's first pixel
        {1920, 1080, 1920, 1080, {321, 61, 0, 0}},      // the same game pixel's other device pixel
        {1920, 1080, 1920, 1080, {322, 62, 1, 1}},
        {1920, 1080, 1920, 1080, {1599, 1019, 639, 479}},
        {1920, 1080, 1920, 1080, {319, 59, -1, -1}},    // the bars are beyond the picture's edges
        {1920, 1080, 1920, 1080, {0, 0, -160, -30}},
        {1920, 1080, 1920, 1080, {1919, 1079, 799, 509}},
        // 640x480 units on an output of scale 1.5 (Wayland): units become device pixels first,
        // the unit's centre taken, then the sharp-bilinear place maps back.
        {640, 480, 960, 720, {0, 0, 0, 0}},
        {640, 480, 960, 720, {1, 1, 1, 1}},
        {640, 480, 960, 720, {320, 240, 320, 240}},
        {640, 480, 960, 720, {639, 479, 639, 479}},
        {640, 480, 960, 720, {-1, -1, -1, -1}},
        {640, 480, 960, 720, {700, 500, 700, 500}},
    };
    for (const Case& c : cases) {
        const PictureScaling scaling = platform::scalePicture(c.outputWidth, c.outputHeight, gameWidth, gameHeight);
        int x = c.point.x;
        int y = c.point.y;
        platform::pointerToPicture(scaling, c.windowWidth, c.windowHeight, c.outputWidth, c.outputHeight, gameWidth,
                                   gameHeight, x, y);
        EXPECT_EQ(x, c.point.wantX) << "at (" << c.point.x << "," << c.point.y << ") of " << c.outputWidth;
        EXPECT_EQ(y, c.point.wantY) << "at (" << c.point.x << "," << c.point.y << ") of " << c.outputWidth;
    }
}

// A desktop scale, the usable area in device pixels, and the expected opening size.
struct OpeningCase {
    const char* what;
    double scale;
    int usableWidth;
    int usableHeight;
    int width;
    int height;
};

// The game's size times the scale, shrunk if needed to the largest 4:3 size the usable area holds,
// and never below the game's own size. At 2 on 1280x760 the height is 760, and the width is 760 *
// 4/3 = 1013.3, rounded down to 1013. A usable area of 0x0 sets no limit, and a negative scale
// falls back to the game's size.
TEST(OpeningSize, ThePictureInTheDesktopsUnitsWithinTheUsableArea) {
    const OpeningCase cases[] = {
        {"96 dpi", 1, 1920, 1040, 640, 480},
        {"125 %", 1.25, 1920, 1040, 800, 600},
        {"144 dpi", 1.5, 1920, 1040, 960, 720},
        {"192 dpi", 2, 3840, 2100, 1280, 960},
        {"175 %", 1.75, 3840, 2100, 1120, 840},
        {"200 % on a 1280x800 screen: the largest of its shape that fits", 2, 1280, 760, 1013, 760},
        {"300 % on 1920x1080", 3, 1920, 1040, 1386, 1040},
        {"a usable area smaller than the picture: never below it", 2, 600, 400, 640, 480},
        {"below 96 dpi: never below the picture", 0.75, 1920, 1040, 640, 480},
        {"no usable area known", 2, 0, 0, 1280, 960},
        {"a scale no desktop sets", -1, 1920, 1040, 640, 480},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.what);
        int width = 0;
        int height = 0;
        platform::openingSize(c.scale, c.usableWidth, c.usableHeight, gameWidth, gameHeight, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// A window dragged to a monitor of another scale keeps its size in the desktop's units.
TEST(OpeningSize, AWindowKeepsItsSizeInUnitsOnAnotherDisplay) {
    struct Case {
        double from;
        double to;
        int width;
        int height;
        int wantWidth;
        int wantHeight;
    };
    // 1000x800 going from 2 to 1 would be 500x400, which is below the picture, so it comes out as
    // 640x480. A from of 0 leaves the size untouched.
    const Case cases[] = {
        {1, 1.5, 640, 480, 960, 720},
        {1.5, 1, 960, 720, 640, 480},
        {1, 2, 700, 500, 1400, 1000},       // a size the player chose
        {2, 1.25, 1280, 960, 800, 600},
        {2, 1, 1000, 800, 640, 480},        // never below the picture's own size
        {1.5, 1.5, 1000, 700, 1000, 700},
        {0, 2, 800, 600, 800, 600},         // a scale unknown: left as it is
    };
    for (const Case& c : cases) {
        int width = c.width;
        int height = c.height;
        platform::followScale(c.from, c.to, gameWidth, gameHeight, width, height);
        EXPECT_EQ(width, c.wantWidth) << c.from << " to " << c.to;
        EXPECT_EQ(height, c.wantHeight) << c.from << " to " << c.to;
    }
}

}  // namespace
