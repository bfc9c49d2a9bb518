// The page sizes, scales and takes full screen for its canvas itself (index.html): the game's
// window is the canvas at the picture's size, and its full screen is the browser's or the
// page's button.
#include "platform/target.h"

namespace platform {

double desktopScale(SDL_Window* /*window*/) { return 1; }

void toggleFullScreen(SDL_Window* /*window*/) {}

}  // namespace platform
