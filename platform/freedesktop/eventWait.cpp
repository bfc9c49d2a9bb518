// Waiting for events on an X11 or a Wayland desktop: on the display's connection itself, where a
// signal cuts the wait short.
#include "platform/target.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <wayland-client.h>

namespace platform {

namespace {

// Returns whether the connection became readable (false on the timeout or a signal).
bool waitForConnection(int fd, int timeoutMs) {
    pollfd connection{fd, POLLIN, 0};
    return poll(&connection, 1, timeoutMs) > 0;
}

void waitOnX11(Display* display, int timeoutMs) {
    // Events Xlib has already read would never wake the poll.
    if (XPending(display) > 0) return;
    waitForConnection(ConnectionNumber(display), timeoutMs);
}

// SDL reads the Wayland connection the same way: whoever prepares a read must read or cancel
// it, and what is read waits in the queues for SDL's next pump.
void waitOnWayland(wl_display* display, int timeoutMs) {
    // Events already queued would never wake the poll.
    if (wl_display_prepare_read(display) != 0) return;
    // Requests still buffered (a commit) may be what the compositor's answer waits for.
    wl_display_flush(display);
    if (waitForConnection(wl_display_get_fd(display), timeoutMs))
        wl_display_read_events(display);
    else
        wl_display_cancel_read(display);
}

}  // namespace

bool waitsForEvents() { return true; }

// SDL's own wait goes on through a signal it did not handle itself, and the requests to end
// are ours; so the wait is on the connection, which poll gives up on a signal.
void waitForEvents(SDL_Window* window, int timeoutMs) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool known = window != nullptr && SDL_GetWindowWMInfo(window, &info);
    if (known && info.subsystem == SDL_SYSWM_X11)
        waitOnX11(info.info.x11.display, timeoutMs);
    else if (known && info.subsystem == SDL_SYSWM_WAYLAND)
        waitOnWayland(info.info.wl.display, timeoutMs);
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs);
}

}  // namespace platform
