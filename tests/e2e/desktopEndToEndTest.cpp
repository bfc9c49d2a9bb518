// The real game under a window manager (openbox) in a private Xvfb: what a player meets on a
// desktop. Presses on the window's frame, covering and uncovering the window while another has
// the focus, the names and icon a window manager shows, and full screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "endToEnd.h"
#include "support/pngWrite.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class DesktopEndToEnd : public GameEndToEnd {
protected:
    DesktopEndToEnd() { options.windowManager = true; }

    // Launches the game and waits until the window manager has framed its window.
    void launchFramed() {
        ASSERT_NO_FATAL_FAILURE(launch());
        const auto deadline = Clock::now() + patience;
        while (frameExtents(s.x).top == 0) {
            ASSERT_LT(Clock::now(), deadline) << "the window manager never framed the window";
            std::this_thread::sleep_for(10ms);
        }
    }

    // Takes the focus from the game with a small window of our own, and waits until the game
    // stands still: two reads a few frames apart show the same picture.
    void makeGameInactive() {
        focusHolder = showPanel(s.x, 0, 0, 8, 8, black);
        focusOn(s.x, focusHolder);
        const auto deadline = Clock::now() + patience;
        Frame before;
        for (;;) {
            ASSERT_TRUE(grab(s.x, before, 0, 0, clientWidth, clientHeight));
            letFramesPass();
            ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; }));
            if (before.pixels == s.last.pixels) break;
            ASSERT_LT(Clock::now(), deadline) << "the game never stood still without the focus";
        }
    }

    Window focusHolder = 0;
};

// Every pixel of the client area as in frame `want`.
::testing::AssertionResult sameFrame(const Frame& got, const Frame& want) {
    return frameMatches(got, 0, 0, want.width, want.height,
                        [&want](int x, int y) { return want.at(x, y); });
}

TEST_F(DesktopEndToEnd, APressOnTheTitleBarLeavesTheCharacterAtRestAndADragOutsideStillSteers) {
    ASSERT_NO_FATAL_FAILURE(launchFramed());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }));

    // A short press in the middle of the title bar, as a player picking up the window; over
    // the field's column 200, whose top bound is where a press taken as the game's would go.
    constexpr int titleX = 200;
    const int titleY = -frameExtents(s.x).top / 2;
    movePointer(s.x, titleX, titleY);
    setButton(s.x, Button1, true);
    std::this_thread::sleep_for(150ms);
    setButton(s.x, Button1, false);
    letFramesPass();
    letFramesPass();
    ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; }));
    EXPECT_TRUE(characterAt(s.last, characterStartX, characterStartY))
        << "a press on the title bar moved the character";
    EXPECT_FALSE(riceBallAt(s.last, titleX, fieldMin)) << "a press on the title bar placed the rice ball";

    // A press inside, dragged out past the window's left edge and then above its title bar,
    // keeps steering: the rice ball goes to the bound nearest the pointer.
    constexpr int pressX = 200;
    constexpr int pressY = 240;
    movePointer(s.x, pressX, pressY);
    setButton(s.x, Button1, true);
    EXPECT_TRUE(waitForFrame(s, [](const Frame& f) { return riceBallAt(f, pressX, pressY); }))
        << "the press inside placed no rice ball";
    movePointer(s.x, -40, pressY);
    EXPECT_TRUE(waitForFrame(s, [](const Frame& f) { return riceBallAt(f, fieldMin, pressY); }))
        << "dragged left of the window, the rice ball did not go to the left bound";
    movePointer(s.x, pressX, titleY - 40);
    EXPECT_TRUE(waitForFrame(s, [](const Frame& f) { return riceBallAt(f, pressX, fieldMin); }))
        << "dragged above the window, the rice ball did not go to the top bound";
    setButton(s.x, Button1, false);
    closeAndExpectZero();
}

using InactiveWindow = OnEachRenderer<DesktopEndToEnd>;

TEST_P(InactiveWindow, CoveredAndUncoveredShowsItsLastFrameAgain) {
    ASSERT_NO_FATAL_FAILURE(launchFramed());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // A long chase, so that any game step would move the character.
    constexpr int farX = 20;
    constexpr int farY = 460;
    ASSERT_TRUE(holdClickUntil(s, farX, farY, [](const Frame& f) { return riceBallAt(f, fieldMin + 15, fieldMax); }))
        << "the click placed no rice ball";
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return !characterAt(f, characterStartX, characterStartY); }))
        << "the chase never began";
    movePointer(s.x, 600, 300);
    ASSERT_NO_FATAL_FAILURE(makeGameInactive());
    const Frame still = s.last;

    ASSERT_NO_FATAL_FAILURE(coverAndUncover());
    const auto uncovered = Clock::now();
    const bool restored = waitForFrame(s, [&](const Frame& f) { return f.pixels == still.pixels; }, 2s);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - uncovered);
    EXPECT_TRUE(restored) << "the uncovered window did not show its last frame again: "
                          << sameFrame(s.last, still).message();
    if (restored) std::printf("uncovered to restored: %lld ms\n", static_cast<long long>(elapsed.count()));

    // Still inactive, so still the same frame: no game step ran to draw it.
    letFramesPass();
    ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; }));
    EXPECT_TRUE(sameFrame(s.last, still)) << "the inactive game's window changed";

    // With the focus back the chase goes on.
    focusOn(s.x, s.x.window);
    EXPECT_TRUE(waitForFrame(s, [&](const Frame& f) { return f.pixels != still.pixels; }))
        << "the game did not go on once active again";
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Renderers, InactiveWindow, ::testing::ValuesIn(renderDrivers), rendererName);

TEST_F(DesktopEndToEnd, WindowManagersReadTheTitleInEitherPropertyAndTheGamesIcon) {
    ASSERT_NO_FATAL_FAILURE(launchFramed());
    EXPECT_EQ(windowTitle(s.x), gameTitle) << "_NET_WM_NAME";
    EXPECT_EQ(legacyWindowTitle(s.x), gameTitle) << "WM_NAME, as a window manager reading only it decodes it";

    // The game's own icon, pixel for pixel as packaging makes it; a window manager puts its
    // own generic one there when the window brings none.
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(support::readPng(E2E_WINDOW_ICON, width, height, rgba)) << E2E_WINDOW_ICON;
    const std::vector<unsigned long> icon = windowIcon(s.x);
    ASSERT_GE(icon.size(), 2u) << "no _NET_WM_ICON";
    ASSERT_EQ(icon[0], static_cast<unsigned long>(width)) << "the icon's width";
    ASSERT_EQ(icon[1], static_cast<unsigned long>(height)) << "the icon's height";
    ASSERT_GE(icon.size(), 2 + rgba.size() / 4) << "fewer pixels than the icon's size says";
    int differing = 0;
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const unsigned char* p = &rgba[i * 4];
        const unsigned long want = static_cast<unsigned long>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        differing += (icon[2 + i] & 0xFFFFFFFFul) != want ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "pixels of _NET_WM_ICON unlike the game's icon";
    closeAndExpectZero();
}

// A screen wider than the game's aspect, so that full screen leaves bars left and right.
constexpr int wideWidth = 1200;
constexpr int wideHeight = 720;
// Where the window manager's full screen puts the game's picture: 1.5 times, centred (sharp
// bilinear, as 1x would keep less than 80 % of it).
constexpr int fitLeft = 120;
constexpr int fitWidth = 960;
constexpr int fitHeight = 720;

int gameX(int x) { return (x - fitLeft) * clientWidth / fitWidth; }
int gameY(int y) { return y * clientHeight / fitHeight; }
int screenX(int x) { return fitLeft + x * fitWidth / clientWidth; }
int screenY(int y) { return y * fitHeight / clientHeight; }

// The scene scaled to the full screen: black bars beside it. Pixels next to one that would
// show another colour are left out, since rounding at a picture's edge may go either way.
::testing::AssertionResult fullScreenShows(const Frame& frame, const std::function<Rgb(int, int)>& scene) {
    auto at = [&scene](int x, int y) {
        if (x < fitLeft || x >= fitLeft + fitWidth) return black;
        return scene(gameX(x), gameY(y));
    };
    int misses = 0;
    int checked = 0;
    std::string first;
    for (int y = 1; y + 1 < frame.height; ++y) {
        for (int x = 1; x + 1 < frame.width; ++x) {
            const Rgb want = at(x, y);
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) edge = edge || at(x + dx, y + dy) != want;
            if (edge) continue;
            ++checked;
            const Rgb got = frame.at(x, y);
            if (near(got, want, 3)) continue;
            if (misses++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + toString(got) +
                        ", expected " + toString(want);
        }
    }
    if (misses == 0 && checked > frame.width * frame.height * 9 / 10) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << misses << " of " << checked << " pixels differ; first: " << first;
}

class FullScreen : public DesktopEndToEnd {
protected:
    FullScreen() { options.screen = std::to_string(wideWidth) + "x" + std::to_string(wideHeight); }
};

// The rice ball's place in game pixels, from the bounding box of its colour on the screen.
bool riceBallNear(const Frame& f, int x, int y) {
    int left = f.width;
    int top = f.height;
    for (int row = 0; row < f.height; ++row)
        for (int column = fitLeft; column < fitLeft + fitWidth; ++column)
            if (f.at(column, row) == riceBallColour) {
                left = std::min(left, column);
                top = std::min(top, row);
            }
    if (left == f.width) return false;
    const int ballX = gameX(left) - riceBallRim;
    const int ballY = gameY(top) - riceBallRim;
    return std::abs(ballX - x) <= 1 && std::abs(ballY - y) <= 1;
}

TEST_F(FullScreen, ScalesThePictureToFitCentredAndMapsThePointerBack) {
    ASSERT_NO_FATAL_FAILURE(launchFramed());
    ASSERT_TRUE(waitForFrame(s, showsMenu));
    requestFullScreen(s.x, true);
    ASSERT_NO_FATAL_FAILURE(waitForSize(wideWidth, wideHeight));
    EXPECT_TRUE(waitForWholeWindow(s, [](const Frame& f) { return fullScreenShows(f, screenOver(menuColour)); }))
        << fullScreenShows(s.last, screenOver(menuColour)).message();

    // A press at the picture's last pixels is inside the client area: it starts play.
    const int cornerX = screenX(clientWidth - 1) + 1;
    const int cornerY = screenY(clientHeight - 1) + 1;
    ASSERT_EQ(gameX(cornerX), clientWidth - 1);
    auto showsFieldScaled = [](const Frame& f) {
        return f.at(screenX(470) + 1, screenY(10) + 1) == fieldColour &&
               f.at(screenX(2) + 1, screenY(2) + 1) == backdropColour;
    };
    movePointer(s.x, cornerX, cornerY);
    setButton(s.x, Button1, true);
    EXPECT_TRUE(waitForWholeWindow(s, showsFieldScaled)) << "a press at the picture's corner did not start play";
    setButton(s.x, Button1, false);

    // A press maps back to the game's pixel under it.
    constexpr int targetX = 200;
    constexpr int targetY = 240;
    movePointer(s.x, screenX(targetX) + 1, screenY(targetY) + 1);
    setButton(s.x, Button1, true);
    EXPECT_TRUE(waitForWholeWindow(s, [](const Frame& f) { return riceBallNear(f, targetX, targetY); }))
        << "a press over game pixel (" << targetX << "," << targetY << ") put the rice ball elsewhere";
    setButton(s.x, Button1, false);

    // The text column, scaled with the rest: white in each line's rows, the backdrop between.
    ASSERT_TRUE(waitForWholeWindow(s, [](const Frame& f) { return f.at(screenX(600), screenY(300)) == backdropColour; }));
    for (int top : hudLayout::lineTops) {
        int white = 0;
        for (int y = screenY(top); y < screenY(top + textHeight); ++y)
            for (int x = screenX(columnLeft); x < fitLeft + fitWidth; ++x) {
                const Rgb p = s.last.at(x, y);
                white += p.red >= 200 && p.green >= 200 && p.blue >= 200 ? 1 : 0;
            }
        EXPECT_GE(white, 5) << "no white text in the scaled line at game y=" << top;
    }
    int strayPixels = 0;
    for (int y = 1; y + 1 < wideHeight; ++y) {
        if (inALine(gameY(y - 1)) || inALine(gameY(y)) || inALine(gameY(y + 1))) continue;
        for (int x = screenX(columnLeft) + 1; x + 1 < fitLeft + fitWidth; ++x)
            strayPixels += s.last.at(x, y) != backdropColour ? 1 : 0;
    }
    EXPECT_EQ(strayPixels, 0) << "pixels other than the backdrop between the scaled lines";

    // A button held at the picture's corner counts as input once the Esc that asked to quit is
    // up: the client-area test sees the pointer in game pixels too.
    auto showsQuitScaled = [](const Frame& f) {
        return f.at(screenX(470) + 1, screenY(10) + 1) == quitColour &&
               f.at(screenX(2) + 1, screenY(2) + 1) == backdropColour;
    };
    setKey(s.x, XK_Escape, true);
    ASSERT_TRUE(waitForWholeWindow(s, showsQuitScaled)) << "Esc did not ask to quit";
    movePointer(s.x, cornerX, cornerY);
    setButton(s.x, Button1, true);
    letFramesPass();
    setKey(s.x, XK_Escape, false);
    EXPECT_TRUE(waitForWholeWindow(s, showsFieldScaled))
        << "a button held at the picture's corner did not answer the question";
    setButton(s.x, Button1, false);
    movePointer(s.x, screenX(600), screenY(300));

    // Back to the window: drawn unscaled again.
    requestFullScreen(s.x, false);
    ASSERT_NO_FATAL_FAILURE(waitForSize(clientWidth, clientHeight));
    ASSERT_TRUE(waitForFrame(s, showsText));
    expectTextRows(s.last, backdropColour);
    EXPECT_TRUE(showsField(s.last));
    closeAndExpectZero();
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Resized to the full screen's size and back while another window has the focus (a window
// manager's own full screen would take the focus too): each new size shows the last frame again, scaled or not, though no
// game step runs to draw it.
class InactiveResize : public OnEachRenderer<DesktopEndToEnd> {
protected:
    // Room for the window at the full screen's size with its frame: a window reaching past
    // the screen's edge cannot be read back.
    InactiveResize() { options.screen = "1300x820"; }
};

TEST_P(InactiveResize, ShowsTheLastFrameAtEachSize) {
    ASSERT_NO_FATAL_FAILURE(launchFramed());
    ASSERT_TRUE(waitForFrame(s, showsMenu));
    // The menu stands still anyway; the focus leaves before the size changes, and the game
    // hears of the two in that order.
    ASSERT_NO_FATAL_FAILURE(makeGameInactive());
    placeWindow(s.x, 0, 0, wideWidth, wideHeight);
    ASSERT_NO_FATAL_FAILURE(waitForSize(wideWidth, wideHeight));
    EXPECT_TRUE(waitForWholeWindow(s, [](const Frame& f) { return fullScreenShows(f, screenOver(menuColour)); }, 2s))
        << fullScreenShows(s.last, screenOver(menuColour)).message();
    placeWindow(s.x, 0, 0, clientWidth, clientHeight);
    ASSERT_NO_FATAL_FAILURE(waitForSize(clientWidth, clientHeight));
    EXPECT_TRUE(waitForFrame(s, showsMenu, 2s))
        << frameMatches(s.last, 0, 0, clientWidth, clientHeight, screenOver(menuColour)).message();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(s.x.display, &focus, &revert);
    EXPECT_EQ(focus, focusHolder) << "the game took the focus, so it drew these frames itself";
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Renderers, InactiveResize, ::testing::ValuesIn(renderDrivers), rendererName);

}  // namespace
}  // namespace e2e
