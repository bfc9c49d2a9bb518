// Frame records and flip's plan from them: when two frames count as the same, and which
// areas a changed frame pushes, on hand-made records (the game's own frames are in
// tests/framePlanTest.cpp).
#include "platform/frameRecord.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

constexpr int width = 640;
constexpr int height = 480;
// whole spans the 640 by 480 window, so the backdrop's 480 square in each scene covers 230400 of
// its 307200 pixels: three quarters.
constexpr Area whole{0, 0, width, height};
constexpr Colour white = 0xFFFFFF;

Area box(int x, int y, int size) { return Area{x, y, size, size}; }

// The 1 passed to recordPicture is the alpha flag that the "alpha" case clears through useAlpha,
// and the area is the picture's square at its own position.
void picture(FrameRecord& record, int x, int y, GraphicHandle handle, int size) {
    recordPicture(record, x, y, handle, 1, box(x, y, size));
}

// A text's area starts 4 pixels above its y and runs the window's full width and 24 high, so
// planFrame has to clip it: at (480, 25) it becomes {480, 21, 160, 24}.
void text(FrameRecord& record, int x, int y, const char* bytes) {
    recordText(record, x, y, bytes, white, Area{x, y - 4, width, 24});
}

// A frame like the game's: clear, backdrop, a picture at (x, y), a line of text.
void scene(FrameRecord& record, int x, int y, const char* line) {
    // Restarting the record puts the scene's draws at fixed places: clear 0, backdrop 1, picture
    // 2, text 3. The cases below edit draws[2] and draws[3] by those indices.
    startRecord(record);
    recordClear(record, whole);
    picture(record, 0, 0, 1, 480);
    picture(record, x, y, 2, 40);
    text(record, 480, 25, line);
}

// Compares field by field, so the tests can check planned areas against expected ones with
// EXPECT_TRUE.
bool operator==(const Area& a, const Area& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// shown plays the frame the window holds and drawn the new one; plan() compares them as flip
// would.
class FrameRecordTest : public ::testing::Test {
protected:
    FramePlan plan(bool contentsLost = false, bool areasAllowed = true) {
        return planFrame(shown, drawn, contentsLost, areasAllowed, width, height);
    }
    FrameRecord shown{};
    FrameRecord drawn{};
};

// A lost window needs the whole frame again even when nothing changed, while forbidding areas
// alone changes nothing about an unchanged frame.
TEST_F(FrameRecordTest, TheSameDrawsPushNothingUnlessTheWindowLostThem) {
    scene(shown, 100, 100, "12");
    scene(drawn, 100, 100, "12");
    EXPECT_EQ(plan().push, FramePush::nothing);
    EXPECT_EQ(plan(true).push, FramePush::whole);
    EXPECT_EQ(plan(false, false).push, FramePush::nothing);
}

// A frame of a display faster than the game's steps runs none, and records nothing.
TEST_F(FrameRecordTest, AFrameThatDrewNothingPushesNothing) {
    scene(shown, 100, 100, "12");
    startRecord(drawn);
    // An empty record is not compared as a change: even over a lost window there is nothing new to
    // push.
    EXPECT_EQ(plan().push, FramePush::nothing);
    EXPECT_EQ(plan(true).push, FramePush::nothing) << "an empty frame drawn over a lost window";
}

TEST_F(FrameRecordTest, AnyDifferenceInADrawIsAChange) {
    scene(shown, 100, 100, "12");
    struct Case {
        const char* what;
        void (*change)(FrameRecord&);
    };
    const Case cases[] = {
        {"text bytes", [](FrameRecord& r) { scene(r, 100, 100, "13"); }},
        {"text longer", [](FrameRecord& r) { scene(r, 100, 100, "123"); }},
        {"text colour", [](FrameRecord& r) { scene(r, 100, 100, "12"); r.draws[3].colour = 0xFF0000; }},
        {"position", [](FrameRecord& r) { scene(r, 101, 100, "12"); }},
        {"handle", [](FrameRecord& r) { scene(r, 100, 100, "12"); r.draws[2].handle = 3; }},
        {"alpha", [](FrameRecord& r) { scene(r, 100, 100, "12"); r.draws[2].useAlpha = 0; }},
        {"drawn twice", [](FrameRecord& r) { scene(r, 100, 100, "12"); picture(r, 100, 100, 2, 40); }},
        {"one draw more", [](FrameRecord& r) { scene(r, 100, 100, "12"); picture(r, 200, 200, 3, 24); }},
        {"one draw fewer", [](FrameRecord& r) { scene(r, 100, 100, "12"); --r.drawCount; --r.textCount; }},
    };
    // Each change starts from scene, which restarts drawn, so the cases do not pile up on one
    // another.
    for (const Case& c : cases) {
        c.change(drawn);
        EXPECT_FALSE(sameFrame(shown, drawn)) << c.what;
        EXPECT_NE(plan().push, FramePush::nothing) << c.what;
    }
}

// Both records get the same draws, yet once overflowed they can hold no full account of the frame,
// so they never match and the whole window goes.
TEST_F(FrameRecordTest, ARecordThatOverflowedIsNeverTheSame) {
    for (FrameRecord* record : {&shown, &drawn}) {
        startRecord(*record);
        // i runs to maxDraws inclusive, giving one draw more than the record holds. Each draw has
        // its own x, so no repeat can share an entry.
        for (int i = 0; i <= maxDraws; ++i) recordPicture(*record, i, 0, 1 + i % 2, 1, box(i, 0, 4));
        EXPECT_TRUE(record->overflowed);
    }
    EXPECT_FALSE(sameFrame(shown, drawn));
    EXPECT_EQ(plan().push, FramePush::whole);
}

TEST_F(FrameRecordTest, RepeatsOfOneDrawShareAnEntryAndTooLongATextOverflows) {
    startRecord(drawn);
    // A hundred identical calls fold into one entry counting 100 times, so a draw repeated in a
    // loop does not fill the record.
    for (int i = 0; i < 100; ++i) picture(drawn, 5, 5, 1, 24);
    EXPECT_EQ(drawn.drawCount, 1);
    EXPECT_EQ(drawn.draws[0].times, 100);
    EXPECT_FALSE(drawn.overflowed);
    // textBytes characters plus the terminator: recordText refuses the text and marks the record
    // overflowed.
    char tooLong[textBytes + 1];
    std::fill(tooLong, tooLong + textBytes, 'x');
    tooLong[textBytes] = '\0';
    EXPECT_FALSE(recordText(drawn, 0, 0, tooLong, white, whole));
    EXPECT_TRUE(drawn.overflowed);
}

TEST_F(FrameRecordTest, AMovedPicturePushesItsOldAndNewPlaceAsOneArea) {
    scene(shown, 100, 100, "12");
    scene(drawn, 102, 101, "12");
    const FramePlan got = plan();
    ASSERT_EQ(got.push, FramePush::areas);
    ASSERT_EQ(got.areaCount, 1);
    // The old square (100,100,40) and the new (102,101,40) merge into their union: x from 100 to
    // 142, y from 100 to 141.
    EXPECT_TRUE(got.areas[0] == (Area{100, 100, 42, 41}));
}

TEST_F(FrameRecordTest, FarApartChangesStaySeparateAndAreClippedToTheWindow) {
    scene(shown, 10, 10, "12");
    scene(drawn, 400, 300, "13");
    const FramePlan got = plan();
    ASSERT_EQ(got.push, FramePush::areas);
    // The picture's old and new squares lie too far apart to merge, and the changed text adds a
    // third area.
    ASSERT_EQ(got.areaCount, 3);
    EXPECT_TRUE(got.areas[0] == box(10, 10, 40));
    EXPECT_TRUE(got.areas[1] == box(400, 300, 40));
    EXPECT_TRUE(got.areas[2] == (Area{480, 21, 160, 24})) << "the text, to the window's edge";
}

// Draws that come or go: everything between the frames' common start and common end counts
// as changed, since what follows them may lie over other places.
TEST_F(FrameRecordTest, ADrawThatGoesPushesWhatItCoveredAndWhatChangedAfterIt) {
    scene(shown, 100, 100, "12");
    picture(shown, 300, 300, 3, 24);  // the rice ball, eaten in the next frame
    text(shown, 480, 45, "Lv 2");
    scene(drawn, 100, 100, "12");
    text(drawn, 480, 45, "Lv 1");
    const FramePlan got = plan();
    ASSERT_EQ(got.push, FramePush::areas);
    // The eaten picture's square and the changed level line at y 45 (area top 41) are pushed. The
    // scene's unchanged draws ahead of them are not.
    ASSERT_EQ(got.areaCount, 2);
    EXPECT_TRUE(got.areas[0] == box(300, 300, 24));
    EXPECT_TRUE(got.areas[1] == (Area{480, 41, 160, 24}));
}

TEST_F(FrameRecordTest, ManyOrLargeChangesPushTheWholeWindow) {
    startRecord(shown);
    startRecord(drawn);
    recordClear(shown, whole);
    recordClear(drawn, whole);
    // The loop runs to maxAreas inclusive, giving maxAreas + 1 pictures that each move from y 0 to
    // y 200. They sit 60 apart, so none merge and the count passes the limit.
    for (int i = 0; i <= maxAreas; ++i) {
        picture(shown, i * 60, 0, 1, 10);
        picture(drawn, i * 60, 200, 1, 10);
    }
    EXPECT_EQ(plan().push, FramePush::whole) << "more areas than are pushed one by one";

    scene(shown, 100, 100, "12");
    scene(drawn, 100, 100, "12");
    // Changing the backdrop changes three quarters of the window, so the plan pushes the whole
    // window even where areas are allowed.
    drawn.draws[1].handle = 5;  // another backdrop
    EXPECT_EQ(plan().push, FramePush::whole) << "most of the window";
    EXPECT_EQ(plan(false, false).push, FramePush::whole) << "without areas";
}

}  // namespace
