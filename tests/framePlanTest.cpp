// The frame planner (frameRecord.h's planFrame) over the real game's frames, through the fake:
// which frames are presented, and what of them is pushed. A frame that would look like the one
// shown is neither drawn nor presented, yet is still a game step; a changed frame pushes only
// what changed, or the whole window when it must.
#include "game/hud.h"
#include "gameHarness.h"

namespace {

using platform::Area;
using platform::FramePush;

// What the column's line at top covers, as far as the window shows it.
Area lineArea(int top) {
    const Area line = platform::textLineArea(hudLayout::columnX, top, fakeLineHeight);
    return Area{line.x, line.y, 640 - line.x, line.height};
}

bool inside(const Area& inner, const Area& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlaps(const Area& a, const Area& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The last flip pushed areas, not the whole window, and every pixel of want lies in one of them
// (the pieces may split it).
::testing::AssertionResult pushed(const Area& want) {
    const platform::FramePlan& plan = fake.lastPlan;
    if (plan.push == FramePush::whole) return ::testing::AssertionFailure() << "the whole window was pushed";
    if (plan.push == FramePush::nothing) return ::testing::AssertionFailure() << "nothing was pushed";
    for (int y = want.y; y < want.y + want.height; ++y) {
        for (int x = want.x; x < want.x + want.width; ++x) {
            bool covered = false;
            for (int i = 0; i < plan.areaCount && !covered; ++i) covered = inside(Area{x, y, 1, 1}, plan.areas[i]);
            if (!covered)
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") was not pushed";
        }
    }
    return ::testing::AssertionSuccess();
}

// No area the last flip pushed touches want.
::testing::AssertionResult leftAlone(const Area& want) {
    const platform::FramePlan& plan = fake.lastPlan;
    if (plan.push == FramePush::whole) return ::testing::AssertionFailure() << "the whole window was pushed";
    for (int i = 0; i < plan.areaCount; ++i) {
        const Area& a = plan.areas[i];
        if (overlaps(a, want))
            return ::testing::AssertionFailure()
                   << "area " << a.x << "," << a.y << " " << a.width << "x" << a.height << " was pushed";
    }
    return ::testing::AssertionSuccess();
}

Area characterArea() {
    return Area{static_cast<int>(chase.charX), static_cast<int>(chase.charY), 40, 40};
}
Area riceBallArea() { return Area{chase.targetX, chase.targetY, 24, 24}; }

class FramePlanTest : public GameTest {
protected:
    // One frame at the clock's time ms; true when it was presented.
    bool frameAt(int ms) {
        fake.clockMs = ms;
        const int before = fake.presents;
        EXPECT_TRUE(runFrame());
        return fake.presents > before;
    }
};

TEST_F(FramePlanTest, TheMenuIsPresentedOnceAndThenOnlyAfterAnExposeYetEveryFrameIsAStep) {
    EXPECT_TRUE(frameAt(0)) << "the first frame";
    EXPECT_EQ(fake.lastPlan.push, FramePush::whole);
    // Esc held on the menu (which this fake does not count as any input): the counter goes
    // on through frames that present nothing.
    setEscape(true);
    for (int frame = 1; frame <= 120; ++frame) {
        EXPECT_FALSE(frameAt(frame * 16)) << "frame " << frame;
        EXPECT_EQ(screen.keyPressCounts[platform::keyEscape], frame);
    }
    EXPECT_EQ(fake.flips, 121);
    EXPECT_EQ(fake.messageCalls, 121);
    EXPECT_EQ(fake.presents, 1);

    fake.contentsLost = true;
    EXPECT_TRUE(frameAt(2000)) << "after an expose";
    EXPECT_EQ(fake.lastPlan.push, FramePush::whole) << "after an expose the window is drawn whole";
    EXPECT_FALSE(frameAt(2016)) << "the frame after";
}

TEST_F(FramePlanTest, EachScreenChangeIsPresentedAndEachScreenThenStandsStill) {
    // A screen's first frame still draws the screen it leaves, so each change shows a frame
    // later: the first frame of the screen it enters.
    EXPECT_TRUE(frameAt(0));
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_EQ(fake.presents, 1) << "the frame that leaves the menu still shows it";
    EXPECT_TRUE(frameAt(100)) << "the field";
    EXPECT_EQ(fake.lastPlan.push, FramePush::whole) << "menu to field changes most of the window";
    EXPECT_FALSE(frameAt(116)) << "playing with no chase";

    setEscape(true);
    EXPECT_FALSE(frameAt(200)) << "the frame Esc opens the question in still shows play";
    EXPECT_EQ(screen.state, QuitConfirm);
    EXPECT_TRUE(frameAt(216)) << "the quit picture";
    setEscape(false);
    EXPECT_FALSE(frameAt(232)) << "the quit picture again";

    fake.anyInputResult = 1;
    EXPECT_FALSE(frameAt(248)) << "the frame that answers still shows the question";
    EXPECT_EQ(screen.state, Playing);
    fake.anyInputResult = 0;
    EXPECT_TRUE(frameAt(264)) << "the field again in place of the quit picture";
    EXPECT_FALSE(frameAt(280));
}

TEST_F(FramePlanTest, PlayWithNoChaseSkipsFramesWhileTheStartFollowsTheClock) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_TRUE(frameAt(100));
    for (int ms = 116; ms < 25000; ms += 16) ASSERT_FALSE(frameAt(ms)) << ms;
    // The chase begins at the click, not at the start of play: the skipped frames kept its start.
    EXPECT_EQ(chase.startTenths, 24996 / 100);
    click(100, 100);
    EXPECT_TRUE(frameAt(25012));
    fake.buttons = 0;
    EXPECT_EQ(chase.chasing, 1);
    EXPECT_EQ(chase.elapsedTenths, 0);
    EXPECT_EQ(chase.hungerLevel, 1);
}

// The character is drawn where it stood before the frame's steps, and the rice ball over it.
TEST_F(FramePlanTest, AChasePushesTheCharactersOldAndNewPlaceAndTheRiceBallOnly) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_TRUE(frameAt(16));
    click(100, 300);
    EXPECT_TRUE(frameAt(32));
    fake.buttons = 0;
    EXPECT_EQ(fake.lastPlan.push, FramePush::areas);
    EXPECT_TRUE(pushed(riceBallArea())) << "the rice ball, new";

    // Steps within one tenth of a second: no number changes, so the column is left alone.
    Area shown = characterArea();
    for (int ms = 48; ms < 100; ms += 16) {
        const Area drawn = characterArea();
        EXPECT_TRUE(frameAt(ms));
        EXPECT_EQ(fake.lastPlan.push, FramePush::areas);
        EXPECT_TRUE(pushed(shown)) << "the character's old place at " << ms;
        EXPECT_TRUE(pushed(drawn)) << "the character's new place at " << ms;
        EXPECT_TRUE(leftAlone(Area{hudLayout::columnX, 0, 160, 480})) << ms;
        EXPECT_TRUE(leftAlone(Area{400, 20, 60, 60})) << "a corner of the field nothing crosses";
        shown = drawn;
    }
}

TEST_F(FramePlanTest, ANumberChangingPushesItsLineAndNotTheOthers) {
    using namespace hudLayout;
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    click(100, 300);
    EXPECT_TRUE(frameAt(0));
    fake.buttons = 0;
    EXPECT_TRUE(frameAt(16));
    EXPECT_TRUE(frameAt(120)) << "the elapsed time reads 1";
    ASSERT_EQ(chase.elapsedTenths, 1);
    EXPECT_TRUE(pushed(lineArea(elapsedY)));
    EXPECT_TRUE(pushed(lineArea(bestElapsedY))) << "the best time follows it";
    // Neighbouring lines' margins overlap; their glyphs' rows are left alone.
    for (int top : {elapsedLabelY, levelLabelY, levelY, bestLabelY, bestLevelY, quitHintY})
        EXPECT_TRUE(leftAlone(Area{columnX, top, 640 - columnX, 16})) << "the line at " << top;

    // At ten seconds the level rises: its lines, and the rice ball drawn twice a frame.
    EXPECT_TRUE(frameAt(10000));
    ASSERT_EQ(chase.hungerLevel, 2);
    EXPECT_TRUE(pushed(lineArea(levelY)));
    EXPECT_TRUE(pushed(lineArea(bestLevelY)));
    EXPECT_TRUE(frameAt(10016));
    EXPECT_TRUE(pushed(riceBallArea())) << "drawn twice now";
}

TEST_F(FramePlanTest, TheCatchPushesTheRiceBallsPlaceAsItGoesAndThenStandsStill) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_TRUE(frameAt(0));
    click(330, 240);
    EXPECT_TRUE(frameAt(0));
    fake.buttons = 0;
    const Area riceBall = riceBallArea();
    int frames = 0;
    while (chase.chasing == 1 && frames++ < 100) EXPECT_TRUE(frameAt(16));
    ASSERT_EQ(chase.chasing, 0) << "no catch";
    // The frame of the catch still draws the rice ball; the next one draws it no more.
    EXPECT_TRUE(frameAt(16));
    EXPECT_TRUE(pushed(riceBall)) << "the rice ball eaten";
    EXPECT_FALSE(frameAt(16)) << "the caught frame again";
}

TEST_F(FramePlanTest, WithoutAreasAChangedFrameIsPushedWhole) {
    fake.areasAllowed = false;
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_TRUE(frameAt(0));
    click(100, 300);
    EXPECT_TRUE(frameAt(0));
    EXPECT_EQ(fake.lastPlan.push, FramePush::whole);
    EXPECT_TRUE(frameAt(16));
    EXPECT_EQ(fake.lastPlan.push, FramePush::whole);
    fake.buttons = 0;
}

// A skipped frame is a game step like any other: the quit question held open with Esc down,
// every frame presenting nothing, counts the key; the chase's time stands still meanwhile.
TEST_F(FramePlanTest, FramesSkippedOnTheQuitQuestionKeepCountingAndTheChaseTimeWaits) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    click(20, 20);
    EXPECT_TRUE(frameAt(1000));
    fake.buttons = 0;
    setEscape(true);
    EXPECT_TRUE(frameAt(1016)) << "a step of the chase";
    ASSERT_EQ(screen.state, QuitConfirm);
    EXPECT_TRUE(frameAt(1032)) << "the question";
    int skipped = 0;
    for (int ms = 1048; ms < 13000; ms += 16) skipped += !frameAt(ms);
    EXPECT_EQ(skipped, (13000 - 1048 + 15) / 16) << "every frame of the question after the first";
    EXPECT_EQ(screen.keyPressCounts[platform::keyEscape], 2 + skipped);
    setEscape(false);
    fake.anyInputResult = 1;
    EXPECT_FALSE(frameAt(13000));
    fake.anyInputResult = 0;
    ASSERT_EQ(screen.state, Playing);
    EXPECT_TRUE(frameAt(13016));
    EXPECT_EQ(chase.elapsedTenths, 0) << "the chase's time ran on while the question stood";
    EXPECT_EQ(chase.hungerLevel, 1);
}

}  // namespace
