// Waiting for the window's events while the game stands still (per target:
// <target>/eventWait.cpp), so that a game left alone wakes nobody.
#pragma once

#include <SDL.h>

namespace platform {

// Whether processMessages may block while the game stands still (the window inactive, or the
// game at rest). False where nothing may block (a web page): the frames there run no step.
bool waitsForEvents();

// Blocks until an event for the window may be pending, a request to end has come, or
// timeoutMs has passed; it may return early. The caller handles whatever came.
void waitForEvents(SDL_Window* window, int timeoutMs);

}  // namespace platform
