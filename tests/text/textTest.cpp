// Text drawn through a software renderer into a plain surface and read back as pixels.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/hud.h"
#include "platform/internal.h"
#include "platform/target.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

constexpr int canvasWidth = 640;
constexpr int canvasHeight = 480;
constexpr int columnX = 480;
// Rows are 20 px apart; a line owns the band from its y down to the next row.
constexpr int bandHeight = 20;
constexpr platform::Colour white = 0xFFFFFF;

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Uint32> rgb;
};

// Counts differing pixels and names the first, so a failure says where the text went wrong.
std::string differences(const Pixels& actual, const Pixels& expected) {
    if (actual.width != expected.width || actual.height != expected.height) return "sizes differ";
    int count = 0;
    std::string first;
    for (int i = 0; i < actual.width * actual.height; ++i) {
        if (actual.rgb[i] == expected.rgb[i]) continue;
        if (count++ == 0) {
            char note[96];
            std::snprintf(note, sizeof note, " first at (%d, %d): %06X, expected %06X",
                          i % actual.width, i / actual.width, actual.rgb[i], expected.rgb[i]);
            first = note;
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
}

// Inclusive pixel bounds.
struct Box {
    int left, top, right, bottom;
};

class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, canvasWidth, canvasHeight, 32,
                                                SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        clear();
    }
    void TearDown() override {
        platform::textClose();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    // drawText records its text for flip to paint; with no window to flip, the fixture paints
    // what was drawn before it clears or reads the canvas.
    void clear() {
        platform::paintRecordedDraws();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    Uint32 pixel(int x, int y) const {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(target->pixels) + y * target->pitch);
        return row[x] & 0xFFFFFF;
    }
    Pixels crop(int x, int y, int width, int height) {
        platform::paintRecordedDraws();
        SDL_RenderFlush(renderer);
        Pixels out{width, height, {}};
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column)
                out.rgb.push_back(pixel(column, row));
        }
        return out;
    }
    // The smallest box holding every lit pixel; right < 0 when nothing is lit.
    Box ink() {
        platform::paintRecordedDraws();
        SDL_RenderFlush(renderer);
        Box box{INT_MAX, INT_MAX, -1, -1};
        for (int y = 0; y < canvasHeight; ++y) {
            for (int x = 0; x < canvasWidth; ++x) {
                if (pixel(x, y) == 0) continue;
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                          std::max(box.bottom, y)};
            }
        }
        return box;
    }
    bool blank() { return ink().right < 0; }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Text opened as the game opens it, with the face's own whole-string rendering as the reference.
class TextTest : public Canvas {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0);
        char path[4096];
        int index = 0;
        ASSERT_TRUE(platform::findJapaneseFace("IPAGothic", path, sizeof path, &index));
        referenceFont = TTF_OpenFontIndex(path, 16, index);
        ASSERT_NE(referenceFont, nullptr);
        TTF_SetFontHinting(referenceFont, TTF_HINTING_MONO);
    }
    static void TearDownTestSuite() {
        TTF_CloseFont(referenceFont);
        TTF_Quit();
    }
    void SetUp() override {
        Canvas::SetUp();
        ASSERT_TRUE(platform::textOpen(renderer));
    }

    // What SDL_ttf makes of the whole string in one go, in white tinted by the colour, on black,
    // in a band of the given size. An empty second line leaves room below the first, where
    // one-bit hinting puts a faint last row that a string's own surface would cut off.
    static Pixels reference(const char* utf8, platform::Colour colour, int width,
                            int height = bandHeight) {
        SDL_Surface* band =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(band, nullptr, 0);
        const std::string twoLines = std::string(utf8) + "\n ";
        if (SDL_Surface* line = TTF_RenderUTF8_Blended_Wrapped(referenceFont, twoLines.c_str(),
                                                               SDL_Color{255, 255, 255, 255}, 0)) {
            SDL_SetSurfaceColorMod(line, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour));
            SDL_BlitSurface(line, nullptr, band, nullptr);
            SDL_FreeSurface(line);
        }
        Pixels out{width, height, {}};
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(band->pixels) + y * band->pitch);
            for (int x = 0; x < width; ++x) out.rgb.push_back(row[x] & 0xFFFFFF);
        }
        SDL_FreeSurface(band);
        return out;
    }

    static TTF_Font* referenceFont;
};
TTF_Font* TextTest::referenceFont = nullptr;

struct ColumnLine {
    int y;
    const char* sjis;
    const char* utf8;
};

// The column as the game draws it, with a chase at 12.3 s and level 3 and a best of 45.6 s at 7.
const ColumnLine column[] = {
    {5, hudText::elapsedLabel, "経過時間"},
    {25, "123", "123"},
    {45, hudText::levelLabel, "空腹レベル"},
    {65, "Lv 3", "Lv 3"},
    {105, hudText::bestLabel, "ハイスコア"},
    {125, hudText::elapsedLabel, "経過時間"},
    {145, "456", "456"},
    {165, hudText::levelLabel, "空腹レベル"},
    {185, "Lv 7", "Lv 7"},
    {455, hudText::quitHint, "やめる？（Escキー）"},
};

void drawColumn() {
    for (const ColumnLine& line : column)
        EXPECT_EQ(platform::drawText(columnX, line.y, line.sjis, white), 0);
}

TEST_F(TextTest, ColumnLinesMatchTheFacesOwnRenderingAndNothingElseIsLit) {
    drawColumn();
    for (const ColumnLine& line : column) {
        SCOPED_TRACE(line.utf8);
        const int width = canvasWidth - columnX;
        const int height = std::min(bandHeight, canvasHeight - line.y);
        EXPECT_EQ(differences(crop(columnX, line.y, width, height),
                              reference(line.utf8, white, width, height)),
                  "");
    }
    const Box lit = ink();
    EXPECT_GE(lit.left, columnX);
    EXPECT_GE(lit.top, column[0].y);
}

// Width in pixels of the text's last character: two-byte characters are full width.
int lastCharacterWidth(const char* sjis) {
    int width = 0;
    for (const auto* at = reinterpret_cast<const unsigned char*>(sjis); *at; ++at) {
        const bool lead = (*at >= 0x81 && *at <= 0x9F) || (*at >= 0xE0 && *at <= 0xFC);
        width = lead ? 16 : 8;
        if (lead) ++at;
    }
    return width;
}

// The face is the 16 px Japanese kind: half-width characters 8 px, full-width 16, so a
// Shift-JIS text's box is 8 px per byte wide and 16 px tall (and a row for the lowest
// strokes, as in "腹"), its top-left at (x, y); the last character inks the last cell.
TEST_F(TextTest, TextFillsItsSixteenPixelBoxFromTheTopLeft) {
    for (const ColumnLine& line : column) {
        SCOPED_TRACE(line.utf8);
        clear();
        ASSERT_EQ(platform::drawText(columnX, line.y, line.sjis, white), 0);
        const int boxRight = columnX + 8 * static_cast<int>(std::strlen(line.sjis)) - 1;
        const Box lit = ink();
        EXPECT_GE(lit.left, columnX);
        EXPECT_LE(lit.left, columnX + 3);
        EXPECT_LE(lit.right, boxRight);
        EXPECT_GT(lit.right, boxRight - lastCharacterWidth(line.sjis));
        EXPECT_GE(lit.top, line.y);
        EXPECT_LE(lit.top, line.y + 4);
        EXPECT_LE(lit.bottom, line.y + 16);
        EXPECT_GE(lit.bottom, line.y + 12);
    }
}

TEST_F(TextTest, SameTextDrawnAgainGivesTheSamePixels) {
    drawColumn();
    const Pixels first = crop(0, 0, canvasWidth, canvasHeight);
    // Other text in between must not disturb the column's cached lines.
    clear();
    platform::drawText(10, 10, "Other", white);
    clear();
    drawColumn();
    EXPECT_EQ(differences(crop(0, 0, canvasWidth, canvasHeight), first), "");
}

TEST_F(TextTest, ColourIsTheOnePassedAndMayChangeOnTheSameLine) {
    for (platform::Colour colour :
         {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFF8000u, 0x808080u, 0xFFFFFFu}) {
        SCOPED_TRACE(colour);
        clear();
        ASSERT_EQ(platform::drawText(columnX, 5, hudText::elapsedLabel, colour), 0);
        const int width = canvasWidth - columnX;
        const Pixels drawn = crop(columnX, 5, width, bandHeight);
        EXPECT_EQ(differences(drawn, reference("経過時間", colour, width)), "");
        // Fully covered pixels show the colour itself.
        EXPECT_NE(std::find(drawn.rgb.begin(), drawn.rgb.end(), colour), drawn.rgb.end());
    }
}

// Each value follows the last at the same place, so the line must be redrawn every time,
// and a shorter number must leave nothing of a longer one behind.
TEST_F(TextTest, FormattedValuesShowTheirNewTextAtTheSamePlace) {
    struct Case {
        const char* format;
        int value;
        const char* utf8;
    };
    const Case cases[] = {
        {"%d", 0, "0"},
        {"%d", 7, "7"},
        {"%d", 123, "123"},
        {"%d", 99999, "99999"},
        {"%d", 8, "8"},
        {"%d", -12, "-12"},
        {"%d", INT_MIN, "-2147483648"},
        {"Lv %d", 1, "Lv 1"},
        {"Lv %d", 1000, "Lv 1000"},
        {"Lv %d", -1, "Lv -1"},
        {"\x8c\x6f\x89\xdf%d", 5, "経過5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        clear();
        ASSERT_EQ(platform::drawFormattedText(columnX, 25, white, c.format, c.value), 0);
        const int width = canvasWidth - columnX;
        EXPECT_EQ(
            differences(crop(columnX, 25, width, bandHeight), reference(c.utf8, white, width)), "");
    }
}

// More places than the cache keeps lines for, two frames running.
TEST_F(TextTest, ManyPlacesInOneFrameEachShowTheirOwnText) {
    constexpr int places = 40;
    for (int frame = 0; frame < 2; ++frame) {
        clear();
        for (int i = 0; i < places; ++i) {
            platform::drawFormattedText((i % 4) * 160, (i / 4) * bandHeight, white, "%d:%d", i,
                                        frame);
        }
        for (int i = 0; i < places; ++i) {
            const std::string expected = std::to_string(i) + ":" + std::to_string(frame);
            SCOPED_TRACE(expected);
            EXPECT_EQ(differences(crop((i % 4) * 160, (i / 4) * bandHeight, 160, bandHeight),
                                  reference(expected.c_str(), white, 160)),
                      "");
        }
    }
}

// Far more different characters than the glyph cache holds, so it must start over midway.
TEST_F(TextTest, TextWithManyDifferentCharactersStillShowsEachOne) {
    // First-level kanji run from 0x889F in Shift-JIS; ten per line, 24 lines, all different.
    std::vector<std::string> lines(24);
    int lead = 0x88, trail = 0x9F;
    for (std::string& line : lines) {
        for (int i = 0; i < 10; ++i) {
            line += char(lead);
            line += char(trail);
            if (++trail == 0x7F) ++trail;
            if (trail == 0xFD) trail = 0x40, ++lead;
        }
    }
    for (int frame = 0; frame < 2; ++frame) {
        clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(
                platform::drawText((i % 4) * 160, (i / 4) * bandHeight, lines[i].c_str(), white),
                0);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            char utf8[64];
            ASSERT_TRUE(platform::sjisToUtf8(lines[i].c_str(), utf8, sizeof utf8));
            SCOPED_TRACE(utf8);
            EXPECT_EQ(differences(crop((i % 4) * 160, (i / 4) * bandHeight, 160, bandHeight),
                                  reference(utf8, white, 160)),
                      "");
        }
    }
}

TEST_F(TextTest, OverlongTextIsCutAtAWholeCharacter) {
    const std::string ascii(1000, 'A');
    std::string kanji;
    for (int i = 0; i < 300; ++i) kanji += "\x8c\x6f";  // "経"
    for (const std::string& longText : {ascii, kanji}) {
        clear();
        // An odd cut length would split a two-byte character, and the text would not convert.
        EXPECT_EQ(platform::drawText(0, 100, longText.c_str(), white), 0);
        const Box lit = ink();
        EXPECT_LE(lit.left, 2);
        EXPECT_GE(lit.right, canvasWidth - 3);
        EXPECT_GE(lit.top, 100);
        EXPECT_LE(lit.bottom, 116);
        clear();
        EXPECT_EQ(
            platform::drawFormattedText(0, 200, white, "%s%s", longText.c_str(), longText.c_str()),
            0);
        EXPECT_GE(ink().right, canvasWidth - 3);
    }
}

TEST_F(TextTest, InvalidShiftJisDrawsNothingAndLeavesNoOldText) {
    for (const char* invalid : {"\x81\x20", "\xff\xfe", "\x80", "A\xa0"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(invalid)));
        clear();
        ASSERT_EQ(platform::drawText(columnX, 5, hudText::elapsedLabel, white), 0);
        clear();
        EXPECT_EQ(platform::drawText(columnX, 5, invalid, white), -1);
        EXPECT_TRUE(blank());
    }
}

TEST_F(TextTest, TextPartlyOffTheCanvasIsClipped) {
    for (SDL_Point at : {SDL_Point{-20, 5}, SDL_Point{630, 5}, SDL_Point{10, -8},
                         SDL_Point{10, 470}, SDL_Point{-5000, -5000}}) {
        clear();
        EXPECT_EQ(platform::drawText(at.x, at.y, hudText::quitHint, white), 0);
    }
    clear();
    platform::drawText(-20, 5, "Lv 3", white);
    const int width = 12;
    Pixels expected = reference("Lv 3", white, 32);
    Pixels visible{width, bandHeight, {}};
    for (int y = 0; y < bandHeight; ++y) {
        for (int x = 20; x < 32; ++x) visible.rgb.push_back(expected.rgb[y * 32 + x]);
    }
    EXPECT_EQ(differences(crop(0, 5, width, bandHeight), visible), "");
}

// No face: the game still runs, its text simply absent, and nothing is printed for it.
TEST_F(Canvas, WithoutAFaceDrawingDoesNothingAndSaysNothing) {
    const std::string notAFont = ::testing::TempDir() + "notAFont.ttf";
    if (FILE* file = std::fopen(notAFont.c_str(), "wb")) {
        std::fputs("not a font at all", file);
        std::fclose(file);
    }
    for (const char* path : {"", "/nonexistent/face.ttf", notAFont.c_str()}) {
        SCOPED_TRACE(path);
        if (*path) {
            EXPECT_FALSE(platform::textOpenFace(renderer, path, 0));
        }
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        for (int frame = 0; frame < 100; ++frame) {
            EXPECT_EQ(platform::drawText(columnX, 5, hudText::elapsedLabel, white), -1);
            EXPECT_EQ(platform::drawFormattedText(columnX, 25, white, "%d", frame), -1);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(blank());
    }
}

TEST_F(Canvas, TextDrawsNothingOnceClosedAndAgainWhenReopened) {
    ASSERT_TRUE(platform::textOpen(renderer));
    platform::textClose();
    EXPECT_EQ(platform::drawText(columnX, 5, hudText::elapsedLabel, white), -1);
    EXPECT_TRUE(blank());
    ASSERT_TRUE(platform::textOpen(renderer));
    EXPECT_EQ(platform::drawText(columnX, 5, hudText::elapsedLabel, white), 0);
    EXPECT_FALSE(blank());
}

TEST(FaceSearchTest, PrefersTheNamedFamilyAndFallsBackToAnyJapaneseFace) {
    ASSERT_EQ(TTF_Init(), 0);
    struct Case {
        const char* family;
        const char* expectedFamily;  // null: any face will do if it has the kanji
    };
    for (const Case& c : {Case{"IPAGothic", "IPAGothic"}, Case{"NoSuchFamilyAnywhere", nullptr}}) {
        SCOPED_TRACE(c.family);
        char path[4096];
        int index = -1;
        ASSERT_TRUE(platform::findJapaneseFace(c.family, path, sizeof path, &index));
        TTF_Font* face = TTF_OpenFontIndex(path, 16, index);
        ASSERT_NE(face, nullptr) << path;
        EXPECT_TRUE(TTF_GlyphIsProvided32(face, 0x7D4C));  // "経"
        if (c.expectedFamily) {
            EXPECT_STREQ(TTF_FontFaceFamilyName(face), c.expectedFamily);
        }
        TTF_CloseFont(face);
    }
    char tiny[4];
    int index = 0;
    EXPECT_FALSE(platform::findJapaneseFace("IPAGothic", tiny, sizeof tiny, &index));
    TTF_Quit();
}

}  // namespace
