// Waiting for events on Windows: SDL's own wait, on the thread's message queue.
#include "platform/target.h"

#include <SDL.h>

namespace platform {

bool waitsForEvents() { return true; }

void waitForEvents(SDL_Window* /*window*/, int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

}  // namespace platform
