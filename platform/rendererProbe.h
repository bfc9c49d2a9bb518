// Whether OpenGL here is drawn by real hardware (per target: <target>/rendererProbe.cpp).
#pragma once

namespace platform {

// Called by init() before SDL_Init, once. True only when the accelerated renderer would be
// backed by a real GPU; any doubt means false, and the game draws with SDL's software
// renderer. A target may answer without asking OpenGL (no GPU device at all) or ask it
// through openGlDrawsInHardware() (internal.h), in a way that leaves nothing behind.
bool openGlIsHardware();

}  // namespace platform
