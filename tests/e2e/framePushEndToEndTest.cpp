// The real game pushing only frames that changed: a window uncovered while the game stands on
// an unchanging screen shows that screen again, and during a chase, where only the changed
// areas are pushed, every read-back frame is whole: no trace of where the character was.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "endToEnd.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// On the menu and in play with no chase nothing changes from frame to frame, so nothing is
// presented but after an expose: the software renderer pushes parts of the window, the
// accelerated path whole frames.
using ExposedWindow = OnEachRenderer<GameEndToEnd>;

TEST_P(ExposedWindow, ShowsTheStillScreenAgainOnTheMenuAndInPlay) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    movePointer(s.x, 600, 300);
    letFramesPass();
    ASSERT_NO_FATAL_FAILURE(coverAndUncover());
    EXPECT_TRUE(waitForFrame(s, [](const Frame& f) {
        return frameMatches(f, 0, 0, clientWidth, clientHeight, screenOver(menuColour));
    }, 2s)) << "the uncovered menu: "
            << frameMatches(s.last, 0, 0, clientWidth, clientHeight, screenOver(menuColour)).message();

    ASSERT_TRUE(holdKeyUntil(s, XK_space, showsField)) << "a key did not start play";
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) {
        return characterAt(f, characterStartX, characterStartY) && showsText(f);
    }));
    letFramesPass();
    ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; }));
    const Frame still = s.last;
    ASSERT_NO_FATAL_FAILURE(coverAndUncover());
    EXPECT_TRUE(waitForFrame(s, [&](const Frame& f) { return f.pixels == still.pixels; }, 2s))
        << "the uncovered field: "
        << frameMatches(s.last, 0, 0, clientWidth, clientHeight, [&](int x, int y) { return still.at(x, y); })
               .message();
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Renderers, ExposedWindow, ::testing::ValuesIn(renderDrivers), rendererName);

// The character's place, found by the top-left of its opaque core; false when none shows.
bool findCharacter(const Frame& f, int& x, int& y) {
    int top = INT_MAX;
    int left = INT_MAX;
    for (int row = fieldLeft; row < fieldLeft + fieldSize; ++row) {
        for (int column = fieldLeft; column < fieldLeft + fieldSize; ++column) {
            if (f.at(column, row) != characterColour) continue;
            top = std::min(top, row);
            left = std::min(left, column);
        }
    }
    x = left - characterRing;
    y = top - characterRing;
    return top != INT_MAX;
}

// Left of the text column, a frame of the chase holds the field and backdrop, the character
// whole at one place and the rice ball: any other pixel is a trace of an earlier frame.
::testing::AssertionResult wholeChaseFrame(const Frame& f, int riceBallX, int riceBallY) {
    int x = 0;
    int y = 0;
    if (!findCharacter(f, x, y)) return ::testing::AssertionFailure() << "no character";
    if (!characterAt(f, x, y)) return ::testing::AssertionFailure() << "the character is not whole at " << x << "," << y;
    if (!riceBallAt(f, riceBallX, riceBallY)) return ::testing::AssertionFailure() << "the rice ball is not whole";
    return frameMatches(f, 0, 0, columnLeft, clientHeight, [&](int px, int py) {
        if (inSquare(px, py, x, y, characterSize) || inSquare(px, py, riceBallX, riceBallY, riceBallSize))
            return f.at(px, py);
        return fieldOrBackdrop(px, py);
    });
}

// The character moves a pixel a frame, within its clear rim; the rice ball jumps to each new
// click, and its old place must be drawn over.
TEST_F(GameEndToEnd, EachFrameOfAChaseIsWholeWithNoTraceOfWhereTheCharacterOrRiceBallWas) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }));
    // Long diagonals: both of the character's coordinates change, a pixel or less a frame.
    struct Target {
        int x;
        int y;
    };
    for (const Target target : {Target{40, 420}, Target{420, 430}}) {
        ASSERT_TRUE(holdClickUntil(s, target.x, target.y,
                                   [&](const Frame& f) { return riceBallAt(f, target.x, target.y); }));
        int startX = 0;
        int startY = 0;
        ASSERT_TRUE(findCharacter(s.last, startX, startY));
        // Every frame read until the character has come 30 px on this way, ten at the least.
        const auto deadline = Clock::now() + patience;
        for (int read = 0;; ++read) {
            ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; }));
            ASSERT_TRUE(wholeChaseFrame(s.last, target.x, target.y)) << "read " << read << " towards " << target.x;
            // The column's lines change as the time goes on; between them only the backdrop.
            if (read % 5 == 0) expectTextRows(s.last, backdropColour);
            int x = 0;
            int y = 0;
            findCharacter(s.last, x, y);
            if (read >= 10 && std::abs(x - startX) + std::abs(y - startY) >= 30) break;
            ASSERT_LT(Clock::now(), deadline) << "the character hardly walked towards " << target.x;
        }
    }
    closeAndExpectZero();
}

}  // namespace
}  // namespace e2e
