// Whether the window's pixels were wiped where SDL reports nothing (per target: the desktop
// targets list windowPixelsKept.cpp, the web page web/windowPixels.cpp).
#pragma once

namespace platform {

// Called once a frame after the window's events: true when the window's pixels may have been
// wiped since the last call without an event saying so. flip then draws and presents the
// next frame whatever it looks like.
bool windowPixelsWiped();

}  // namespace platform
