// Start-up, the loop's ways out, and a game with no pictures at all.
#include "app/pictureFiles.h"
#include "gameHarness.h"

namespace {

// Every picture of app/pictureFiles.txt, in its order, its handle kept in the slot the list names.
TEST(RunGameTest, StartUpTitlesTheWindowLoadsTheListedPicturesInOrderAndMakesWhite) {
    resetGame();
    ASSERT_EQ(startGame(), 0);
    EXPECT_EQ(utf8(fake.title), "ミルフェダ");
    ASSERT_EQ(fake.loadedPaths.size(), pictureCount);
    for (size_t i = 0; i < pictureCount; ++i) {
        EXPECT_EQ(utf8(fake.loadedPaths[i]), pictureFiles[i].utf8Path);
        EXPECT_EQ(artwork.images.*pictureFiles[i].slot, firstFakeHandle + static_cast<int>(i))
            << pictureFiles[i].utf8Path;
    }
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
    // The pictures by load order: every one, and every one but the menu's.
    std::vector<int> every, allButMenu;
    for (size_t i = 0; i < pictureCount; ++i) {
        every.push_back(static_cast<int>(i));
        if (pictureFiles[i].slot != &ImageSet::menuImage) allButMenu.push_back(static_cast<int>(i));
    }
    for (const Case& c : {Case{"all load", true, {}, 0}, Case{"none loads", false, {}, 1},
                          Case{"only the menu loads", true, allButMenu, 0},
                          Case{"each fails on its own", true, every, 1}}) {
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
