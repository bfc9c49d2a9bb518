// The harness's own X connection: finds the game's window, reads its pixels, sends XTest input.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};
std::string toString(const Rgb& colour);

// A rectangle of the window's client area, read back with XGetImage.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    // x, y in client coordinates; must lie inside the grabbed rectangle.
    Rgb at(int x, int y) const;
    bool contains(int x, int y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
};

struct XClient {
    Display* display = nullptr;
    Window window = 0;  // the game's window once found
    XClient() = default;
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    ~XClient();
};

// Opens the connection and checks that the server offers XTest. Returns "" or the fault.
std::string connectX(XClient& client, const std::string& display);

// The top-level window whose _NET_WM_NAME (or WM_NAME) is title, once it is viewable;
// 0 while there is none.
Window findWindow(XClient& client, const std::string& title);

// The window's 32-bit property name as a number (its first value), or absent when it has none.
long cardinalProperty(XClient& client, const char* name, long absent);

// The window's UTF-8 _NET_WM_NAME, or "" when it has none.
std::string windowTitle(XClient& client);
// The client area's size.
void windowSize(XClient& client, int& width, int& height);
// The refresh rate of the screen's first lit output, in Hz, as XRandR tells it (and SDL reads
// it); 0 when the server reports none, as Xvfb.
double refreshRate(XClient& client);
// True when the window lists WM_DELETE_WINDOW in WM_PROTOCOLS, as a window manager expects.
bool acceptsDeleteWindow(XClient& client);

// Reads a rectangle of the client area. False when the window can no longer be read
// (for instance because the game has just closed it).
bool grab(XClient& client, Frame& frame, int left, int top, int width, int height);

// XTest input; pointer positions are in the window's client coordinates.
void movePointer(XClient& client, int x, int y);
void setButton(XClient& client, unsigned button, bool down);
void setKey(XClient& client, unsigned long keysym, bool down);

// What a window manager sends when the user clicks the close box.
void sendDeleteWindow(XClient& client);

// --- Under a window manager ---------------------------------------------------------------

// True once a window manager has taken the screen (it names itself on the root window).
bool windowManagerRunning(XClient& client);

// The window manager's frame around the client area, in pixels; all 0 without one.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;  // the title bar
    int bottom = 0;
};
FrameExtents frameExtents(XClient& client);

// The client area's top-left on the screen.
void windowPlace(XClient& client, int& x, int& y);

// WM_NAME decoded as a window manager that reads only it decodes it, as UTF-8; "" when the
// window has none or it does not decode.
std::string legacyWindowTitle(XClient& client);

// The window's _NET_WM_ICON as stored: width, height, then width * height ARGB pixels (more
// sizes may follow); empty when it has none.
std::vector<unsigned long> windowIcon(XClient& client);

// Asks the window manager, as a pager or a key binding would, to make the window full screen
// or to leave full screen.
void requestFullScreen(XClient& client, bool full);

// Asks for another place (the frame's top-left on the screen) and client-area size, as the
// window's own program would; a window manager lets a resizable window have them without
// giving it the focus.
void placeWindow(XClient& client, int x, int y, int width, int height);

// A window of one colour that no window manager frames or moves, shown at once over whatever
// is at that place on the screen; removePanel unmaps and destroys it.
Window showPanel(XClient& client, int x, int y, int width, int height, const Rgb& colour);
void removePanel(XClient& client, Window panel);

// A pixel of the screen itself, where reading a covered window would give only black.
Rgb screenPixel(XClient& client, int x, int y);

// Gives the keyboard focus to a window of ours, taking it from the game.
void focusOn(XClient& client, Window window);

// --- The desktop's settings ------------------------------------------------------------------

// Sets the server's X resources (the root window's RESOURCE_MANAGER), as xrdb does: "Xft.dpi:
// 144" for a desktop at 150 %. A program reads them when it connects.
void setXResources(XClient& client, const std::string& resources);

// The screen saver comes on after this many seconds without input (MIT-SCREEN-SAVER), counted
// from now.
void setScreenSaverTimeout(XClient& client, int seconds);
// True while the server reports the screen saver on.
bool screenSaverOn(XClient& client);

}  // namespace e2e
