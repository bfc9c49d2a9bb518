// Random play, seeded and reproducible: the chase's invariants hold whatever the player does.
#include <malloc.h>

#include <cmath>
#include <random>

#include "gameHarness.h"

namespace {

constexpr int frameMs = 16;  // about one frame at 60 Hz

// Drives the real frame loop with random input and checks every invariant after each frame.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : random(seed) {}

    void frame() {
        chooseInput();
        const ChaseState before = chase;
        const int levelAtStart = chase.hungerLevel;
        const bool played = screen.state == Playing;
        // Unsigned, so the step past the top wraps instead of overflowing an int.
        fake.clockMs = static_cast<int>((static_cast<unsigned>(fake.clockMs) + frameMs) & 0x7fffffffu);
        ASSERT_TRUE(runFrame());
        ++frames;
        fake.keys[platform::keyEscape] = 0;
        checkInvariants(before);
        trackChase(played, levelAtStart);
    }

    long frames = 0;
    long chasesEnded = 0;

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void chooseInput() {
        fake.anyInputResult = uniform(0, 9) == 0;
        if (heldFrames > 0) {
            --heldFrames;
            if (uniform(0, 3) == 0) {  // dragging
                fake.pointerX += uniform(-20, 20);
                fake.pointerY += uniform(-20, 20);
            }
        } else {
            fake.buttons = 0;
            if (uniform(0, 120) == 0) {
                fake.buttons = platform::mouseLeft;
                fake.pointerX = uniform(-200, 840);  // often outside the field or the window
                fake.pointerY = uniform(-200, 680);
                heldFrames = uniform(0, 30);
            }
        }
        // Esc now and then, but never as the answer to the quit question: that ends the run.
        if (screen.state != QuitConfirm && uniform(0, 3000) == 0) fake.keys[platform::keyEscape] = 1;
    }

    void checkInvariants(const ChaseState& before) {
        ASSERT_GE(chase.charX, fieldMin);
        ASSERT_LT(chase.charX, fieldMax + 1);
        ASSERT_GE(chase.charY, fieldMin);
        ASSERT_LT(chase.charY, fieldMax + 1);
        ASSERT_GE(chase.hungerLevel, 1);
        ASSERT_GE(chase.elapsedTenths, 0);
        ASSERT_GE(chase.bestLevel, before.bestLevel);
        ASSERT_GE(chase.bestElapsedTenths, before.bestElapsedTenths);
        ASSERT_GE(chase.bestLevel, chase.hungerLevel);
    }

    // A chase left alone must end within the steps its distance allows.
    void trackChase(bool played, int levelAtStart) {
        const bool aimed = played && (fake.buttons & platform::mouseLeft);
        if (aimed) {
            // Each step is one pixel along the line, so a chase takes about its length in steps.
            stepsLeft = std::hypot(chase.targetX - chase.charX, chase.targetY - chase.charY) + 2;
            return;
        }
        if (chase.chasing == 0) {
            if (stepsLeft >= 0) ++chasesEnded;
            stepsLeft = -1;
            return;
        }
        if (played && stepsLeft >= 0) {
            stepsLeft -= levelAtStart;  // the level rises only after the frame's steps
            ASSERT_GT(stepsLeft, 0) << "chase outlived its distance at frame " << frames;
        }
    }

    std::mt19937 random;
    int heldFrames = 0;
    double stepsLeft = -1;
};

TEST(PropertyTest, RandomClickSequencesKeepEveryInvariant) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        resetGame();
        ASSERT_EQ(startGame(), 0);
        fake.clockMs = static_cast<int>(seed * 7919u);
        RandomPlayer player(seed);
        for (int i = 0; i < 20000 && !::testing::Test::HasFatalFailure(); ++i) player.frame();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(player.chasesEnded, 0);
    }
}

// Three hours of play at 60 frames a second, in a few seconds: nothing drifts or grows.
TEST(SoakTest, ThreeHoursOfRandomPlayStayBounded) {
    resetGame();
    ASSERT_EQ(startGame(), 0);
    fake.clockMs = 0x7fffffff - 3600 * 1000;  // crosses the clock's wrap on the way
    RandomPlayer player(20261215);
    constexpr long framesPerHour = 60L * 60 * 60;
    size_t heapAfterFirstHour = 0;
    for (long i = 0; i < 3 * framesPerHour; ++i) {
        player.frame();
        if (::testing::Test::HasFatalFailure()) return;
        if (i == framesPerHour) heapAfterFirstHour = mallinfo2().uordblks;
    }
    EXPECT_EQ(mallinfo2().uordblks, heapAfterFirstHour);
    EXPECT_GT(player.chasesEnded, 100);
    EXPECT_EQ(fake.flips, player.frames);
}

}  // namespace
