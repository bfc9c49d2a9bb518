// Start-up, the loop's ways out, and a game with no pictures at all.
#include "gameHarness.h"

namespace {

TEST(RunGameTest, StartUpTitlesTheWindowLoadsSixPicturesInOrderAndMakesWhite) {
    resetGame();
    ASSERT_EQ(startGame(), 0);
    EXPECT_EQ(utf8(fake.title), "ミルフェダ");
    const std::vector<std::string> expected = {
        "Image/ポムリナ改.png", "Image/おにぎり.png",     "Image/背景470.png",
        "Image/背景フル.png",   "Image/メニュー画面.png", "Image/終了画面.png"};
    ASSERT_EQ(fake.loadedPaths.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(utf8(fake.loadedPaths[i]), expected[i]);
    EXPECT_EQ(artwork.images.characterImage, firstFakeHandle);
    EXPECT_EQ(artwork.images.quitImage, firstFakeHandle + 5);
    EXPECT_EQ(artwork.textColour, 0xffffffu);
}

TEST(RunGameTest, FailedInitialisationReturnsMinusOneAndDoesNothingElse) {
    resetGame();
    fake.initResult = -1;
    EXPECT_EQ(runGame(), -1);
    EXPECT_TRUE(fake.loadedPaths.empty());
    EXPECT_EQ(fake.messageCalls, 0);
    EXPECT_EQ(fake.ends, 0);
}

TEST(RunGameTest, ClosedWindowEndsTheLoopAndShutsDown) {
    resetGame();
    fake.closeAfterFrames = 3;
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(fake.flips, 3);
    EXPECT_EQ(fake.clears, 3) << "the closing frame draws nothing";
    EXPECT_EQ(fake.ends, 1);
}

TEST(RunGameTest, ExitStateEndsTheLoopWithoutPresenting) {
    resetGame();
    screen.state = Exit;
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(fake.flips, 0);
    EXPECT_EQ(fake.ends, 1);
}

TEST(RunGameTest, WithEveryPictureMissingTheGameStillPlays) {
    resetGame();
    fake.picturesLoad = false;
    ASSERT_EQ(startGame(), 0);
    EXPECT_EQ(artwork.images.menuImage, platform::noPicture);
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    fake.anyInputResult = 0;
    fake.buttons = platform::mouseLeft;
    fake.pointerX = 330;
    fake.pointerY = 240;
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(chase.chasing, 1);
    EXPECT_EQ(fake.texts.size(), 10u) << "the text column is drawn even without pictures";
}

// The player is told once when not one picture loaded, and never while any did.
TEST(RunGameTest, ThePlayerIsToldOnlyWhenNoPictureLoads) {
    struct Case {
        const char* name;
        bool load;
        std::vector<int> failing;
        int told;
    };
    for (const Case& c : {Case{"all load", true, {}, 0}, Case{"none loads", false, {}, 1},
                          Case{"only the menu loads", true, {0, 1, 2, 3, 5}, 0},
                          Case{"each fails on its own", true, {0, 1, 2, 3, 4, 5}, 1}}) {
        resetGame();
        fake.picturesLoad = c.load;
        fake.picturesFailing = c.failing;
        ASSERT_EQ(startGame(), 0);
        EXPECT_EQ(fake.picturesMissingTold, c.told) << c.name;
        ASSERT_TRUE(runFrame()) << c.name;
        EXPECT_EQ(fake.picturesMissingTold, c.told) << c.name << ": told again after a frame";
    }
}

}  // namespace
