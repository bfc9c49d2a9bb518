// Start-up, the frame loop and shutdown, and the pictures and colour every screen draws with.
#pragma once

#include "platform/platform.h"

struct ImageSet {
    platform::GraphicHandle characterImage = platform::noPicture;
    platform::GraphicHandle riceBallImage = platform::noPicture;
    platform::GraphicHandle fieldImage = platform::noPicture;
    platform::GraphicHandle backdropImage = platform::noPicture;
    platform::GraphicHandle menuImage = platform::noPicture;
    platform::GraphicHandle quitImage = platform::noPicture;
};

extern ImageSet images;
extern platform::Colour textColour;

// The whole program: -1 when the window cannot be opened, else 0 once the player has left.
int runGame();

// The pieces of runGame, in order. startGame returns -1 when the window cannot be opened;
// runFrame returns false when the loop must stop, leaving that frame unpresented.
int startGame();
bool runFrame();
void endGame();
