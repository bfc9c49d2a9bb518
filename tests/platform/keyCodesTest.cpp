// The scancode table: known keys land on their DirectInput codes, and no two keys collide; the
// keys that switch full screen.
#include "platform/keyCodes.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/platform.h"

namespace {

using platform::directInputCode;

// Each pair gives an SDL scancode and the DirectInput code directInputCode must give for it.
// Several Japanese keys have more than one SDL name, so they share keyKana or keyKanji.
TEST(KeyCodes, KnownKeysLandOnTheirCodes) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, platform::keyEscape},
        {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15}, {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29}, {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_CAPSLOCK, platform::keyCapsLock},
        {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197},
        {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201},
        {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207},
        {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_APPLICATION, 221},
        // The keys of a Japanese 106/109 keyboard.
        {SDL_SCANCODE_INTERNATIONAL2, platform::keyKana}, {SDL_SCANCODE_LANG1, platform::keyKana},
        {SDL_SCANCODE_LANG3, platform::keyKana}, {SDL_SCANCODE_LANG4, platform::keyKana},
        {SDL_SCANCODE_LANG5, platform::keyKanji}, {SDL_SCANCODE_LANG2, platform::keyKanji},
        {SDL_SCANCODE_INTERNATIONAL1, 115}, {SDL_SCANCODE_INTERNATIONAL4, 121},
        {SDL_SCANCODE_INTERNATIONAL5, 123}, {SDL_SCANCODE_INTERNATIONAL3, 125},
    };
    for (const auto& [scancode, code] : cases)
        EXPECT_EQ(directInputCode(scancode), code) << SDL_GetScancodeName(scancode);
}

// directInputCode takes an int, so negative values and values at or past SDL_NUM_SCANCODES must
// also give 0. KP_HEXADECIMAL is a real scancode that has no code.
TEST(KeyCodes, NoKeyAndOutOfRangeGiveZero) {
    for (int scancode : {-1, int{SDL_SCANCODE_UNKNOWN}, int{SDL_SCANCODE_KP_HEXADECIMAL},
                         int{SDL_NUM_SCANCODES}, 100000})
        EXPECT_EQ(directInputCode(scancode), 0) << scancode;
}

TEST(KeyCodes, EveryKeyOfAStandardBoardHasACodeOfItsOwn) {
    std::set<SDL_Scancode> board;
    // The range includes both ends and follows SDL_Scancode's numeric order, so each call adds
    // every scancode SDL numbers between the two keys.
    auto range = [&](SDL_Scancode first, SDL_Scancode last) {
        for (int s = first; s <= last; ++s) board.insert(static_cast<SDL_Scancode>(s));
    };
    range(SDL_SCANCODE_A, SDL_SCANCODE_SLASH);  // letters, digits and punctuation; NONUSHASH below
    range(SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_KP_PERIOD);  // F keys, editing block, keypad
    range(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RGUI);
    range(SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL5);
    // Only LANG5 is added of the LANG keys: LANG1 to LANG4 share kana or kanji with keys already
    // on the board, and would be reported as collisions.
    board.insert({SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_LANG5});
    board.erase(SDL_SCANCODE_NONUSHASH);  // the ISO name of backslash: the same key

    // owner keeps the first scancode found for each code. A second emplace with the same code
    // returns fresh false, and its iterator names the earlier key for the message.
    std::map<int, SDL_Scancode> owner;
    for (SDL_Scancode scancode : board) {
        const int code = directInputCode(scancode);
        EXPECT_GT(code, 0) << SDL_GetScancodeName(scancode) << " has no code";
        EXPECT_LT(code, platform::keyCount);
        const auto [it, fresh] = owner.emplace(code, scancode);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(scancode) << " and "
                           << SDL_GetScancodeName(it->second) << " share code " << code;
    }
}

TEST(KeyCodes, ScancodesShareACodeOnlyWhereMeantTo) {
    // Different names SDL has for one key, or keys that do the same job on other boards.
    const std::map<int, std::set<int>> meant = {
        {43, {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH}},
        {platform::keyKana, {SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_LANG1, SDL_SCANCODE_LANG3,
                             SDL_SCANCODE_LANG4}},
        {platform::keyKanji, {SDL_SCANCODE_LANG5, SDL_SCANCODE_LANG2}},
        {141, {SDL_SCANCODE_KP_EQUALS, SDL_SCANCODE_KP_EQUALSAS400}},
        {160, {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE}},
        {183, {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SYSREQ}},
    };
    std::map<int, std::set<int>> sharing;
    // Every scancode SDL defines is grouped under its nonzero code, beyond the standard board
    // checked above.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (int code = directInputCode(scancode); code != 0) sharing[code].insert(scancode);
    for (const auto& [code, scancodes] : sharing) {
        if (scancodes.size() == 1) continue;
        const auto it = meant.find(code);
        ASSERT_NE(it, meant.end()) << "code " << code << " is shared by accident";
        // The set must match exactly, so a scancode that joins an intended group by accident fails
        // as well as a new shared code.
        EXPECT_EQ(scancodes, it->second) << "code " << code;
    }
}

TEST(KeyCodes, LockLikeKeysDoNotCountAsInput) {
    // Caps Lock, kana and kanji give false, as do 0, -1 and keyCount itself, which lie outside the
    // codes; 255 still counts as input.
    const std::pair<int, bool> cases[] = {
        {platform::keyCapsLock, false}, {platform::keyKana, false}, {platform::keyKanji, false},
        {0, false}, {-1, false}, {platform::keyCount, false},
        {platform::keyEscape, true}, {57, true}, {200, true}, {255, true},
    };
    for (const auto& [code, counts] : cases)
        EXPECT_EQ(platform::keyCountsAsInput(code), counts) << code;
}

TEST(KeyCodes, F11AndAltEnterSwitchFullScreen) {
    struct Case {
        SDL_Scancode key;
        int modifiers;
        bool repeat;
        bool switches;
    };
    // F11 switches with any modifier. Return and keypad Enter switch only with an Alt key, and
    // other modifiers such as Num Lock beside Alt do not stop them.
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, false, true},
        {SDL_SCANCODE_F11, KMOD_LSHIFT, false, true},
        {SDL_SCANCODE_RETURN, KMOD_LALT, false, true},
        {SDL_SCANCODE_RETURN, KMOD_RALT, false, true},
        {SDL_SCANCODE_KP_ENTER, KMOD_LALT | KMOD_NUM, false, true},
        {SDL_SCANCODE_RETURN, KMOD_NONE, false, false},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, false, false},
        {SDL_SCANCODE_F10, KMOD_NONE, false, false},
        {SDL_SCANCODE_SPACE, KMOD_LALT, false, false},
        // A key held down switches once, not at every repeat.
        {SDL_SCANCODE_F11, KMOD_NONE, true, false},
        {SDL_SCANCODE_RETURN, KMOD_LALT, true, false},
    };
    // Each failure names the key, its modifier bits and whether it was a repeat.
    for (const Case& c : cases)
        EXPECT_EQ(platform::switchesFullScreen(c.key, c.modifiers, c.repeat), c.switches)
            << SDL_GetScancodeName(c.key) << " with modifiers " << c.modifiers << (c.repeat ? ", repeating" : "");
}

}  // namespace
