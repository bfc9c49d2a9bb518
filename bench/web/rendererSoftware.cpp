// Linked before the platform library into a benchmark build of the game: this answer takes
// the place of platform/web/rendererProbe.cpp's, so that game draws through SDL's software
// renderer whichever one the page ships with.
#include "platform/target.h"

namespace platform {

bool openGlIsHardware() { return false; }

}  // namespace platform
