// The system's requests that the game end, besides closing the window (per target:
// <target>/endRequests.cpp): signals here, a session ending elsewhere.
#pragma once

namespace platform {

// Called first by init(), before SDL_Init: from here on such a request ends the game as closing the
// window does, with 0.
void watchEndRequests();
// Called by end() (and by init() when it fails): the requests act as they did before.
void stopWatchingEndRequests();
// Polled by processMessages with the window's events: true once a request has come.
bool endRequested();

}  // namespace platform
