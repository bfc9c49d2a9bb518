// The text column: its texts, rows, colour and values, and where it is not drawn.
#include <iterator>
#include <string>
#include <vector>

#include "game/hud.h"
#include "gameHarness.h"

namespace {

// Each label goes through the same converter the column checks use, so a wrong byte shows up here
// as a wrong word and not as a failing column.
TEST(HudTextTest, ShiftJisBytesSayTheIntendedJapanese) {
    EXPECT_EQ(utf8(hudText::elapsedLabel), "経過時間");
    EXPECT_EQ(utf8(hudText::levelLabel), "空腹レベル");
    EXPECT_EQ(utf8(hudText::bestLabel), "ハイスコア");
    EXPECT_EQ(utf8(hudText::quitHint), "やめる？（Escキー）");
}

// The column's rows, written out: each line 20 px below the last, a blank line before the
// best values, and the quit hint on the window's last line.
constexpr int columnX = 480;
constexpr int rows[] = {5, 25, 45, 65, 105, 125, 145, 165, 185, 455};

class HudTest : public GameTest {
protected:
    // The fake records text draws in the order they happen, so draw i is checked against rows[i];
    // the count is asserted first so the indexing stays in range, and SCOPED_TRACE names the line
    // that fails.
    void expectColumn(const std::vector<std::string>& lines) {
        ASSERT_EQ(fake.texts.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_EQ(fake.texts[i].x, columnX);
            EXPECT_EQ(fake.texts[i].y, rows[i]);
            EXPECT_EQ(utf8(fake.texts[i].text), lines[i]);
            EXPECT_EQ(fake.texts[i].colour, 0xffffffu);
        }
    }

    // The ten lines top to bottom: the current time and level under their labels, the best time
    // and level under the high-score heading, then the quit hint.
    static std::vector<std::string> column(const char* elapsed, const char* level,
                                           const char* best, const char* bestLevel) {
        return {"経過時間",   elapsed, "空腹レベル", level,     "ハイスコア",
                "経過時間",   best,    "空腹レベル", bestLevel, "やめる？（Escキー）"};
    }
};

// The game's own layout table must equal rows, so the harness cannot drift from what is drawn.
TEST(HudLayoutTest, LinesStepByTwentyWithABlankBeforeTheBestAndTheHintAtTheBottom) {
    const std::vector<int> tops(std::begin(hudLayout::lineTops), std::end(hudLayout::lineTops));
    EXPECT_EQ(tops, std::vector<int>(std::begin(rows), std::end(rows)));
}

TEST_F(HudTest, BeforeTheFirstChaseEverythingIsZeroAndLevelOne) {
    startPlaying();
    ASSERT_TRUE(runFrame());
    expectColumn(column("0", "Lv 1", "0", "Lv 1"));
}

// The click far from the character starts a chase. The shown time follows the clock in hundreds of
// milliseconds: 21050 ms gives "210", and 21 seconds is expected to read Lv 3.
TEST_F(HudTest, ShowsTheChaseAndTheBestOfTheRun) {
    startPlaying();
    click(443, 443);
    ASSERT_TRUE(runFrame());
    fake.buttons = 0;
    fake.clockMs = 21050;
    ASSERT_TRUE(runFrame());
    ASSERT_TRUE(runFrame());
    expectColumn(column("210", "Lv 3", "210", "Lv 3"));
}

// The near click ends in a catch within ten frames. The time stays at 123 from 12345 ms, and the
// level falls to 1 while the best keeps Lv 2.
TEST_F(HudTest, AfterACatchTheTimeStaysAndTheLevelDropsToOne) {
    startPlaying();
    click(330, 240);
    ASSERT_TRUE(runFrame());
    fake.buttons = 0;
    fake.clockMs = 12345;  // past ten seconds: level 2
    for (int i = 0; i < 10 && chase.chasing == 1; ++i) ASSERT_TRUE(runFrame());
    ASSERT_EQ(chase.chasing, 0);
    expectColumn(column("123", "Lv 1", "123", "Lv 2"));
}

// Setting the state directly reaches the quit question without any key presses.
TEST_F(HudTest, NoTextOnTheMenuOrTheQuitQuestion) {
    ASSERT_TRUE(runFrame());
    EXPECT_TRUE(fake.texts.empty());
    screen.state = QuitConfirm;
    ASSERT_TRUE(runFrame());
    EXPECT_TRUE(fake.texts.empty());
}

}  // namespace
