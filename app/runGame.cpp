// Start-up, one frame of the loop, and shutdown.
#include "app/runGame.h"

#include "app/pictureFiles.h"
#include "app/screens.h"
#include "game/artwork.h"
#include "platform/platform.h"

namespace {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

// "ミルフェダ"
constexpr const char* windowTitle = "\x83\x7e\x83\x8b\x83\x74\x83\x46\x83\x5f";

void loadImages() {
    bool anyLoaded = false;
    for (const PictureFile& file : pictureFiles) {
        artwork.images.*file.slot = platform::loadPicture(file.sjisPath);
        anyLoaded = anyLoaded || artwork.images.*file.slot != platform::noPicture;
    }
    // Not one: the game was started without its folder. Told once, it then runs on as it is.
    if (!anyLoaded) platform::tellPicturesMissing();
}

// One game step: the backdrop and field, then the screen's work. False once the game must end,
// leaving the step's frame unpresented, so the quit picture is the last one seen.
bool runStep() {
    platform::clearBackBuffer();
    platform::drawPicture(0, 0, artwork.images.backdropImage, 1);
    platform::drawPicture(fieldOrigin, fieldOrigin, artwork.images.fieldImage, 1);
    return runScreenStep();
}

}  // namespace

int startGame() {
    platform::setGraphicsMode(windowWidth, windowHeight, 32, 60);
    platform::ChangeWindowMode(1);
    platform::setLogOutput(0);
    platform::setWindowTitle(windowTitle);
    if (platform::init() == -1) return -1;
    platform::setDrawTarget(platform::backBuffer);
    platform::setMouseCursorVisible(1);
    artwork.textColour = platform::colourFromRgb(255, 255, 255);
    // A picture that fails to load stays -1 and is simply never seen.
    loadImages();
    return 0;
}

bool runFrame() {
    if (platform::processMessages() == -1) return false;
    for (int steps = platform::stepsDue(); steps > 0; --steps)
        if (!runStep()) return false;
    if (screenAtRest()) platform::restUntilInput();
    platform::flip();
    return true;
}

void endGame() { platform::end(); }

int runGame() {
    if (startGame() == -1) return -1;
    while (runFrame()) {
    }
    endGame();
    return 0;
}
