// Where the game's picture goes in a window of another size, and how it is enlarged there so
// that its pixels stay even; the size the window opens at on a scaled desktop. Pure, so it is
// tested without a screen.
#pragma once

#include "platform/frameRecord.h"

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

// How the picture is shown in an output of some size (device pixels). A whole number of device
// pixels a game pixel wherever that keeps at least 80 % of the largest fit, so every pixel is
// an even square; otherwise "sharp bilinear": enlarged by the next whole number with
// nearest-neighbour, then smoothly resampled down to the largest fit, so each game pixel is
// still an even square whose edges blend over at most one device pixel. Never uneven
// nearest-neighbour.
struct PictureScaling {
    PictureFit place;     // where the picture lies in the output
    int enlarge = 1;      // nearest-neighbour enlargement: the whole scale, or the one before smoothing
    bool smooth = false;  // the enlarged picture is then resampled smoothly to place's size
};

PictureScaling scalePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// True when the picture is drawn into the output as it is: its own size at (0, 0).
bool scalingIsIdentity(const PictureScaling& scaling, int pictureWidth, int pictureHeight);

// One side of a smooth resample cut into blocks that each read only the enlarged pixels of their
// own span: every block has the whole side's ratio exactly, so a block resampled alone gives the
// pixels the whole side would, and an area that changed is resampled and pushed in whole blocks
// (which cover the blend at its edges).
struct ResampleSide {
    int sourceSize = 0;   // the enlarged picture's pixels on this side
    int outputSize = 0;   // the place's pixels on this side
    int blockSource = 0;  // a block's source pixels (the last block may be shorter)
    int blockOutput = 0;  // a block's output pixels, in the same ratio
    int blocks = 0;
};

ResampleSide resampleSide(int sourceSize, int outputSize);

// The blocks [first, end) whose source spans meet [sourceFirst, sourceEnd).
void blocksMeeting(const ResampleSide& side, int sourceFirst, int sourceEnd, int& first, int& end);

// Where the output shows a game area, in output pixels: under a whole scale the area enlarged,
// smoothed the whole blocks it reaches. Empty for an area off the picture.
Area outputArea(const PictureScaling& scaling, int pictureWidth, int pictureHeight, const Area& area);

// A pointer in window units turned into output pixels (they differ where the desktop is scaled
// and the window's size is in its units: Wayland), the centre of the unit taken, then into the
// picture's pixels as windowToPicture does.
void pointerToPicture(const PictureScaling& scaling, int windowWidth, int windowHeight, int outputWidth,
                      int outputHeight, int pictureWidth, int pictureHeight, int& x, int& y);

// The size a window opens at, in device pixels, for a desktop scale (device pixels a desktop
// unit: 1.5 at 144 dpi) and the display's usable area: the picture's size in the desktop's
// units; where that does not fit, the largest size of the picture's shape that does; never
// below the picture's own size. A usable area of 0 is unknown and limits nothing.
void openingSize(double desktopScale, int usableWidth, int usableHeight, int pictureWidth, int pictureHeight,
                 int& width, int& height);

// A window's size kept in the desktop's units as it moves to a display of another scale: its
// sides times toScale over fromScale, never below the picture's own size. A scale no desktop
// sets changes nothing.
void followScale(double fromScale, double toScale, int pictureWidth, int pictureHeight, int& width, int& height);

}  // namespace platform
