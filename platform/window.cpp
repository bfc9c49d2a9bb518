// The window: start-up settings, init and end, each frame's events and focus, clear, flip
// with its pacing, and the game's clock.
#include <SDL.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/endRequests.h"
#include "platform/framePacing.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr int titleBytes = 256;

struct WindowState {
    // Start-up settings, kept until init() uses them.
    int width = 640;
    int height = 480;
    bool cursorVisible = true;
    char sjisTitle[titleBytes] = "";

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool active = true;  // from the start: no focus event need arrive first
    bool closed = false;
    bool vsyncPaces = false;  // presenting waits for the display, so flip need not sleep
    FrameGrid grid;
    PresentWatch presentWatch;
};

WindowState state;

int displayRefreshRate() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void resetPacing() {
    state.grid = FrameGrid{refreshPeriodNs(displayRefreshRate()), 0};
    state.presentWatch = PresentWatch{};
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        state.closed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        state.active = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        state.active = false;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        resetPacing();
        break;
    default:
        break;
    }
}

// Undoes init() from the point where SDL is running.
void quitSdl() {
    SDL_Quit();
    stopWatchingEndRequests();
}

}  // namespace

SDL_Window* gameWindow() { return state.window; }
SDL_Renderer* gameRenderer() { return state.renderer; }
bool windowActive() { return state.active; }

void handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            state.closed = true;
            break;
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
            noteTap(event);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            notePadDevice(event.jdevice);
            break;
        default:
            break;
        }
    }
    if (endRequested()) state.closed = true;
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
        if (sjisToUtf8(state.sjisTitle, title, sizeof title)) SDL_SetWindowTitle(state.window, title);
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
    const RendererKind kind = chooseRenderer();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        stopWatchingEndRequests();
        return -1;
    }
    if (!driverShowsWindows(SDL_GetCurrentVideoDriver())) {
        quitSdl();
        return -1;
    }
    // Joypads are optional: the game runs on without them.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);

    char title[titleBytes * 2];
    if (!sjisToUtf8(state.sjisTitle, title, sizeof title)) title[0] = '\0';
    // Made for OpenGL at once when it will draw, so SDL need not make the window again.
    const Uint32 flags =
        SDL_WINDOW_SHOWN | (kind == RendererKind::accelerated ? SDL_WINDOW_OPENGL : 0);
    state.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    state.width, state.height, flags);
    if (state.window != nullptr) state.renderer = createRenderer(state.window, kind);
    if (state.renderer == nullptr) {
        if (state.window != nullptr) SDL_DestroyWindow(state.window);
        state.window = nullptr;
        quitSdl();
        return -1;
    }

    // Typing is never read: without text input an input method cannot swallow keys.
    SDL_StopTextInput();
    SDL_ShowCursor(state.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    state.active = true;
    state.closed = false;
    state.vsyncPaces = presentWaitsForVsync(state.renderer);
    resetPacing();
    // Without a face the text simply draws nothing; the game still runs.
    textOpen(state.renderer);
    return 0;
}

int end() {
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

// --- The frame -----------------------------------------------------------------------------

int processMessages() {
    if (state.window == nullptr) return -1;
    forgetTaps();
    handlePendingEvents();
    // While another window is active the game stands still, but keeps answering events.
    constexpr std::int64_t inactivePollNs = 10000000;
    while (waitsWhileInactive() && !state.closed && !state.active) {
        sleepUntilNs(monotonicNs() + inactivePollNs);
        handlePendingEvents();
    }
    return state.closed ? -1 : 0;
}

int clearBackBuffer() {
    if (state.renderer == nullptr) return -1;
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    return SDL_RenderClear(state.renderer) == 0 ? 0 : -1;
}

int flip() {
    if (state.renderer == nullptr) return -1;
    SDL_RenderPresent(state.renderer);
    const std::int64_t now = monotonicNs();
    if (state.vsyncPaces) {
        if (!presentsOutrunDisplay(state.presentWatch, now, state.grid.periodNs)) return 0;
        // Vsync was granted but presents do not wait: the clock paces from here on.
        state.vsyncPaces = false;
    }
    sleepUntilNs(nextFrameDeadline(state.grid, now));
    return 0;
}

int clockMs() {
    // The system's monotonic clock, as the game's timer wants: it runs while the game waits.
    return static_cast<int>((monotonicNs() / 1000000) & 0x7fffffff);
}

}  // namespace platform
