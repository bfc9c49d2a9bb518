// The game's own face (cmake/columnFace.cmake) against what the game really draws: the game is
// played through the fake platform over every screen, with chase values that bring every
// digit, a minus sign and many levels, and each character of each text drawn must have a
// glyph in the face the build made. The face is cut from the sources by a script; this reads
// none of them, so a text the script missed shows here.
#include <SDL.h>
#include <SDL_ttf.h>

#include <climits>
#include <cstdio>
#include <set>
#include <string>

#include "gameHarness.h"

namespace {

// The code points of UTF-8 text, which sjisToUtf8 gives well formed.
std::set<char32_t> codePoints(const std::string& utf8Text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < utf8Text.size();) {
        const auto lead = static_cast<unsigned char>(utf8Text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8Text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8Text[i + k]) & 0x3F);
        out.insert(point);
        i += length;
    }
    return out;
}

class FaceCoverageTest : public GameTest {
protected:
    // Runs a frame and keeps what it drew.
    void frame() {
        ASSERT_TRUE(runFrame());
        for (const TextDraw& draw : fake.texts) drawn.insert(draw.text);
    }

    // A chase to (x, y) begun at startMs, then frames at each later clock.
    void chaseOver(int x, int y, int startMs, std::initializer_list<int> laterMs) {
        fake.clockMs = startMs;
        click(x, y);
        frame();
        fake.buttons = 0;
        for (int ms : laterMs) {
            fake.clockMs = ms;
            frame();
        }
    }

    std::set<std::string> drawn;  // Shift-JIS, as the game passed it
};

TEST_F(FaceCoverageTest, EveryCharacterTheGameDrawsIsInTheShippedFace) {
    for (int i = 0; i < 3; ++i) frame();  // the menu
    startPlaying();
    frame();
    // Times of 1234, 5678 and 9090 tenths, each frame a level up, then a catch.
    chaseOver(443, 443, 0, {123400, 567800, 909000});
    for (int i = 0; i < 400 && chase.chasing == 1; ++i) frame();
    ASSERT_EQ(chase.chasing, 0) << "the chase should have ended in a catch";
    // A millisecond clock that wraps from the largest int to the smallest: the time shown
    // turns negative.
    chaseOver(5, 5, INT_MAX - 1000, {INT_MIN + 1000, INT_MIN + 50000});
    ASSERT_EQ(chase.chasing, 1);
    EXPECT_LT(chase.elapsedTenths, 0);
    // The quit question, and back.
    setEscape(true);
    frame();
    ASSERT_EQ(screen.state, QuitConfirm);
    setEscape(false);
    frame();

    // The scenario reached what it is for: every digit, a minus sign, levels up to 4.
    std::set<char32_t> characters;
    for (const std::string& text : drawn) {
        const std::set<char32_t> points = codePoints(utf8(text));
        characters.insert(points.begin(), points.end());
    }
    for (char32_t c : std::u32string(U"0123456789-")) EXPECT_EQ(characters.count(c), 1u) << int(c);
    for (const char* level : {"Lv 1", "Lv 2", "Lv 3", "Lv 4"}) EXPECT_EQ(drawn.count(level), 1u) << level;

    ASSERT_EQ(TTF_Init(), 0);
    char* programFolder = SDL_GetBasePath();
    ASSERT_NE(programFolder, nullptr);
    const std::string facePath = std::string(programFolder) + MILFEDA_SHIPPED_FACE_FILE;
    SDL_free(programFolder);
    TTF_Font* face = TTF_OpenFont(facePath.c_str(), 16);
    ASSERT_NE(face, nullptr) << facePath << ": " << TTF_GetError();
    EXPECT_STREQ(TTF_FontFaceFamilyName(face), "Milfeda Column");
    for (const std::string& text : drawn) {
        const std::string readable = utf8(text);
        std::string missing;
        for (char32_t c : codePoints(readable)) {
            if (TTF_GlyphIsProvided32(face, static_cast<Uint32>(c))) continue;
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(c));
            missing += name;
        }
        EXPECT_EQ(missing, "") << "drawn: \"" << readable << "\"";
    }
    TTF_CloseFont(face);
    TTF_Quit();
}

}  // namespace
