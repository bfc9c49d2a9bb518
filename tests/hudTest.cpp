// The text column: its texts, rows, colour and values, and where it is not drawn.
#include <string>

#include "game/hud.h"
#include "gameHarness.h"

namespace {

TEST(HudTextTest, ShiftJisBytesSayTheIntendedJapanese) {
    EXPECT_EQ(utf8(hudText::elapsedLabel), "経過時間");
    EXPECT_EQ(utf8(hudText::levelLabel), "空腹レベル");
    EXPECT_EQ(utf8(hudText::bestLabel), "ハイスコア");
    EXPECT_EQ(utf8(hudText::quitHint), "やめる？（Escキー）");
}

struct Line {
    int y;
    std::string text;
};

class HudTest : public GameTest {
protected:
    void expectColumn(const std::vector<Line>& lines) {
        ASSERT_EQ(fake.texts.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_EQ(fake.texts[i].x, 480);
            EXPECT_EQ(fake.texts[i].y, lines[i].y);
            EXPECT_EQ(utf8(fake.texts[i].text), lines[i].text);
            EXPECT_EQ(fake.texts[i].colour, 0xffffffu);
        }
    }

    static std::vector<Line> column(const char* elapsed, const char* level, const char* best,
                                    const char* bestLevel) {
        return {{5, "経過時間"},   {25, elapsed},  {45, "空腹レベル"}, {65, level},
                {105, "ハイスコア"}, {125, "経過時間"}, {145, best},        {165, "空腹レベル"},
                {185, bestLevel},  {455, "やめる？（Escキー）"}};
    }
};

TEST_F(HudTest, BeforeTheFirstChaseEverythingIsZeroAndLevelOne) {
    startPlaying();
    ASSERT_TRUE(runFrame());
    expectColumn(column("0", "Lv 1", "0", "Lv 1"));
}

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

TEST_F(HudTest, NoTextOnTheMenuOrTheQuitQuestion) {
    ASSERT_TRUE(runFrame());
    EXPECT_TRUE(fake.texts.empty());
    screenState = QuitConfirm;
    ASSERT_TRUE(runFrame());
    EXPECT_TRUE(fake.texts.empty());
}

}  // namespace
