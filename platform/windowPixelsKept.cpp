// On the desktop targets every loss of the window's pixels comes as an event (expose, resize,
// a lost device), which window.cpp handles. Listed by the linux and windows targets.
#include "platform/target.h"

namespace platform {

bool windowPixelsWiped() { return false; }

}  // namespace platform
