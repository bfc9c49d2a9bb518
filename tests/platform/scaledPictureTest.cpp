// The picture shown on an output of another size, through SDL's software renderer on a plain
// surface: whole scales copy every game pixel into an even square, sharp bilinear matches a
// resample of the picture enlarged by the next whole number, and an area shown alone gives
// exactly the pixels the whole picture shown again does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/pictureFit.h"
#include "support/sharpBilinear.h"

namespace {

constexpr int gameWidth = 640;
constexpr int gameHeight = 480;

using Pixels = std::vector<std::uint32_t>;

// Each parameter is an output size. The picture is set up scaled onto a plain ARGB8888 surface
// through SDL's software renderer, so pixels can be read straight from memory. The expected place
// and mode are recomputed with scalePicture and compared against what was drawn.
class ScaledPicture : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [width, height] = GetParam();
        output = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(output);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // Every size in the suite differs from the game's own place, so the picture must really be
        // scaled.
        platform::fitPictureToOutput(renderer, width, height, gameWidth, gameHeight);
        ASSERT_TRUE(platform::pictureScaled());
        scaling = platform::scalePicture(width, height, gameWidth, gameHeight);
    }

    // The scaled picture is released before the renderer it was set up on is destroyed. The null
    // checks cover a SetUp that stopped at a failed ASSERT.
    void TearDown() override {
        platform::releaseScaledPicture();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (output != nullptr) SDL_FreeSurface(output);
    }

    // Squares and stripes of many colours, edges at every phase of the scale.
    void paintScene(int seed) {
        for (int y = 0; y < gameHeight; y += 7)
            for (int x = 0; x < gameWidth; x += 5) {
                const int n = (x * 31 + y * 17 + seed * 101) % 251;
                SDL_SetRenderDrawColor(renderer, n, (n * 7) % 256, (n * 13) % 256, 255);
                const SDL_Rect square{x, y, 1 + n % 5, 1 + n % 7};
                SDL_RenderFillRect(renderer, &square);
            }
        SDL_RenderFlush(renderer);
    }

    void paintArea(const platform::Area& area, Uint8 red) {
        SDL_SetRenderDrawColor(renderer, red, 40, 200, 255);
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderFlush(renderer);
    }

    // Reads the renderer's current target as the 640x480 game picture, with a pitch of 4 bytes a
    // pixel.
    Pixels readPicture() {
        Pixels pixels(gameWidth * gameHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), gameWidth * 4), 0);
        return pixels;
    }

    // Flushes first so that queued drawing reaches the surface. Alpha is forced to opaque so that
    // comparisons look only at colour.
    Pixels readOutput() {
        SDL_RenderFlush(renderer);
        Pixels pixels(output->w * output->h);
        for (int y = 0; y < output->h; ++y)
            for (int x = 0; x < output->w; ++x)
                pixels[y * output->w + x] =
                    static_cast<const std::uint32_t*>(output->pixels)[y * output->pitch / 4 + x] | 0xFF000000u;
        return pixels;
    }

    SDL_Surface* output = nullptr;
    SDL_Renderer* renderer = nullptr;
    platform::PictureScaling scaling;
};

// With ARGB8888, shifts 0, 8 and 16 give the blue, green and red channels.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// What sharp bilinear should show at an output pixel, one channel.
double resampled(const Pixels& picture, const platform::PictureScaling& scaling, int outputX, int outputY, int shift) {
    const platform::PictureFit& place = scaling.place;
    return support::sharpBilinearAt([&](int x, int y) { return channel(picture[y * gameWidth + x], shift); },
                                    gameWidth, gameHeight, place.x, place.y, place.width, place.height,
                                    scaling.enlarge, outputX, outputY);
}

TEST_P(ScaledPicture, ShowsThePictureByTheFitRule) {
    paintScene(1);
    const Pixels picture = readPicture();
    // Shows the whole picture, pushing no areas.
    platform::showScaledPicture(nullptr, 0, true, nullptr);
    const Pixels shown = readOutput();
    const platform::PictureFit& place = scaling.place;
    int misses = 0;
    std::string first;
    for (int y = 0; y < output->h; ++y)
        for (int x = 0; x < output->w; ++x) {
            const std::uint32_t got = shown[y * output->w + x];
            const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
            bool ok = true;
            if (!inside) {
                // Bars must be opaque black.
                ok = got == 0xFF000000u;  // the bars
            } else if (!scaling.smooth) {
                // At a whole scale each output pixel must equal the game pixel found by integer
                // division of its offset within the place.
                const int gx = (x - place.x) / scaling.enlarge;
                const int gy = (y - place.y) / scaling.enlarge;
                ok = got == (picture[gy * gameWidth + gx] | 0xFF000000u);
            } else {
                // SDL resamples in fixed point, its weights rounded down: a few levels off.
                for (int shift : {0, 8, 16})
                    ok = ok && std::abs(channel(got, shift) - resampled(picture, scaling, x, y, shift)) <= 4;
            }
            // Only the first miss is described, since misses++ == 0 holds once.
            if (!ok && misses++ == 0) {
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                if (scaling.smooth)
                    for (int shift : {0, 8, 16})
                        first += " " + std::to_string(channel(got, shift)) + " vs " +
                                 std::to_string(resampled(picture, scaling, x, y, shift));
            }
        }
    EXPECT_EQ(misses, 0) << "first at " << first;
}

// An area drawn and shown alone must give exactly the output that showing the whole picture again
// gives. The change must also stay within the rectangles reported as pushed.
TEST_P(ScaledPicture, AnAreaShownAloneMatchesTheWholeShownAgain) {
    paintScene(2);
    platform::showScaledPicture(nullptr, 0, true, nullptr);
    const Pixels before = readOutput();
    const platform::Area areas[] = {{301, 203, 37, 41}, {0, 0, 3, 2}, {611, 470, 29, 10}};
    // drawIntoPicture comes before drawing, so the paint lands in the game picture and not on the
    // output.
    platform::drawIntoPicture();
    // Each area gets its own red value from its x (45, 0 and 99), so the colours differ.
    for (const platform::Area& area : areas) paintArea(area, static_cast<Uint8>(area.x % 256));
    // One rectangle per area, filled in by the partial show.
    SDL_Rect pushed[3];
    platform::showScaledPicture(areas, 3, false, pushed);
    const Pixels partly = readOutput();
    platform::drawIntoPicture();
    // A second drawIntoPicture with nothing painted, then a full show, gives the reference.
    platform::showScaledPicture(nullptr, 0, true, nullptr);
    const Pixels whole = readOutput();

    int changedOutside = 0;
    int differing = 0;
    for (int y = 0; y < output->h; ++y)
        for (int x = 0; x < output->w; ++x) {
            const std::size_t i = y * output->w + x;
            differing += partly[i] != whole[i] ? 1 : 0;
            bool inPushed = false;
            for (const SDL_Rect& rect : pushed)
                inPushed = inPushed || (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h);
            changedOutside += !inPushed && whole[i] != before[i] ? 1 : 0;
        }
    EXPECT_EQ(differing, 0) << "pixels where the areas shown alone differ from the whole shown again";
    EXPECT_EQ(changedOutside, 0) << "pixels the change reached beyond the rectangles pushed";
    // Guards against a vacuous pass where the painted areas never reached the output.
    EXPECT_NE(before, whole) << "the areas changed nothing on the output";
}

// Covers 2x with bars (1920x1080), exact 2x (1280x960) and a centred 1x (800x600). It also covers
// sharp bilinear at 2 (1280x800, 960x720, 1366x768) and at 3 (1760x1320).
INSTANTIATE_TEST_SUITE_P(Outputs, ScaledPicture,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 960}, std::pair{800, 600},
                                           std::pair{1280, 800}, std::pair{960, 720}, std::pair{1366, 768},
                                           std::pair{1760, 1320}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
