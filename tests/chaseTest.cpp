// The chase: aiming, stepping, the catch, the level timer and the best values.
#include <cmath>

#include "gameHarness.h"

namespace {

class ChaseTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startPlaying();
    }

    // One Playing frame at the given clock time.
    void frameAt(int ms) {
        fake.clockMs = ms;
        ASSERT_TRUE(runFrame());
    }

    void clickFrameAt(int ms, int x, int y) {
        click(x, y);
        frameAt(ms);
        fake.buttons = 0;
    }

    // Runs frames until the catch; returns how many it took, or -1 past the limit.
    int framesUntilCatch(int limit) {
        for (int frames = 1; frames <= limit; ++frames) {
            frameAt(fake.clockMs);
            if (chase.chasing == 0) return frames;
        }
        return -1;
    }
};

TEST_F(ChaseTest, TargetIsClampedIntoTheFieldOnEachAxis) {
    struct Case {
        int pointerX, pointerY, targetX, targetY;
    };
    const Case cases[] = {
        {200, 300, 200, 300}, {5, 443, 5, 443},   {4, 444, 5, 443},
        {-50, 1000, 5, 443},  {700, -20, 443, 5}, {639, 100, 443, 100},
    };
    for (const Case& c : cases) {
        chase = ChaseState{};
        clickFrameAt(0, c.pointerX, c.pointerY);
        EXPECT_EQ(chase.targetX, c.targetX) << c.pointerX << "," << c.pointerY;
        EXPECT_EQ(chase.targetY, c.targetY) << c.pointerX << "," << c.pointerY;
    }
}

TEST_F(ChaseTest, EachStepFollowsTheUnitVectorAndTheBallIsDrawnOverTheCharacter) {
    clickFrameAt(0, 400, 300);  // (80, 60) away: a 3-4-5 triangle
    EXPECT_DOUBLE_EQ(chase.stepX, 0.8);
    EXPECT_DOUBLE_EQ(chase.stepY, 0.6);
    EXPECT_DOUBLE_EQ(chase.charX, 320.8);
    EXPECT_DOUBLE_EQ(chase.charY, 240.6);
    EXPECT_EQ(chase.chasing, 1);

    chase.hungerLevel = 3;
    frameAt(0);
    EXPECT_NEAR(chase.charX, 320.8 + 3 * 0.8, 1e-9);
    // The character where it stood before this frame, then the ball once per step on top.
    const std::vector<PictureDraw> expected = {
        {0, 0, artwork.images.backdropImage, 1},  {5, 5, artwork.images.fieldImage, 1},
        {320, 240, artwork.images.characterImage, 1}, {400, 300, artwork.images.riceBallImage, 1},
        {400, 300, artwork.images.riceBallImage, 1},  {400, 300, artwork.images.riceBallImage, 1}};
    EXPECT_EQ(fake.pictures, expected);
}

TEST_F(ChaseTest, AnAxisThatArrivesStopsWhileTheOtherGoesOn) {
    clickFrameAt(0, 330, 440);  // 10 px across, 200 down
    int frames = framesUntilCatch(400);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(static_cast<int>(chase.charX), 330);
    EXPECT_EQ(static_cast<int>(chase.charY), 440);
    EXPECT_NEAR(frames, 200, 2);
}

TEST_F(ChaseTest, CatchEndsTheChaseResetsTheLevelAndKeepsTheTime) {
    clickFrameAt(0, 330, 240);
    chase.hungerLevel = 4;
    chase.nextLevelPeriods = 4;
    frameAt(35000);
    ASSERT_GT(framesUntilCatch(10), 0);
    EXPECT_EQ(chase.hungerLevel, 1);
    EXPECT_EQ(chase.nextLevelPeriods, 1);
    EXPECT_EQ(chase.elapsedTenths, 350);
    EXPECT_EQ(chase.bestLevel, 4);
    EXPECT_EQ(chase.bestElapsedTenths, 350);

    // Idle frames keep drawing only the character and keep the finished chase's values.
    frameAt(90000);
    EXPECT_EQ(countDraws(artwork.images.riceBallImage), 0);
    EXPECT_EQ(chase.elapsedTenths, 350);
    EXPECT_EQ(chase.hungerLevel, 1);

    // The next chase starts its time at its own first click.
    clickFrameAt(90050, 100, 100);
    EXPECT_LE(chase.elapsedTenths, 1);
    EXPECT_EQ(chase.bestElapsedTenths, 350) << "best values never fall";
    EXPECT_EQ(chase.bestLevel, 4);
}

TEST_F(ChaseTest, ClickOnTheCharacterIsCaughtAtOnceWithoutMoving) {
    clickFrameAt(0, 320, 240);
    EXPECT_EQ(chase.chasing, 0);
    EXPECT_EQ(chase.charX, 320.0);
    EXPECT_EQ(chase.charY, 240.0);
    EXPECT_FALSE(std::isnan(chase.stepX));
}

TEST_F(ChaseTest, LevelRisesAtEachTenSecondsOfChase) {
    clickFrameAt(1000, 443, 443);
    struct Tick {
        int ms, level;
    };
    const Tick ticks[] = {{10999, 1}, {11000, 2}, {11016, 2}, {20999, 2},
                          {21000, 3}, {30999, 3}, {31000, 4}};
    for (const Tick& tick : ticks) {
        frameAt(tick.ms);
        EXPECT_EQ(chase.hungerLevel, tick.level) << "at " << tick.ms << " ms";
        EXPECT_EQ(chase.elapsedTenths, (tick.ms - 1000) / 100);
    }
    EXPECT_EQ(chase.bestLevel, 4);
}

TEST_F(ChaseTest, APauseThatSkipsBoundariesCatchesUpOneLevelPerFrame) {
    clickFrameAt(0, 443, 443);
    frameAt(5000);
    frameAt(25000);  // back from the quit question 20 s later
    EXPECT_EQ(chase.elapsedTenths, 250);
    EXPECT_EQ(chase.hungerLevel, 2);
    frameAt(25016);
    EXPECT_EQ(chase.hungerLevel, 3);
    frameAt(25033);
    EXPECT_EQ(chase.hungerLevel, 3);
    frameAt(30000);
    EXPECT_EQ(chase.hungerLevel, 4);
}

TEST_F(ChaseTest, AChaseAcrossTheClockWrapKeepsItsTrueTimeAndLevels) {
    const int beforeWrap = 0x7fffffff - 4999;  // 5 s before the 31-bit clock wraps
    clickFrameAt(beforeWrap, 443, 443);
    frameAt(5000);  // 10 s later, after the wrap
    EXPECT_NEAR(chase.elapsedTenths, 100, 1);
    EXPECT_EQ(chase.hungerLevel, 2);
    frameAt(15000);
    EXPECT_NEAR(chase.elapsedTenths, 200, 1);
    EXPECT_EQ(chase.hungerLevel, 3);
}

TEST_F(ChaseTest, HeldButtonSteersAndTheTimerKeepsRunning) {
    clickFrameAt(1000, 100, 100);
    click(400, 100);
    frameAt(3000);
    EXPECT_EQ(chase.targetX, 400);
    EXPECT_EQ(chase.elapsedTenths, 20) << "a new click during a chase keeps its start";
    EXPECT_GT(chase.stepX, 0.0);
}

TEST_F(ChaseTest, FirstPlayingFrameAfterAMenuClickAlreadyPlacesTheBall) {
    resetGame();
    ASSERT_EQ(startGame(), 0);
    fake.anyInputResult = 1;
    click(200, 150);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(chase.chasing, 0) << "the menu frame does not play";
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(chase.chasing, 1);
    EXPECT_EQ(chase.targetX, 200);
    EXPECT_EQ(chase.targetY, 150);
    EXPECT_EQ(countDraws(artwork.images.riceBallImage), 1);
}

TEST_F(ChaseTest, AStepTooSmallToMoveTheCharacterStillEndsTheChase) {
    // Just below a whole pixel, the aim along y is far smaller than the position's precision.
    chase.charX = 100.0;
    chase.charY = std::nextafter(300.0, 0.0);
    clickFrameAt(0, 400, 300);
    int frames = framesUntilCatch(1000);
    EXPECT_NEAR(frames, 300, 2);
    EXPECT_EQ(static_cast<int>(chase.charY), 300);
}

}  // namespace
