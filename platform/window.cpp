// The window: start-up settings, init and end, each frame's events, focus and rest, its game
// steps, the picture fitted to the window's size, clear, flip with its pacing, and the clock.
#include <SDL.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/endRequests.h"
#include "platform/eventWait.h"
#include "platform/framePacing.h"
#include "platform/internal.h"
#include "platform/legacyTitle.h"
#include "platform/pictureFit.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/stepClock.h"
#include "platform/text.h"
#include "platform/windowPixels.h"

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
    // The window's contents may be gone (exposed, restored, resized, the device lost) and
    // nothing has been presented since; true before the first frame.
    bool contentsLost = true;
    // The renderer draws into the window's own surface, which keeps each frame and can be
    // pushed in parts (SDL's software renderer).
    bool drawsIntoWindowSurface = false;
    // Where the game's picture lies in the window: drawing in the renderer's pixels, the
    // pointer in the window's. Only when scaled is anything mapped.
    PictureFit drawFit;
    PictureFit pointerFit;
    bool scaled = false;
    FramePacer pacer;
    // The game steps each frame runs, and whether the game rests.
    FrameLoop loop;
    int stepsThisFrame = 0;
};

WindowState state;

int displayRefreshRate() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Frames keep to the display's retraces where presenting waits for them; elsewhere nothing
// on screen waits for a frame, so they keep to the game's steps.
void resetPacing() {
    const std::int64_t period = state.pacer.vsyncPaces ? refreshPeriodNs(displayRefreshRate()) : stepPeriodNs;
    state.pacer.grid = FrameGrid{period, 0};
    state.pacer.watch = PresentWatch{};
}

// Sets where the game's picture goes in the window. The game's own size draws as it is;
// another (a window manager's full screen) scales the picture to fit, aspect kept, centred,
// through the renderer's viewport and scale, so every draw, text included, follows.
void fitPictureToWindow() {
    int outputWidth = 0;
    int outputHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    if (SDL_GetRendererOutputSize(state.renderer, &outputWidth, &outputHeight) != 0) return;
    SDL_GetWindowSize(state.window, &windowWidth, &windowHeight);
    state.drawFit = fitPicture(outputWidth, outputHeight, state.width, state.height);
    state.pointerFit = fitPicture(windowWidth, windowHeight, state.width, state.height);
    const bool wasScaled = state.scaled;
    state.scaled = !fitIsIdentity(state.drawFit, state.width, state.height) ||
                   !fitIsIdentity(state.pointerFit, state.width, state.height);
    if (!state.scaled && !wasScaled) return;
    // The viewport is taken in the renderer's pixels while the scale is 1.
    SDL_RenderSetScale(state.renderer, 1.0f, 1.0f);
    if (!state.scaled) {
        SDL_RenderSetViewport(state.renderer, nullptr);
        return;
    }
    const PictureFit& fit = state.drawFit;
    const SDL_Rect place{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderSetViewport(state.renderer, &place);
    SDL_RenderSetScale(state.renderer, static_cast<float>(fit.width) / state.width,
                       static_cast<float>(fit.height) / state.height);
}

// Draws the last frame presented again and presents it, without a game step: the game stands
// still while inactive, but its window must not show what covered it, or stay black.
void presentLastFrameAgain() {
    // A frame too large for its record is not drawn; the buffer is presented as it stands,
    // which the software renderer keeps.
    redrawLastFrame();
    SDL_RenderPresent(state.renderer);
    state.contentsLost = false;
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
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitPictureToWindow();
        state.contentsLost = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        state.contentsLost = true;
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
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            noteInputEvent(event);
            state.loop.resting = false;
            break;
        case SDL_JOYAXISMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A stick resting inside its dead zone is no input, however it trembles.
            if (anyPadInput()) state.loop.resting = false;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Direct3D lost its device or its targets' contents (Windows).
            state.contentsLost = true;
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
    if (windowPixelsWiped()) state.contentsLost = true;
    // Otherwise the next step draws the window anew anyway.
    if (state.contentsLost && standsStill(state.loop, state.active) && state.renderer != nullptr)
        presentLastFrameAgain();
}

void windowToGamePixels(int& x, int& y) {
    if (state.scaled) windowToPicture(state.pointerFit, state.width, state.height, x, y);
}

void gamePictureSize(int& width, int& height) {
    width = state.width;
    height = state.height;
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
    // The click that makes the window active is a press inside it like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    char title[titleBytes * 2];
    if (!sjisToUtf8(state.sjisTitle, title, sizeof title)) title[0] = '\0';
    // Made for OpenGL at once when it will draw, so SDL need not make the window again.
    // Resizable, because some window managers (openbox) keep a window of fixed size at that
    // size even in their full screen; the picture is scaled to whatever size the window gets.
    // Hidden until its title and icon are all set, so a window manager never shows others.
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE |
                         (kind == RendererKind::accelerated ? SDL_WINDOW_OPENGL : 0);
    state.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    state.width, state.height, flags);
    // Never smaller than the game's own picture, which would lose its pixels.
    if (state.window != nullptr) SDL_SetWindowMinimumSize(state.window, state.width, state.height);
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
    // A window manager may already have given the window another size.
    state.scaled = false;
    fitPictureToWindow();

    // Typing is never read: without text input an input method cannot swallow keys.
    SDL_StopTextInput();
    SDL_ShowCursor(state.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    state.active = true;
    state.closed = false;
    state.contentsLost = true;
    state.loop = FrameLoop{};
    state.stepsThisFrame = 0;
    state.drawsIntoWindowSurface = drawsIntoWindowSurface(state.renderer);
    state.pacer.vsyncPaces = presentWaitsForVsync(state.renderer);
    resetPacing();
    // Without a face the text simply draws nothing; the game still runs.
    textOpen(state.renderer);
    return 0;
}

int end() {
    forgetFrames();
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
    // A tap is kept until a step has read it: a frame that runs none passes it on.
    if (state.stepsThisFrame > 0) forgetTaps();
    state.stepsThisFrame = 0;
    handlePendingEvents();
    // Standing still (another window active, or the game at rest), the game sleeps until
    // something happens, and keeps answering its window meanwhile. SDL reads joypads only by
    // polling, so with one plugged in the wait is a step long; without, it ends only to look
    // for joypads plugged in.
    constexpr int padlessWaitMs = 3000;
    while (waitsForEvents() && !state.closed && standsStill(state.loop, state.active)) {
        if (anyPadOpen())
            sleepUntilNs(monotonicNs() + stepPeriodNs);
        else
            waitForEvents(state.window, padlessWaitMs);
        handlePendingEvents();
    }
    return state.closed ? -1 : 0;
}

int stepsDue() {
    state.stepsThisFrame = frameSteps(state.loop, state.active, monotonicNs());
    return state.stepsThisFrame;
}

int restUntilInput() {
    state.loop.resting = true;
    return 0;
}

int clearBackBuffer() {
    noteClear();
    return state.renderer != nullptr ? 0 : -1;
}

int paintClear() {
    if (state.renderer == nullptr) return -1;
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    return SDL_RenderClear(state.renderer) == 0 ? 0 : -1;
}

void paintBlack(const Area& area) {
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(state.renderer, &rect);
}

int flip() {
    if (state.renderer == nullptr) return -1;
    // In parts only while the window's pixels are the game's own, unscaled.
    const bool presented = pushFrame(state.contentsLost, state.drawsIntoWindowSurface && !state.scaled);
    if (presented) state.contentsLost = false;
    sleepUntilNs(paceFrame(state.pacer, presented, monotonicNs()));
    return 0;
}

int clockMs() {
    // The system's monotonic clock, as the game's timer wants: it runs while the game waits.
    return static_cast<int>((monotonicNs() / 1000000) & 0x7fffffff);
}

}  // namespace platform
