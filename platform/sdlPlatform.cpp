// The platform over SDL2: window and renderer, pictures, input, frame pacing and the clock.
#include "platform/platform.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

#include "platform/clock.h"
#include "platform/endRequests.h"
#include "platform/framePacing.h"
#include "platform/internal.h"
#include "platform/keyCodes.h"
#include "platform/pngDecode.h"
#include "platform/pointer.h"
#include "platform/rendererProbe.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr int maxPictures = 64;
constexpr int maxPads = 8;
constexpr int titleBytes = 256;

struct Picture {
    SDL_Texture* texture;
    int width;
    int height;
    // Every pixel's alpha is 255: blending would change nothing, so it is skipped (a plain
    // copy costs the software renderer far less than a blend).
    bool opaque;
};

// A joypad: opened as a game controller when SDL knows its layout, else as a plain joystick.
struct Pad {
    SDL_GameController* controller;
    SDL_Joystick* joystick;
    SDL_JoystickID id;
};

struct SdlPlatform {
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
    // Presses seen among this frame's events: a tap shorter than a frame is over before the
    // state is read, and would be lost without them.
    Uint8 keysPressedThisFrame[SDL_NUM_SCANCODES] = {};
    Uint32 buttonsPressedThisFrame = 0;
    FrameGrid grid;
    PresentWatch presentWatch;
    Picture pictures[maxPictures] = {};
    Pad pads[maxPads] = {};
};

SdlPlatform state;

// --- Renderer choice -------------------------------------------------------------------

enum class RendererKind { software, accelerated };

bool namesSoftwareRasteriser(const char* glRenderer) {
    char lower[256] = {};
    for (std::size_t i = 0; i + 1 < sizeof lower && glRenderer[i] != '\0'; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(glRenderer[i])));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr"})
        if (std::strstr(lower, name) != nullptr) return true;
    return false;
}

// The one place the renderer is chosen. Where OpenGL is only a software rasteriser (as
// under Xvfb), SDL's OpenGL renderer costs about four times the CPU and 85 MB more memory
// than its software renderer drawing into X11 shared memory, and its vsync is imitated;
// on a real GPU the accelerated renderer is cheap and paces by vsync.
RendererKind chooseRenderer() {
    return openGlIsHardware() ? RendererKind::accelerated : RendererKind::software;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    // "0" keeps SDL from putting an OpenGL framebuffer behind the software renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Batching only pays where draws go to a GPU. Here every draw is a blit either way, and
    // unbatched the command queue stays a few entries long instead of growing, by one heap
    // block each time, to the most draws a frame has had, which a rising level keeps raising.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createRenderer(SDL_Window* window, RendererKind kind) {
    if (kind == RendererKind::accelerated) {
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer != nullptr) return renderer;
    }
    return createSoftwareRenderer(window);
}

bool presentWaitsForVsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// SDL falls back to these without a display; a game nobody can see has failed to start.
bool driverShowsWindows(const char* driver) {
    if (driver == nullptr) return false;
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return false;
    return true;
}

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

// --- Joypads ---------------------------------------------------------------------------

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : state.pads)
        if (pad.joystick != nullptr && pad.id == id) return &pad;
    return nullptr;
}

// SDL announces the joypads present at start-up the same way as ones plugged in later.
void openPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || findPad(id) != nullptr) return;
    for (Pad& pad : state.pads) {
        if (pad.joystick != nullptr) continue;
        SDL_GameController* controller =
            SDL_IsGameController(deviceIndex) ? SDL_GameControllerOpen(deviceIndex) : nullptr;
        SDL_Joystick* joystick = controller != nullptr ? SDL_GameControllerGetJoystick(controller)
                                                       : SDL_JoystickOpen(deviceIndex);
        if (joystick != nullptr) pad = Pad{controller, joystick, id};
        return;
    }
}

void closePad(Pad& pad) {
    if (pad.controller != nullptr)
        SDL_GameControllerClose(pad.controller);
    else if (pad.joystick != nullptr)
        SDL_JoystickClose(pad.joystick);
    pad = Pad{};
}

// A stick has to leave the centre by about a quarter of its travel to count: worn sticks
// rest off centre.
constexpr int stickDeadZone = 8000;

bool controllerHasInput(SDL_GameController* controller) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)))
            return true;
    // Sticks centre on 0; triggers rest at 0 and count as buttons once pressed past the zone.
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        const int value =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
        if (value > stickDeadZone || value < -stickDeadZone) return true;
    }
    return false;
}

bool joystickHasInput(SDL_Joystick* joystick) {
    for (int button = 0; button < SDL_JoystickNumButtons(joystick); ++button)
        if (SDL_JoystickGetButton(joystick, button)) return true;
    for (int hat = 0; hat < SDL_JoystickNumHats(joystick); ++hat)
        if (SDL_JoystickGetHat(joystick, hat) != SDL_HAT_CENTERED) return true;
    // Measured from where the axis rested when opened: an unknown pad's trigger or throttle
    // rests at one end, which is not a direction.
    for (int axis = 0; axis < SDL_JoystickNumAxes(joystick); ++axis) {
        Sint16 rest = 0;
        if (!SDL_JoystickGetAxisInitialState(joystick, axis, &rest)) rest = 0;
        const int moved = SDL_JoystickGetAxis(joystick, axis) - rest;
        if (moved > stickDeadZone || moved < -stickDeadZone) return true;
    }
    return false;
}

bool anyPadInput() {
    for (const Pad& pad : state.pads) {
        if (pad.controller != nullptr && controllerHasInput(pad.controller)) return true;
        if (pad.controller == nullptr && pad.joystick != nullptr && joystickHasInput(pad.joystick))
            return true;
    }
    return false;
}

// --- Events, keys and mouse --------------------------------------------------------------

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

// Key events only mark taps: the game reads key state once a frame, and a repeat of a key
// held down changes nothing.
void handlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            state.closed = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
                state.keysPressedThisFrame[event.key.keysym.scancode] = 1;
            break;
        case SDL_MOUSEBUTTONDOWN:  // only ever for presses inside the window
            state.buttonsPressedThisFrame |= SDL_BUTTON(event.button.button);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_JOYDEVICEADDED:
            openPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (Pad* pad = findPad(event.jdevice.which)) closePad(*pad);
            break;
        default:
            break;
        }
    }
    if (endRequested()) state.closed = true;
}

bool anyKeyDown() {
    char keyStates[keyCount];
    fetchKeyStates(keyStates);
    for (int code = 0; code < keyCount; ++code)
        if (keyStates[code] == 1 && keyCountsAsInput(code)) return true;
    return false;
}

// A button held outside the window shows in the pointer's state too, so the client area is
// tested here, both edges included.
bool mouseDownInClientArea() {
    if (state.window == nullptr || !state.active) return false;
    if (state.buttonsPressedThisFrame != 0) return true;
    int x = 0;
    int y = 0;
    if (clientPointer(state.window, &x, &y) == 0) return false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

const Picture* pictureAt(GraphicHandle handle) {
    if (handle < 0 || handle >= maxPictures) return nullptr;
    const Picture& picture = state.pictures[handle];
    return picture.texture != nullptr ? &picture : nullptr;
}

bool allOpaque(const PngPixels& pixels) {
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] != 255) return false;
    return true;
}

// An opaque picture is stored in the window's own pixel format, so drawing it is a straight
// copy of rows; converting it on every draw costs the software renderer about five times as
// much. A picture with alpha stays ARGB8888, which SDL blends into the window fastest.
SDL_Texture* makeTexture(PngPixels& pixels, bool opaque) {
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (decoded == nullptr) return nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(state.window);
    if (opaque && windowFormat != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(windowFormat))
        format = windowFormat;
    SDL_Surface* native = SDL_ConvertSurfaceFormat(decoded, format, 0);
    SDL_FreeSurface(decoded);
    if (native == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(state.renderer, native);
    SDL_FreeSurface(native);
    return texture;
}

}  // namespace

// Nothing is released: the caller's process ends straight after (see internal.h).
bool openGlDrawsInHardware() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* probe =
        SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr || SDL_GL_CreateContext(probe) == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRendererName = 0x1F01;  // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
    return name != nullptr && !namesSoftwareRasteriser(reinterpret_cast<const char*>(name));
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
    const RendererKind kind = chooseRenderer();
    watchEndRequests();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        stopWatchingEndRequests();
        return -1;
    }
    if (!driverShowsWindows(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        stopWatchingEndRequests();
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
        SDL_Quit();
        stopWatchingEndRequests();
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
    for (Picture& picture : state.pictures) {
        if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
        picture = Picture{};
    }
    for (Pad& pad : state.pads) closePad(pad);
    if (state.renderer != nullptr) {
        textClose();
        SDL_DestroyRenderer(state.renderer);
    }
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.renderer = nullptr;
    state.window = nullptr;
    SDL_Quit();
    stopWatchingEndRequests();
    return 0;
}

// --- The frame -----------------------------------------------------------------------------

int processMessages() {
    if (state.window == nullptr) return -1;
    std::memset(state.keysPressedThisFrame, 0, sizeof state.keysPressedThisFrame);
    state.buttonsPressedThisFrame = 0;
    handlePendingEvents();
    // While another window is active the game stands still, but keeps answering events.
    constexpr std::int64_t inactivePollNs = 10000000;
    while (waitsWhileInactive() && !state.closed && !state.active) {
        sleepUntilNs(monotonicNs() + inactivePollNs);
        handlePendingEvents();
    }
    return state.closed ? -1 : 0;
}

bool holdWhileInactive() {
    if (state.window == nullptr || state.closed) return false;
    // SDL marks the window the moment focus goes or comes, before its event is handled, so
    // the events stay queued for the frame that follows, as processMessages would see them.
    if ((SDL_GetWindowFlags(state.window) & SDL_WINDOW_INPUT_FOCUS) != 0) return false;
    handlePendingEvents();
    return !state.closed;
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

// --- Pictures ------------------------------------------------------------------------------

GraphicHandle loadPicture(const char* sjisPath) {
    if (state.renderer == nullptr || sjisPath == nullptr) return noPicture;
    int slot = 0;
    while (slot < maxPictures && state.pictures[slot].texture != nullptr) ++slot;
    if (slot == maxPictures) return noPicture;

    PngPixels pixels;
    if (!readPngFileSjis(sjisPath, pixels)) return noPicture;
    const bool opaque = allOpaque(pixels);
    SDL_Texture* texture = makeTexture(pixels, opaque);
    if (texture == nullptr) return noPicture;
    state.pictures[slot] = Picture{texture, pixels.width, pixels.height, opaque};
    return slot;
}

int drawPicture(int x, int y, GraphicHandle handle, int useAlpha) {
    const Picture* picture = pictureAt(handle);
    if (picture == nullptr || state.renderer == nullptr) return -1;
    const bool blend = useAlpha != 0 && !picture->opaque;
    SDL_SetTextureBlendMode(picture->texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect place = {x, y, picture->width, picture->height};
    return SDL_RenderCopy(state.renderer, picture->texture, nullptr, &place) == 0 ? 0 : -1;
}

// --- Input ---------------------------------------------------------------------------------

int fetchKeyStates(char keyStates[keyCount]) {
    std::memset(keyStates, 0, keyCount);
    int scancodes = 0;
    const Uint8* down = SDL_GetKeyboardState(&scancodes);
    for (int scancode = 0; scancode < scancodes && scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (down[scancode] == 0 && state.keysPressedThisFrame[scancode] == 0) continue;
        const int code = directInputCode(scancode);
        if (code != 0) keyStates[code] = 1;
    }
    return 0;
}

int anyInput(int sources) {
    if ((sources & inputKeyboard) != 0 && anyKeyDown()) return inputKeyboard;
    if ((sources & inputJoypad) != 0 && anyPadInput()) return inputJoypad;
    if ((sources & inputMouse) != 0 && mouseDownInClientArea()) return inputMouse;
    return 0;
}

int mouseButtons() {
    const Uint32 buttons =
        clientPointer(state.window, nullptr, nullptr) | state.buttonsPressedThisFrame;
    // Left, right, middle: the order the game's mask names them in.
    int mask = 0;
    if (buttons & SDL_BUTTON_LMASK) mask |= mouseLeft;
    if (buttons & SDL_BUTTON_RMASK) mask |= 2;
    if (buttons & SDL_BUTTON_MMASK) mask |= 4;
    if (buttons & SDL_BUTTON_X1MASK) mask |= 8;
    if (buttons & SDL_BUTTON_X2MASK) mask |= 16;
    return mask;
}

int pointerPosition(int* x, int* y) {
    int clientX = 0;
    int clientY = 0;
    clientPointer(state.window, &clientX, &clientY);
    if (x != nullptr) *x = clientX;
    if (y != nullptr) *y = clientY;
    return state.window != nullptr ? 0 : -1;
}

int clockMs() {
    // The system's monotonic clock, as the game's timer wants: it runs while the game waits.
    return static_cast<int>((monotonicNs() / 1000000) & 0x7fffffff);
}

}  // namespace platform
