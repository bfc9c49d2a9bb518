// Shared set-up for the frame-by-frame game tests: one call resets the whole program.
#pragma once

#include <gtest/gtest.h>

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
