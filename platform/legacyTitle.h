// The window's title for window managers that read only the legacy property, in an encoding
// they decode (per target: <target>/legacyTitle.cpp).
#pragma once

struct SDL_Window;

namespace platform {

// Called by init() once the window is made, and after every SDL_SetWindowTitle, which writes
// the legacy title again its own way. Where there is no such property, does nothing.
void setLegacyWindowTitle(SDL_Window* window, const char* utf8Title);

}  // namespace platform
