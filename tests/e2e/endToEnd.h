// What the end-to-end tests share: the scenes the test pictures compose, checks on read-back
// frames, and the fixture that runs the real game in a private session.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "support/processes.h"
#include "support/session.h"
#include "support/sharpBilinear.h"
#include "support/testPictures.h"

namespace e2e {

inline void PrintTo(const Rgb& colour, std::ostream* out) { *out << toString(colour); }

using Check = std::function<bool(const Frame&)>;

constexpr int fieldLeft = 5;
constexpr int fieldSize = 470;
constexpr int fieldMin = 5;
constexpr int fieldMax = 443;  // where the rice ball is clamped
constexpr int characterStartX = 320;
constexpr int characterStartY = 240;
// The rows a line's glyphs may touch, counted from its top: the 16 px face keeps within
// rows 1 to 16, and a pixel of room either way. Every other row of the column shows only the
// background, the row or so between two lines included.
constexpr int lineFirstRow = -1;
constexpr int lineEndRow = textHeight + 2;
constexpr Rgb black{0, 0, 0};

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// What blending by alpha over dst gives, give or take rounding.
inline Rgb blend(const Rgb& src, int alpha, const Rgb& dst) {
    auto mix = [alpha](int s, int d) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
    return {mix(src.red, dst.red), mix(src.green, dst.green), mix(src.blue, dst.blue)};
}

inline bool inSquare(int x, int y, int left, int top, int size) {
    return x >= left && x < left + size && y >= top && y < top + size;
}

inline bool inField(int x, int y) { return inSquare(x, y, fieldLeft, fieldLeft, fieldSize); }

// The backdrop with the field over it, its transparent corner letting the backdrop through.
inline Rgb fieldOrBackdrop(int x, int y) {
    bool corner = x < fieldLeft + fieldCorner && y >= fieldLeft + fieldSize - fieldCorner;
    return inField(x, y) && !corner ? fieldColour : backdropColour;
}

// Compares every pixel of [left, right) x [top, bottom) with expected(x, y), within
// tolerance; reports the count of misses and the first one.
inline ::testing::AssertionResult frameMatches(const Frame& frame, int left, int top, int right, int bottom,
                                        const std::function<Rgb(int, int)>& expected, int tolerance = 0) {
    int misses = 0;
    std::string first;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Rgb want = expected(x, y);
            Rgb got = frame.at(x, y);
            if (near(got, want, tolerance)) continue;
            if (misses++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + toString(got) +
                        ", expected " + toString(want);
        }
    }
    if (misses == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << misses << " pixels differ; first: " << first;
}

// Where the game's fit rule puts its picture in a frame of the output (device pixels), and how.
struct PicturePlace {
    int left;
    int top;
    int width;
    int height;
    int enlarge;  // whole pixels a game pixel, or the enlargement before the smooth resample
    bool smooth;
};

// What sharp bilinear should show at (x, y) of the output, one channel, from the frame at the
// game's own size.
inline double sharpBilinear(const Frame& own, const PicturePlace& place, int x, int y, int Rgb::*channel) {
    return support::sharpBilinearAt([&](int gx, int gy) { return own.at(gx, gy).*channel; }, clientWidth,
                                    clientHeight, place.left, place.top, place.width, place.height, place.enlarge,
                                    x, y);
}

// The same place filled by nearest-neighbour from the frame at its own size: what a game that
// stretched its picture unevenly would show.
inline Rgb nearestNeighbour(const Frame& own, const PicturePlace& place, int x, int y) {
    return own.at((x - place.left) * clientWidth / place.width, (y - place.top) * clientHeight / place.height);
}

// How many pixels of a frame of the output differ from what the frame at the game's own size
// gives there by rule: bars black, the picture its enlargement (exact) or its sharp bilinear
// resample (within tolerance, for the renderers' own rounding). nearest: compare with an uneven
// nearest-neighbour stretch instead.
inline int misses(const Frame& full, const Frame& own, const PicturePlace& place, int tolerance, bool nearest,
                  std::string& first) {
    int count = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const Rgb got = full.at(x, y);
            bool ok = true;
            const bool inside = x >= place.left && x < place.left + place.width && y >= place.top && y < place.top + place.height;
            if (!inside)
                ok = got == black;
            else if (nearest)
                ok = near(got, nearestNeighbour(own, place, x, y), tolerance);
            else if (!place.smooth)
                ok = got == own.at((x - place.left) / place.enlarge, (y - place.top) / place.enlarge);
            else
                for (int Rgb::*channel : {&Rgb::red, &Rgb::green, &Rgb::blue})
                    ok = ok && std::abs(got.*channel - sharpBilinear(own, place, x, y, channel)) <= tolerance;
            if (!ok && count++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + toString(got);
        }
    return count;
}

// A frame of the output shows the sharp bilinear resample of the frame at the game's own size
// (within tolerance), and the check tells it from an uneven nearest-neighbour stretch, which
// misses more than 1 % of the pixels.
inline ::testing::AssertionResult showsSharpBilinear(const Frame& full, const Frame& own, const PicturePlace& place,
                                                     int tolerance) {
    std::string first;
    if (const int missed = misses(full, own, place, tolerance, false, first); missed > 0)
        return ::testing::AssertionFailure() << missed << " pixels unlike the resample; first at " << first;
    if (misses(full, own, place, tolerance, true, first) <= full.width * full.height / 100)
        return ::testing::AssertionFailure() << "the check would not tell sharp bilinear from an uneven stretch";
    return ::testing::AssertionSuccess();
}

// A 470x470 screen picture at (5, 5) over the backdrop, copied opaque: its
// semi-transparent and clear squares must show its own colour exactly.
inline std::function<Rgb(int, int)> screenOver(Rgb colour) {
    return [colour](int x, int y) { return inField(x, y) ? colour : backdropColour; };
}

// Enough white in the table's first and last rows to say the column is being drawn.
inline bool showsText(const Frame& f) {
    using namespace hudLayout;
    return whitePixels(f, elapsedLabelY, elapsedLabelY + textHeight) > 0 &&
           whitePixels(f, quitHintY, quitHintY + textHeight) > 0;
}

inline bool inALine(int y) {
    for (int top : hudLayout::lineTops)
        if (y >= top + lineFirstRow && y < top + lineEndRow) return true;
    return false;
}

// Each line of the table holds white text; the rows between them show only the background.
inline void expectTextRows(const Frame& f, Rgb background) {
    for (int row : hudLayout::lineTops)
        EXPECT_GE(whitePixels(f, row, row + textHeight), 5) << "no white text in the row at y=" << row;
    for (int first = 0; first < clientHeight;) {
        if (inALine(first)) {
            ++first;
            continue;
        }
        int end = first;
        while (end < clientHeight && !inALine(end)) ++end;
        EXPECT_TRUE(frameMatches(f, columnLeft, first, clientWidth, end, [background](int, int) { return background; }))
            << "rows " << first << ".." << end - 1 << " of the column";
        first = end;
    }
}

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startSession(s, options), ""); }

    // On failure, shows what the game said and saves the last frame read.
    void TearDown() override {
        if (!HasFailure()) return;
        std::cout << "--- game log ---\n" << readLog(s.dir.path + "/game.log") << "--- end ---\n";
        if (s.last.pixels.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) c = (c == '/' ? '_' : c);
        std::error_code ignored;
        std::filesystem::create_directories(E2E_FAILURE_DIR, ignored);
        std::string path = std::string(E2E_FAILURE_DIR) + "/" + name + ".png";
        if (saveFrame(s.last, path)) std::cout << "last frame read: " << path << "\n";
    }

    void launch(bool withPictures = true) {
        if (withPictures) {
            ASSERT_EQ(writeTestPictures(s.dir.path), "");
        }
        ASSERT_EQ(launchGame(s), "");
    }

    void startPlaying() {
        ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
        // The pointer rests over the text column, away from anything the tests look at.
        movePointer(s.x, 600, 300);
        ASSERT_TRUE(holdKeyUntil(s, XK_space, showsField)) << "a key did not start play";
    }

    // Covers the whole client area with a window of our own in a colour no picture has, until
    // the screen shows it, then takes it away: the game's window is exposed.
    void coverAndUncover() {
        int left = 0;
        int top = 0;
        windowPlace(s.x, left, top);
        constexpr Rgb coverColour{250, 250, 250};
        Window cover = showPanel(s.x, left, top, clientWidth, clientHeight, coverColour);
        // Read from the screen: a covered window reads back black.
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (screenPixel(s.x, left + 320, top + 240) != coverColour)
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the cover never showed over the game";
        letFramesPass();
        removePanel(s.x, cover);
    }

    // Waits until the client area has this size.
    void waitForSize(int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        int w = 0;
        int h = 0;
        for (windowSize(s.x, w, h); w != width || h != height; windowSize(s.x, w, h)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "the window is " << w << "x" << h << ", not " << width << "x" << height;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void expectExit(int status, std::chrono::milliseconds timeout = patience) {
        std::optional<int> got = waitForExit(s.game, timeout);
        ASSERT_TRUE(got.has_value()) << "the game did not exit in time and was killed";
        EXPECT_EQ(*got, status);
    }

    // What a window manager's close box does; the game ends with 0 from any screen.
    void closeAndExpectZero() {
        sendDeleteWindow(s.x);
        expectExit(0);
    }

    // Esc on the quit screen ends the game; the key stays down until it has.
    void pressEscapeToExit() {
        setKey(s.x, XK_Escape, true);
        expectExit(0);
        setKey(s.x, XK_Escape, false);
    }

    SessionOptions options;  // a bare X server unless a test's fixture asks for more
    Session s;
};

// Each renderer, for the tests that run on both: the software one the game picks under Xvfb,
// which pushes parts of the window, and the accelerated path (on Mesa's rasteriser here), which
// presents whole frames from a back buffer that is undefined once presented.
inline constexpr const char* renderDrivers[] = {"", "opengl"};
inline std::string rendererName(const ::testing::TestParamInfo<const char*>& info) {
    return *info.param == '\0' ? "GamesOwnChoice" : info.param;
}

// The game on each renderer (INSTANTIATE_TEST_SUITE_P(Renderers, Fixture, ...) names them);
// Base is GameEndToEnd or a fixture made from it.
template <class Base>
class OnEachRenderer : public Base, public ::testing::WithParamInterface<const char*> {
protected:
    OnEachRenderer() { this->options.renderDriver = GetParam(); }
};

}  // namespace e2e
