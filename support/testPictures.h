// The end-to-end tests' own pictures, in flat colours that say which picture is on top.
#pragma once

#include <string>

#include "support/xClient.h"

namespace e2e {

// The colours the pictures are painted in; no two alike, none near black or white.
constexpr Rgb backdropColour{20, 30, 90};  // dark, so white text stands out on it
constexpr Rgb fieldColour{60, 150, 60};
constexpr Rgb characterColour{210, 50, 50};
constexpr Rgb riceBallColour{250, 170, 20};
constexpr Rgb menuColour{130, 60, 170};
constexpr Rgb quitColour{40, 150, 160};
// Painted into fully transparent pixels: if it is ever seen, alpha was ignored.
constexpr Rgb hiddenColour{255, 0, 255};

// Character, 40x40: a 5-pixel rim of alpha 0, a 5-pixel ring of alpha 128, an opaque core.
constexpr int characterSize = 40;
constexpr int characterRim = 5;
constexpr int characterRing = 10;  // the ring runs from the rim to here
constexpr int characterHalfAlpha = 128;
// Rice ball, 24x24: a 4-pixel rim of alpha 0 around an opaque core.
constexpr int riceBallSize = 24;
constexpr int riceBallRim = 4;
// Field, 470x470 at (5, 5): its bottom-left 10x10 corner is fully transparent.
constexpr int fieldCorner = 10;
// Menu and quit pictures, 470x470: the same colour everywhere, but this square has
// alpha 96 and the next alpha 0, which an opaque copy must not show.
constexpr int screenHalfLeft = 100, screenHalfTop = 100, screenHalfSize = 100;
constexpr int screenClearLeft = 300, screenClearTop = 300, screenClearSize = 50;
constexpr int screenHalfAlpha = 96;

// Writes the six pictures under dir/Image/ with the names the game loads. "" or the fault.
std::string writeTestPictures(const std::string& dir);

// What a frame read back shows of them, in the client's coordinates: the frame must hold the
// pixels looked at.
// A 470x470 screen picture of one colour at (5, 5) over the backdrop.
bool showsScreen(const Frame& f, Rgb colour);
bool showsMenu(const Frame& f);
bool showsQuit(const Frame& f);
// The field's top-right corner: no rice ball or character in these tests goes there.
bool showsField(const Frame& f);
// The rice ball's opaque core lies exactly at its place, its clear rim around it.
bool riceBallAt(const Frame& f, int x, int y);
// The character's opaque core lies exactly at its place, and no rice ball covers it.
bool characterAt(const Frame& f, int x, int y);

}  // namespace e2e
