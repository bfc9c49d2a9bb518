// Start-up, the frame loop and shutdown.
#pragma once

// The whole program: -1 when the window cannot be opened, else 0 once the player has left.
int runGame();

// The pieces of runGame, in order. startGame returns -1 when the window cannot be opened;
// runFrame runs the game steps that one frame of the display is due (60 a second, whatever
// its rate) and returns false when the loop must stop, leaving that frame unpresented.
int startGame();
bool runFrame();
void endGame();
