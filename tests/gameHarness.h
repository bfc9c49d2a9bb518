// Shared set-up for the frame-by-frame game tests: one call resets the whole program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/runGame.h"
#include "app/screens.h"
#include "fakePlatform.h"
#include "game/artwork.h"
#include "game/chase.h"
#include "platform/target.h"

// The game passes Shift-JIS; tests compare in readable UTF-8.
inline std::string utf8(const std::string& sjis) {
    char out[256];
    EXPECT_TRUE(platform::sjisToUtf8(sjis.c_str(), out, sizeof out)) << sjis;
    return out;
}

inline void resetGame() {
    resetFake();
    screen = Screen{};
    artwork = Artwork{};
    chase = ChaseState{};
}

// The fake's clock counts nanoseconds.
constexpr std::int64_t msNs = 1000000;
// The space bar, as DirectInput numbers it: a key that is neither Esc nor a modifier.
constexpr int spaceKey = 57;

// Frames of a display at hz from here on, from one second on the fake's clock.
inline void useDisplay(double hz) {
    fake.framePeriodNs = static_cast<std::int64_t>(1e9 / hz);
    fake.nowNs = 1000 * msNs;
}

// Leaves the menu with a key, then holds the button at the field's corner farthest from where
// the character starts (over six seconds' walk away): the next frame starts a chase that lasts
// a whole test.
inline void aimLongChase() {
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    fake.anyInputResult = 0;
    fake.buttons = platform::mouseLeft;
    fake.pointerX = fieldMin;
    fake.pointerY = fieldMax;
}

// A started game (pictures loaded under the fake's handles), still on the menu.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        ASSERT_EQ(startGame(), 0);
    }

    void setEscape(bool down) { fake.keys[platform::keyEscape] = down ? 1 : 0; }

    void click(int x, int y) {
        fake.buttons = platform::mouseLeft;
        fake.pointerX = x;
        fake.pointerY = y;
    }

    // Leaves the menu with a click at the start spot that is released at once.
    void startPlaying() {
        fake.anyInputResult = 1;
        ASSERT_TRUE(runFrame());
        fake.anyInputResult = 0;
        ASSERT_EQ(screen.state, Playing);
    }

    int countDraws(platform::GraphicHandle handle) const {
        int count = 0;
        for (const PictureDraw& draw : fake.pictures) count += draw.handle == handle;
        return count;
    }
};
