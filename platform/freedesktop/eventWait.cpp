// Waiting for events with X11: on the X connection itself, where a signal cuts the wait short.
#include "platform/target.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace platform {

bool waitsForEvents() { return true; }

// SDL's own wait goes on through a signal it did not handle itself, and the requests to end
// are ours; so the wait is on the connection, which poll gives up on a signal.
void waitForEvents(SDL_Window* window, int timeoutMs) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return;
    }
    Display* display = info.info.x11.display;
    // Events Xlib has already read would never wake the poll.
    if (XPending(display) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
}

}  // namespace platform
