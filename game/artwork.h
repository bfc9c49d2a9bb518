// The pictures and the text colour that every screen draws with, and where the field sits.
#pragma once

#include "platform/platform.h"

// The six pictures, loaded once at start-up; a picture that failed to load stays noPicture
// and is simply never seen.
struct ImageSet {
    platform::GraphicHandle characterImage = platform::noPicture;
    platform::GraphicHandle riceBallImage = platform::noPicture;
    platform::GraphicHandle fieldImage = platform::noPicture;
    platform::GraphicHandle backdropImage = platform::noPicture;
    platform::GraphicHandle menuImage = platform::noPicture;
    platform::GraphicHandle quitImage = platform::noPicture;
};

// Defined in game/artwork.cpp; loaded and set by startGame, read-only afterwards.
struct Artwork {
    ImageSet images;
    platform::Colour textColour = 0;
};

extern Artwork artwork;

// The play field's top-left corner, on both axes; the menu and quit pictures cover the
// field exactly, so they sit here too.
constexpr int fieldOrigin = 5;
constexpr int fieldSize = 470;
