// Screen states and the key-press counter, frame by frame.
#include "gameHarness.h"

namespace {

using ScreenTest = GameTest;

TEST_F(ScreenTest, MenuFrameDrawsBackdropFieldThenOpaqueMenuAndWaits) {
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, Menu);
    // The backdrop goes at the origin and the field and menu at (5, 5); the fourth value is 0 only
    // for the menu, the one the test's name calls opaque.
    const std::vector<PictureDraw> expected = {
        {0, 0, artwork.images.backdropImage, 1}, {5, 5, artwork.images.fieldImage, 1}, {5, 5, artwork.images.menuImage, 0}};
    EXPECT_EQ(fake.pictures, expected);
    EXPECT_TRUE(fake.texts.empty());
    EXPECT_EQ(fake.anyInputSources, 7);
    EXPECT_EQ(fake.flips, 1);
}

TEST_F(ScreenTest, AnyInputOnMenuStartsPlayFromTheNextFrame) {
    fake.anyInputResult = 1;
    // The state turns to Playing within this frame, yet this frame still draws the menu; the
    // character appears only from the next frame.
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, Playing);
    EXPECT_EQ(countDraws(artwork.images.menuImage), 1) << "the frame that leaves the menu still shows it";
    fake.anyInputResult = 0;
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(countDraws(artwork.images.menuImage), 0);
    EXPECT_EQ(countDraws(artwork.images.characterImage), 1);
}

TEST_F(ScreenTest, EscOnMenuShowsMenuOnceThenQuitQuestion) {
    fake.anyInputResult = 1;  // Esc is itself input
    // With Esc down as well as input, the menu goes to the quit question rather than to play.
    setEscape(true);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm);
    EXPECT_EQ(countDraws(artwork.images.menuImage), 1);
    // Esc and input are both still set here, so this frame would answer the question if a held key
    // counted.
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(countDraws(artwork.images.quitImage), 1);
    EXPECT_EQ(fake.pictures.back(), (PictureDraw{5, 5, artwork.images.quitImage, 0}));
    EXPECT_EQ(screen.state, QuitConfirm) << "a held Esc must not also answer the question";
}

TEST_F(ScreenTest, HeldEscNeverActsTwice) {
    startPlaying();
    setEscape(true);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm);
    fake.anyInputResult = 1;  // the held Esc still counts as input
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm) << "held Esc neither exits nor returns to play";

    // One frame with Esc up lets the next press count as new, and only that fresh press on the
    // question exits.
    setEscape(false);
    fake.anyInputResult = 0;
    ASSERT_TRUE(runFrame());
    setEscape(true);
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, Exit);
}

TEST_F(ScreenTest, OtherInputOnQuitQuestionReturnsToPlayWithChaseIntact) {
    startPlaying();
    click(400, 300);
    ASSERT_TRUE(runFrame());
    fake.buttons = 0;
    const ChaseState before = chase;
    setEscape(true);
    ASSERT_TRUE(runFrame());
    setEscape(false);
    ASSERT_EQ(screen.state, QuitConfirm);
    const double charXAfterEscFrame = chase.charX;
    // With no input the question stays and the character does not move, and the target set before
    // Esc is unchanged.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm) << "no input, no answer";
    EXPECT_EQ(chase.charX, charXAfterEscFrame) << "the chase stands still behind the question";
    EXPECT_EQ(chase.targetX, before.targetX);

    // Input other than Esc answers the question by going back to the chase, still running.
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, Playing);
    EXPECT_EQ(chase.chasing, 1);
}

TEST_F(ScreenTest, ExitFrameIsPresentedAndTheNextIsDroppedUnpresented) {
    screen.state = QuitConfirm;
    setEscape(true);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, Exit);
    EXPECT_EQ(fake.flips, 1);
    EXPECT_EQ(countDraws(artwork.images.quitImage), 1);

    // The frame after Exit draws backdrop and field but returns false without flipping;
    // fake.pictures then holds only those two draws.
    EXPECT_FALSE(runFrame());
    EXPECT_EQ(fake.flips, 1);
    const std::vector<PictureDraw> expected = {{0, 0, artwork.images.backdropImage, 1},
                                               {5, 5, artwork.images.fieldImage, 1}};
    EXPECT_EQ(fake.pictures, expected);
}

TEST_F(ScreenTest, AnyStateOutsideTheThreeScreensEndsTheLoop) {
    // Values past the three screens and negative ones alike make runScreenStep return false.
    for (int state : {3, 4, -1, 1000}) {
        screen.state = static_cast<ScreenState>(state);
        EXPECT_FALSE(runScreenStep()) << state;
    }
}

TEST(KeyPressCountsTest, CountsConsecutiveDownFramesAndResetsOnRelease) {
    resetGame();
    KeyPressCounts counts{};
    const int escape = platform::keyEscape;
    const int space = spaceKey;
    const int lastKey = 255;
    fake.keys[escape] = 1;
    fake.keys[lastKey] = 1;
    // Escape and key 255, the last index, are down for both updates and count 2; space joins on
    // the second and counts 1; key 0 stays 0.
    updateKeyPressCounts(counts);
    fake.keys[space] = 1;
    updateKeyPressCounts(counts);
    EXPECT_EQ(counts[escape], 2);
    EXPECT_EQ(counts[space], 1);
    EXPECT_EQ(counts[lastKey], 2);
    EXPECT_EQ(counts[0], 0);

    fake.keys[escape] = 0;
    // Releasing escape resets its count to 0, while space, still down, goes on to 2.
    updateKeyPressCounts(counts);
    EXPECT_EQ(counts[escape], 0);
    EXPECT_EQ(counts[space], 2);
}

}  // namespace
