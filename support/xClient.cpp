// Xlib and XTest plumbing for the end-to-end tests.
#include "support/xClient.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <stdexcept>

namespace e2e {
namespace {

// The game's window disappears under our feet when it exits; a BadWindow or BadMatch
// then must fail the read in hand, not abort the test program as Xlib's default does.
int lastXError = 0;
// Keeps the last error's code and returns 0 so Xlib carries on. Callers clear lastXError, make
// their requests, XSync so any error has come in, then look at it.
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// With only_if_exists False the server makes the atom when it has none by that name.
Atom atom(XClient& client, const char* name) { return XInternAtom(client.display, name, False); }

std::string utf8Property(XClient& client, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // At most 1024 32-bit units (4096 bytes) are read, so a longer value is cut short; data of any
    // format other than 8 leaves the value empty but is still freed.
    if (XGetWindowProperty(client.display, window, atom(client, name), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8) value.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return value;
}

std::string legacyName(XClient& client, Window window) {
    char* name = nullptr;
    std::string value;
    // XFetchName reads the legacy WM_NAME; a success with a null name means the window has none.
    if (XFetchName(client.display, window, &name) && name != nullptr) {
        value = name;
        XFree(name);
    }
    return value;
}

// Only IsViewable counts, so an unmapped window, or a mapped one under an unmapped parent, is
// never matched.
bool viewable(XClient& client, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(client.display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Without a window manager SDL's window is a child of the root; with one it is deeper.
Window search(XClient& client, Window parent, const std::string& title, int depth) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that vanished fails the query and reads as not found.
    if (!XQueryTree(client.display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    // Depth first, stopping at the first match. A child that has the title but is not viewable is
    // searched into like any other while depth remains.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Window w = children[i];
        if ((utf8Property(client, w, "_NET_WM_NAME") == title || legacyName(client, w) == title) &&
            viewable(client, w))
            found = w;
        else if (depth > 0)
            found = search(client, w, title, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Turns a channel of any width and position in a pixel into 0..255.
struct ChannelMask {
    // shift counts the zero bits below the mask, and max is the mask shifted down, the channel's
    // largest value. For a mask of 0xF800, shift is 11 and max 31, so a channel value of 16
    // becomes 16 * 255 / 31 = 131.
    unsigned long mask;
    int shift = 0;
    unsigned long max = 0;
    explicit ChannelMask(unsigned long m) : mask(m) {
        while (m != 0 && (m & 1) == 0) {
            m >>= 1;
            ++shift;
        }
        max = m;
    }
    int operator()(unsigned long pixel) const {
        // A zero mask gives 0 rather than a division by zero.
        if (max == 0) return 0;
        return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
    }
};

}  // namespace

std::string toString(const Rgb& colour) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", colour.red, colour.green, colour.blue);
    return text;
}

Rgb Frame::at(int x, int y) const {
    // Only the grabbed rectangle is stored, row-major from (left, top); client coordinates are
    // shifted by that corner before indexing.
    if (!contains(x, y)) throw std::out_of_range("pixel outside the grabbed rectangle");
    return pixels[static_cast<size_t>((y - top) * width + (x - left))];
}

XClient::~XClient() {
    // display stays null when connectX could not open it.
    if (display != nullptr) XCloseDisplay(display);
}

std::string connectX(XClient& client, const std::string& display) {
    // The handler is process-wide and is set before opening, so errors on this connection are
    // recorded rather than ending the program.
    XSetErrorHandler(recordXError);
    client.display = XOpenDisplay(display.c_str());
    if (client.display == nullptr) return "cannot open display " + display;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // XTest is what the fake pointer and key events go through. Failing here leaves the display
    // open, and the destructor closes it.
    if (!XTestQueryExtension(client.display, &eventBase, &errorBase, &major, &minor))
        return "the X server has no XTest extension";
    return "";
}

Window findWindow(XClient& client, const std::string& title) {
    lastXError = 0;
    // Depth 2 reaches windows up to three levels below the root.
    Window w = search(client, DefaultRootWindow(client.display), title, 2);
    // Waits for every reply, so an error raised by a window going away mid-search is seen; any
    // error throws the result away.
    XSync(client.display, False);
    return lastXError == 0 ? w : 0;
}

// Reads from client.window, which must already be set; absent is returned when the property is
// missing, empty or not 32-bit.
long cardinalProperty(XClient& client, const char* name, long absent) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long value = absent;
    if (XGetWindowProperty(client.display, client.window, atom(client, name), 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit values over as longs.
        if (format == 32 && count > 0) value = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return value;
}

std::string windowTitle(XClient& client) { return utf8Property(client, client.window, "_NET_WM_NAME"); }

void windowSize(XClient& client, int& width, int& height) {
    XWindowAttributes attributes{};
    // The status is not checked; on failure the zeroed attributes give 0 by 0.
    XGetWindowAttributes(client.display, client.window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

double refreshRate(XClient& client) {
    Display* display = client.display;
    int eventBase = 0;
    int errorBase = 0;
    // 0 stands for unknown: no RandR, no screen resources, or no CRTC with a usable mode.
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
    XRRScreenResources* screen = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (screen == nullptr) return 0;
    double rate = 0;
    // The first CRTC whose mode is found in the list sets the rate, dot clock / (hTotal * vTotal).
    // For example, 148500000 / (2200 * 1125) gives 60 Hz.
    for (int c = 0; c < screen->ncrtc && rate == 0; ++c) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, screen, screen->crtcs[c]);
        if (crtc == nullptr) continue;
        for (int m = 0; m < screen->nmode; ++m) {
            const XRRModeInfo& mode = screen->modes[m];
            if (mode.id == crtc->mode && mode.hTotal > 0 && mode.vTotal > 0)
                rate = static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * mode.vTotal);
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(screen);
    return rate;
}

bool acceptsDeleteWindow(XClient& client) {
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(client.display, client.window, &protocols, &count)) {
        Atom deleteWindow = atom(client, "WM_DELETE_WINDOW");
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

// Reads from the game's window, in its own coordinates; on failure frame keeps what it held
// before.
bool grab(XClient& client, Frame& frame, int left, int top, int width, int height) {
    lastXError = 0;
    XImage* image = XGetImage(client.display, client.window, left, top,
                              static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    // A rectangle reaching outside the window, or a window already gone, raises BadMatch; the sync
    // makes it arrive before lastXError is read.
    XSync(client.display, False);
    if (image == nullptr || lastXError != 0) {
        if (image != nullptr) XDestroyImage(image);
        return false;
    }
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The masks come from the image itself, so a visual of any depth or channel order converts to
    // 0..255.
    ChannelMask red(image->red_mask);
    ChannelMask green(image->green_mask);
    ChannelMask blue(image->blue_mask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            frame.pixels[static_cast<size_t>(y * width + x)] = {red(pixel), green(pixel), blue(pixel)};
        }
    }
    XDestroyImage(image);
    return true;
}

void movePointer(XClient& client, int x, int y) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest moves in root coordinates, so the window-relative point is translated first; screen -1
    // means the current screen.
    XTranslateCoordinates(client.display, client.window, DefaultRootWindow(client.display), x, y,
                          &rootX, &rootY, &child);
    XTestFakeMotionEvent(client.display, -1, rootX, rootY, CurrentTime);
    // Returns only once the server has handled the event, so a read that follows sees its effect.
    XSync(client.display, False);
}

void setButton(XClient& client, unsigned button, bool down) {
    XTestFakeButtonEvent(client.display, button, down ? True : False, CurrentTime);
    XSync(client.display, False);
}

void setKey(XClient& client, unsigned long keysym, bool down) {
    // Uses the server's current keymap; a keysym bound to no key gives keycode 0.
    KeyCode code = XKeysymToKeycode(client.display, keysym);
    XTestFakeKeyEvent(client.display, code, down ? True : False, CurrentTime);
    XSync(client.display, False);
}

bool windowManagerRunning(XClient& client) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(client.display, DefaultRootWindow(client.display),
                           atom(client, "_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Only checks that the root names one window; that window itself is not examined.
        found = count == 1;
        XFree(data);
    }
    return found;
}

FrameExtents frameExtents(XClient& client) {
    FrameExtents extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(client.display, client.window, atom(client, "_NET_FRAME_EXTENTS"), 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Format 32 properties come back as longs, whatever their size on the wire.
        const long* values = reinterpret_cast<const long*>(data);
        // EWMH orders the values left, right, top, bottom; without the property the defaults stay.
        if (format == 32 && count == 4)
            extents = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                                   static_cast<int>(values[2]), static_cast<int>(values[3])};
        XFree(data);
    }
    return extents;
}

void windowPlace(XClient& client, int& x, int& y) {
    Window child = 0;
    x = 0;
    // Zeroed first so a failed translation leaves (0, 0); on success it is the client area's
    // top-left corner on the root.
    y = 0;
    XTranslateCoordinates(client.display, client.window, DefaultRootWindow(client.display), 0, 0,
                          &x, &y, &child);
}

std::string legacyWindowTitle(XClient& client) {
    XTextProperty property{};
    if (!XGetWMName(client.display, client.window, &property) || property.value == nullptr)
        return "";
    char** list = nullptr;
    int count = 0;
    std::string value;
    if (Xutf8TextPropertyToTextList(client.display, &property, &list, &count) == Success &&
        count > 0)
        value = list[0];
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return value;
}

std::vector<unsigned long> windowIcon(XClient& client) {
    std::vector<unsigned long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Long enough for the largest icon a test would see (256 x 256 and its two sizes).
    if (XGetWindowProperty(client.display, client.window, atom(client, "_NET_WM_ICON"), 0,
                           2 + 256 * 256, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
            // count is in 32-bit items, each one held in a long here: width, height, then that
            // many pixels, repeated for each size.
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

void requestFullScreen(XClient& client, bool full) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client.window;
    event.xclient.message_type = atom(client, "_NET_WM_STATE");
    event.xclient.format = 32;
    constexpr long remove = 0;
    constexpr long add = 1;
    constexpr long sourcePager = 2;  // a user's request, which no window manager refuses as an application's
    // EWMH layout: the action, the first state, no second state, then the source indication.
    event.xclient.data.l[0] = full ? add : remove;
    event.xclient.data.l[1] = static_cast<long>(atom(client, "_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = sourcePager;
    // Sent to the root with the substructure masks, which is where a window manager listens for
    // such requests.
    XSendEvent(client.display, DefaultRootWindow(client.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(client.display, False);
}

void placeWindow(XClient& client, int x, int y, int width, int height) {
    XMoveResizeWindow(client.display, client.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(client.display, False);
}

Window showPanel(XClient& client, int x, int y, int width, int height, const Rgb& colour) {
    Display* display = client.display;
    XColor pixel{};
    // 257 scales 8-bit channels to 16 bits exactly, with 255 becoming 65535.
    pixel.red = static_cast<unsigned short>(colour.red * 257);
    pixel.green = static_cast<unsigned short>(colour.green * 257);
    pixel.blue = static_cast<unsigned short>(colour.blue * 257);
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &pixel);
    XSetWindowAttributes attributes{};
    // Override-redirect keeps a window manager from moving or framing the panel, so it sits
    // exactly at (x, y); XMapRaised then puts it above the others.
    attributes.override_redirect = True;
    attributes.background_pixel = pixel.pixel;
    Window panel = XCreateWindow(display, DefaultRootWindow(display), x, y,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, panel);
    XSync(display, False);
    return panel;
}

void removePanel(XClient& client, Window panel) {
    XUnmapWindow(client.display, panel);
    XDestroyWindow(client.display, panel);
    XSync(client.display, False);
}

Rgb screenPixel(XClient& client, int x, int y) {
    XClient& c = client;
    // -1 channels mark a failed read, a value ChannelMask never gives.
    Rgb colour{-1, -1, -1};
    XImage* image = XGetImage(c.display, DefaultRootWindow(c.display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return colour;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    colour = Rgb{ChannelMask(image->red_mask)(pixel), ChannelMask(image->green_mask)(pixel),
                 ChannelMask(image->blue_mask)(pixel)};
    XDestroyImage(image);
    return colour;
}

void focusOn(XClient& client, Window window) {
    // If the window goes away, focus reverts to the pointer root.
    XSetInputFocus(client.display, window, RevertToPointerRoot, CurrentTime);
    XSync(client.display, False);
}

void sendDeleteWindow(XClient& client) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client.window;
    event.xclient.message_type = atom(client, "WM_PROTOCOLS");
    event.xclient.format = 32;
    // The same message a window manager's close button sends. It goes to the window itself with no
    // event mask, so only its owner receives it.
    event.xclient.data.l[0] = static_cast<long>(atom(client, "WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(client.display, client.window, False, NoEventMask, &event);
    XSync(client.display, False);
}

void setXResources(XClient& client, const std::string& resources) {
    Display* display = client.display;
    // Replaces the root's RESOURCE_MANAGER string as a whole.
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
    XSync(display, False);
}

void setScreenSaverTimeout(XClient& client, int seconds) {
    // XResetScreenSaver restarts the idle count, so the new timeout runs from now.
    XSetScreenSaver(client.display, seconds, 0, DontPreferBlanking, AllowExposures);
    XResetScreenSaver(client.display);
    XSync(client.display, False);
}

bool screenSaverOn(XClient& client) {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr) return false;
    // Asks the MIT-SCREEN-SAVER extension whether the saver is active at this moment.
    const bool on = XScreenSaverQueryInfo(client.display, DefaultRootWindow(client.display), info) != 0 &&
                    info->state == ScreenSaverOn;
    XFree(info);
    return on;
}

}  // namespace e2e
