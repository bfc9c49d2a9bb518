// Where the game's picture goes in a window of another size (a window manager's full screen):
// as large as fits with its aspect kept, centred. Pure, so it is tested without a screen.
#pragma once

namespace platform {

// The picture's place in the window, in window pixels.
struct PictureFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest picture with the picture's aspect (its sides rounded down) that fits in the
// window, centred (an odd pixel left over goes right or below). A window of the picture's own
// size, or a size of 0, gives the picture's place unscaled at (0, 0).
PictureFit fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// True when the fit is the picture's own place: nothing to scale, nothing to map.
bool fitIsIdentity(const PictureFit& fit, int pictureWidth, int pictureHeight);

// Turns a window pixel into the picture's pixel shown there. Beyond the picture (the bars
// beside it, or past the window's edge while dragging) it goes on at the same scale, so a
// pointer there lies outside 0..size.
void windowToPicture(const PictureFit& fit, int pictureWidth, int pictureHeight, int& x, int& y);

}  // namespace platform
