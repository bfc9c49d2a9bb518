// No waiting in a web page: the browser calls each frame, and a frame that stands still
// runs no step and uploads nothing.
#include "platform/target.h"

namespace platform {

bool waitsForEvents() { return false; }

void waitForEvents(SDL_Window* /*window*/, int /*timeoutMs*/) {}

}  // namespace platform
