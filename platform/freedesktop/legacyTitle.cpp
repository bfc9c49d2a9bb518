// The legacy title on X11: SDL writes WM_NAME as the title's UTF-8 bytes typed as Latin-1
// STRING, which window managers reading only WM_NAME show garbled; COMPOUND_TEXT decodes.
#include "platform/target.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

void setLegacyWindowTitle(SDL_Window* window, const char* utf8Title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Under Wayland (or any other system) there is no WM_NAME to mend.
    if (window == nullptr || utf8Title == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    char* titles[] = {const_cast<char*>(utf8Title)};
    XTextProperty property;
    // The conversion needs no locale set: UTF-8 in, COMPOUND_TEXT out.
    if (Xutf8TextListToTextProperty(display, titles, 1, XCompoundTextStyle, &property) != Success)
        return;
    XSetWMName(display, info.info.x11.window, &property);
    XFree(property.value);
    XFlush(display);
}

}  // namespace platform
