// The window's life: the start-up settings, then init() opens the window and its renderer,
// and end() closes them.
#include <SDL.h>

#include <cstring>

#include "platform/internal.h"
#include "platform/pictureFit.h"
#include "platform/platform.h"
#include "platform/target.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr int titleBytes = 256;
// The desktop entry's name (packaging/milfeda.desktop), which a desktop matches the window's
// app id or class against for the dock's icon and name.
constexpr const char* desktopEntry = "milfeda";

struct Window {
    // Start-up settings, kept until init() uses them.
    int width = 640;
    int height = 480;
    bool cursorVisible = true;
    char sjisTitle[titleBytes] = "";

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The desktop's scale the window's size was last set for.
    double scale = 1;
};

Window state;

// The window opens at the picture's size in the desktop's units, as every other program's
// window of that size does, within the display's usable area. Called while it is hidden.
void sizeForDesktop(SDL_Window* window) {
    state.scale = desktopScale(window);
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{};
    // The frame around the window takes room too, where the system knows it before it is shown.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        usable.w -= left + right;
        usable.h -= top + bottom;
    }
    int width = 0;
    int height = 0;
    openingSize(state.scale, usable.w, usable.h, state.width, state.height, width, height);
    if (width == state.width && height == state.height) return;
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Undoes init() from the point where SDL is running.
void quitSdl() {
    SDL_Quit();
    stopWatchingEndRequests();
}

}  // namespace

SDL_Window* gameWindow() { return state.window; }
SDL_Renderer* gameRenderer() { return state.renderer; }

void gamePictureSize(int& width, int& height) {
    width = state.width;
    height = state.height;
}

void followDesktopScale() {
    SDL_Window* window = state.window;
    if (window == nullptr) return;
    const double scale = desktopScale(window);
    if (scale == state.scale) return;
    // A full screen or a maximised window takes the display's size whatever the scale.
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        followScale(state.scale, scale, state.width, state.height, width, height);
        SDL_SetWindowSize(window, width, height);
    }
    state.scale = scale;
}

// --- Start-up settings -------------------------------------------------------------------

int setGraphicsMode(int width, int height, int /*colourBits*/, int /*refreshRate*/) {
    // A window takes the desktop's colour depth and refresh rate whatever is asked.
    constexpr int maxWindowSide = 8192;
    if (width < 1 || height < 1 || width > maxWindowSide || height > maxWindowSide) return -1;
    state.width = width;
    state.height = height;
    return 0;
}

int ChangeWindowMode(int windowed) {
    // Only a window is offered: the game never asks for full screen.
    return windowed == 1 ? 0 : -1;
}

int setLogOutput(int /*enabled*/) {
    return 0;  // nothing here ever writes a log
}

int setWindowTitle(const char* sjisTitle) {
    if (sjisTitle == nullptr) return -1;
    std::strncpy(state.sjisTitle, sjisTitle, titleBytes - 1);
    state.sjisTitle[titleBytes - 1] = '\0';
    if (state.window != nullptr) {
        char title[titleBytes * 2];
        if (sjisToUtf8(state.sjisTitle, title, sizeof title)) {
            SDL_SetWindowTitle(state.window, title);
            setLegacyWindowTitle(state.window, title);
        }
    }
    return 0;
}

int setDrawTarget(int target) { return target == backBuffer ? 0 : -1; }

int setMouseCursorVisible(int visible) {
    state.cursorVisible = visible != 0;
    if (state.window != nullptr) SDL_ShowCursor(state.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    return 0;
}

Colour colourFromRgb(int red, int green, int blue) {
    auto channel = [](int value) { return static_cast<Colour>(value < 0 ? 0 : value > 255 ? 255 : value); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// --- Life cycle ----------------------------------------------------------------------------

int init() {
    if (state.window != nullptr) return 0;
    // Watched from the start, so that a request during the renderer probe still ends the game
    // with 0 once the window is up.
    watchEndRequests();
    RendererKind kind = chooseRenderer();
    // SDL names the window after the program's file unless told: a renamed copy, or the
    // program run under a wrapper, would lose the entry's icon. A player's own setting stays.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopEntry, 0);
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopEntry, 0);
    // A window should not ask the compositor to step aside: some switch compositing off for the
    // whole desktop while it is open, and the rest of the desktop flickers.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL holds off the screen saver and the display's sleep by default; a game played with the
    // mouse leaves them to the desktop, so one left on its menu does not keep the screen lit.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Windows: window sizes in each monitor's own pixels (the manifest says so too), so the
    // picture is drawn sharp at any scale instead of stretched by Windows' smoothing.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        stopWatchingEndRequests();
        return -1;
    }
    if (!driverShowsWindows(SDL_GetCurrentVideoDriver())) {
        quitSdl();
        return -1;
    }
    // Where SDL would put OpenGL behind the software renderer anyway (Wayland), OpenGL draws
    // the game itself, whatever the probe found, and at the output's own pixels: the window's
    // size stays in the desktop's units and the picture is fitted to its pixels.
    const bool windowPixels = driverHasWindowFramebuffer(SDL_GetCurrentVideoDriver());
    if (!windowPixels) kind = RendererKind::accelerated;
    // Joypads are optional: the game runs on without them.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    // The click that makes the window active is a press inside it like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    char title[titleBytes * 2];
    if (!sjisToUtf8(state.sjisTitle, title, sizeof title)) title[0] = '\0';
    // Made for OpenGL at once when it will draw, so SDL need not make the window again.
    // Resizable, because some window managers (openbox) keep a window of fixed size at that
    // size even in their full screen; the picture is scaled to whatever size the window gets.
    // Hidden until its title and icon are all set, so a window manager never shows others.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                         (kind == RendererKind::accelerated ? SDL_WINDOW_OPENGL : 0) |
                         (windowPixels ? 0 : SDL_WINDOW_ALLOW_HIGHDPI);
    state.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    state.width, state.height, flags);
    // Never smaller than the game's own picture, which would lose its pixels.
    if (state.window != nullptr) {
        SDL_SetWindowMinimumSize(state.window, state.width, state.height);
        sizeForDesktop(state.window);
    }
    if (state.window != nullptr) state.renderer = createRenderer(state.window, kind);
    if (state.renderer == nullptr) {
        if (state.window != nullptr) SDL_DestroyWindow(state.window);
        state.window = nullptr;
        quitSdl();
        return -1;
    }

    setLegacyWindowTitle(state.window, title);
    showGameIcon(state.window);
    SDL_ShowWindow(state.window);
    // Typing is never read: without text input an input method cannot swallow keys.
    SDL_StopTextInput();
    SDL_ShowCursor(state.cursorVisible ? SDL_ENABLE : SDL_DISABLE);

    startLoop();
    // A window manager may already have given the window another size.
    startWindowEvents();
    startFrames();
    // Without a face the text simply draws nothing; the game still runs.
    textOpen(state.renderer);
    return 0;
}

int end() {
    forgetFrames();
    releaseScaledPicture();
    releasePictures();
    closeAllPads();
    if (state.renderer != nullptr) {
        textClose();
        SDL_DestroyRenderer(state.renderer);
    }
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.renderer = nullptr;
    state.window = nullptr;
    quitSdl();
    return 0;
}

}  // namespace platform
