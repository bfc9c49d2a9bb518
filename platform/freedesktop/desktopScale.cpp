// The desktop's scale on X11, as GTK, Qt and SDL3 read it: GDK_SCALE where the session sets it,
// else the Xft.dpi resource; Wayland sizes windows in the desktop's units itself.
#include "platform/freedesktop/desktopScale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/target.h"

namespace platform {

namespace {

constexpr double unscaledDpi = 96;
// Past these no screen is: a value there is a typing mistake, and scaling by it would hurt.
constexpr double dpiMin = 24;
constexpr double dpiMax = 960;
constexpr int gdkScaleMax = 8;

const char* skipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

}  // namespace

double scaleFromXResources(const char* resources) {
    if (resources == nullptr) return 0;
    static constexpr char name[] = "Xft.dpi";
    for (const char* line = resources; *line != '\0';) {
        const char* text = skipBlanks(line);
        if (std::strncmp(text, name, sizeof name - 1) == 0) {
            text = skipBlanks(text + sizeof name - 1);
            if (*text == ':') {
                char* end = nullptr;
                const double dpi = std::strtod(text + 1, &end);
                if (end != text + 1 && dpi >= dpiMin && dpi <= dpiMax) return dpi / unscaledDpi;
            }
        }
        const char* next = std::strchr(line, '\n');
        if (next == nullptr) break;
        line = next + 1;
    }
    return 0;
}

double scaleFromGdkScale(const char* value) {
    if (value == nullptr || !std::isdigit(static_cast<unsigned char>(*value))) return 0;
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    if (*end != '\0' || scale < 1 || scale > gdkScaleMax) return 0;
    return static_cast<double>(scale);
}

double desktopScale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
    if (const double scale = scaleFromGdkScale(std::getenv("GDK_SCALE")); scale > 0) return scale;
    if (const double scale = scaleFromXResources(XResourceManagerString(info.info.x11.display)); scale > 0)
        return scale;
    return 1;
}

}  // namespace platform
