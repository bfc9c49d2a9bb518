// The game on screens of other sizes and scales, with its own pictures: full screen by F11 and
// Alt+Enter shows every game pixel as an even square at 1920x1080 and sharp bilinear at a
// handheld's 1280x800, the window opens at the desktop's scale (Xft.dpi, GDK_SCALE), and the
// screen saver may come on while the game waits on its menu.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "endToEnd.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class Scaling : public OnEachRenderer<GameEndToEnd> {
protected:
    Scaling() { options.windowManager = true; }

    // The game with its own pictures, whose detail (the column's letters, the grass, the
    // character's outline) shows any uneven pixel.
    void launchWithOwnPictures() {
        std::filesystem::copy(E2E_IMAGE_DIR, s.dir.path + "/Image", std::filesystem::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(launch(false));
    }

    // The whole window once two reads 200 ms apart agree and show more than black: the game
    // has drawn and stands still.
    Frame settledWindow() {
        const auto deadline = Clock::now() + patience;
        Frame before;
        for (;;) {
            EXPECT_TRUE(waitForWholeWindow(s, [](const Frame&) { return true; }));
            before = s.last;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_TRUE(waitForWholeWindow(s, [](const Frame&) { return true; }));
            const bool drawn = std::any_of(s.last.pixels.begin(), s.last.pixels.end(),
                                           [](const Rgb& p) { return p != black; });
            if (drawn && before.width == s.last.width && before.height == s.last.height && before.pixels == s.last.pixels)
                return s.last;
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "the window never stood still";
                return s.last;
            }
        }
    }

    // Play, before any click: the field, the character standing and the column.
    Frame playAtOwnSize() {
        launchWithOwnPictures();
        const Frame menu = settledWindow();
        setKey(s.x, XK_space, true);
        letFramesPass();
        setKey(s.x, XK_space, false);
        EXPECT_TRUE(waitForWholeWindow(s, [&menu](const Frame& f) { return f.pixels != menu.pixels; }))
            << "a key did not start play";
        const Frame play = settledWindow();
        EXPECT_EQ(play.width, clientWidth);
        EXPECT_EQ(play.height, clientHeight);
        return play;
    }

    // A short chase on the full screen, drawn in the parts that change, ends as the whole
    // frame drawn again after an expose: no trace and no seam where the parts were.
    void chaseLeavesWhatAWholeFrameShows(const PicturePlace& place) {
        // A click a little right of and below the character: caught within half a second.
        const int x = place.left + (characterStartX + 20) * place.width / clientWidth;
        const int y = place.top + (characterStartY + 15) * place.height / clientHeight;
        const Frame before = settledWindow();
        movePointer(s.x, x, y);
        setButton(s.x, Button1, true);
        letFramesPass();
        setButton(s.x, Button1, false);
        movePointer(s.x, 0, 0);
        EXPECT_TRUE(waitForWholeWindow(s, [&before](const Frame& f) { return f.pixels != before.pixels; }))
            << "the click started no chase";
        const Frame caught = settledWindow();
        ASSERT_NO_FATAL_FAILURE(coverAndUncover());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Frame redrawn = settledWindow();
        int differing = 0;
        for (std::size_t i = 0; i < caught.pixels.size() && i < redrawn.pixels.size(); ++i)
            differing += caught.pixels[i] != redrawn.pixels[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels the chase's parts left unlike the whole frame";
    }

    void pressFullScreenKey(bool altEnter) {
        if (altEnter) setKey(s.x, XK_Alt_L, true);
        const unsigned long key = altEnter ? XK_Return : XK_F11;
        setKey(s.x, key, true);
        letFramesPass();
        setKey(s.x, key, false);
        if (altEnter) setKey(s.x, XK_Alt_L, false);
    }
};

class WholeScale : public Scaling {
protected:
    WholeScale() { options.screen = "1920x1080"; }
};

// F11 and Alt+Enter each go full screen and back, and at 1920x1080 every game pixel is a 2x2
// square of its own colour, exactly, between black bars.
TEST_P(WholeScale, FullScreenByKeyShowsEveryGamePixelAsAnEvenSquare) {
    const Frame own = playAtOwnSize();
    ASSERT_FALSE(HasFailure());
    int left = 0;
    int top = 0;
    windowPlace(s.x, left, top);
    const PicturePlace place{320, 60, 1280, 960, 2, false};
    for (const bool altEnter : {false, true}) {
        SCOPED_TRACE(altEnter ? "Alt+Enter" : "F11");
        pressFullScreenKey(altEnter);
        ASSERT_NO_FATAL_FAILURE(waitForSize(1920, 1080));
        const Frame full = settledWindow();
        std::string first;
        EXPECT_EQ(misses(full, own, place, 0, false, first), 0) << "first at " << first;

        pressFullScreenKey(altEnter);
        ASSERT_NO_FATAL_FAILURE(waitForSize(clientWidth, clientHeight));
        int backLeft = 0;
        int backTop = 0;
        windowPlace(s.x, backLeft, backTop);
        EXPECT_EQ(backLeft, left) << "the window came back elsewhere";
        EXPECT_EQ(backTop, top) << "the window came back elsewhere";
        EXPECT_EQ(settledWindow().pixels, own.pixels) << "the window shows other pixels than before full screen";
    }
    pressFullScreenKey(false);
    ASSERT_NO_FATAL_FAILURE(waitForSize(1920, 1080));
    chaseLeavesWhatAWholeFrameShows(place);
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Renderers, WholeScale, ::testing::ValuesIn(renderDrivers), rendererName);

class SharpBilinear : public Scaling {
protected:
    SharpBilinear() { options.screen = "1280x800"; }
};

// A handheld's 1280x800: 1x would keep too little of the screen, 2x does not fit, so the picture
// is enlarged twice and resampled smoothly to 1066x800: it matches that resample of the frame
// at the game's own size, which an uneven nearest-neighbour stretch does not.
TEST_P(SharpBilinear, AHandheldsScreenShowsTheEvenResample) {
    const Frame own = playAtOwnSize();
    ASSERT_FALSE(HasFailure());
    pressFullScreenKey(false);
    ASSERT_NO_FATAL_FAILURE(waitForSize(1280, 800));
    const Frame full = settledWindow();
    const PicturePlace place{107, 0, 1066, 800, 2, true};
    // The renderers resample in fixed point with weights of a few bits: a few levels off.
    constexpr int tolerance = 6;
    EXPECT_TRUE(showsSharpBilinear(full, own, place, tolerance));
    chaseLeavesWhatAWholeFrameShows(place);
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Renderers, SharpBilinear, ::testing::ValuesIn(renderDrivers), rendererName);

// The window's opening size from the desktop's scale, on a screen with room for all of them.
// The desktop says its dpi through Xft.dpi, or through the command the target's test run names
// (MILFEDA_DESKTOP_DPI_COMMAND, given the dpi; for Windows, Wine's LogPixels, as
// tests/windows/runTests.sh sets it).
struct OpeningCase {
    const char* name;
    int dpi;                  // 0: the desktop says none
    const char* environment;  // a variable the game starts with, or ""
    const char* screen;
    int width;
    int height;
};

class OpeningSize : public GameEndToEnd, public ::testing::WithParamInterface<OpeningCase> {
protected:
    OpeningSize() {
        options.screen = GetParam().screen;
        if (*GetParam().environment != '\0') options.environment.push_back(GetParam().environment);
    }

    void TearDown() override {
        // The next program started gets the usual dpi again.
        if (dpiCommand != nullptr && GetParam().dpi != 0) setDpi(96);
        GameEndToEnd::TearDown();
    }

    void setDpi(int dpi) {
        if (dpiCommand == nullptr) {
            setXResources(s.x, "Xft.dpi:\t" + std::to_string(dpi) + "\n");
            return;
        }
        const std::string command = "DISPLAY=" + s.server.display + " " + dpiCommand + " " + std::to_string(dpi);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    const char* dpiCommand = std::getenv("MILFEDA_DESKTOP_DPI_COMMAND");
};

TEST_P(OpeningSize, TheWindowOpensAtThePicturesSizeInTheDesktopsUnits) {
    const OpeningCase& c = GetParam();
    if (c.dpi != 0) {
        ASSERT_NO_FATAL_FAILURE(setDpi(c.dpi));
    }
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(waitForSize(c.width, c.height));
    // Drawn to fill it: the menu's field near the far corner of the scaled picture.
    EXPECT_TRUE(waitForWholeWindow(s, [&c](const Frame& f) {
        return f.at(c.width * 400 / clientWidth, c.height * 400 / clientHeight) == menuColour;
    })) << "the menu is not drawn across the window";
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Scales, OpeningSize,
                         ::testing::Values(OpeningCase{"Dpi96", 96, "", "1600x1200", 640, 480},
                                           OpeningCase{"Dpi144", 144, "", "1600x1200", 960, 720},
                                           OpeningCase{"Dpi192", 192, "", "1600x1200", 1280, 960},
                                           OpeningCase{"GdkScale2", 0, "GDK_SCALE=2", "1600x1200", 1280, 960},
                                           OpeningCase{"Dpi192OnAHandheld", 192, "", "1280x800", 1066, 800}),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

class ScreenSaver : public GameEndToEnd {};

// With a 2 s timeout the screen saver comes on while the game waits on its menu: the game no
// longer holds it off.
TEST_F(ScreenSaver, ComesOnWhileTheGameWaitsOnItsMenu) {
    constexpr int timeoutSeconds = 2;
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    setScreenSaverTimeout(s.x, timeoutSeconds);
    EXPECT_FALSE(screenSaverOn(s.x)) << "on before the timeout";
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds * 4);
    while (!screenSaverOn(s.x) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(screenSaverOn(s.x)) << "the screen saver stayed off with the game on its menu";
    closeAndExpectZero();
}

}  // namespace
}  // namespace e2e
