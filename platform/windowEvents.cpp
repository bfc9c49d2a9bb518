// The window's events, each frame: input handed to input.cpp, focus and rest to the loop,
// closing, and the picture fitted to the window's size.
#include <SDL.h>

#include "platform/frameLoop.h"
#include "platform/internal.h"
#include "platform/pictureFit.h"
#include "platform/target.h"

namespace platform {

namespace {

struct WindowEvents {
    bool closed = false;
    // Where the game's picture lies in the window: drawing in the renderer's pixels, the
    // pointer in the window's. Only when scaled is anything mapped.
    PictureFit drawFit;
    PictureFit pointerFit;
    bool scaled = false;
};

WindowEvents state;

// Sets where the game's picture goes in the window. The game's own size draws as it is;
// another (a window manager's full screen) scales the picture to fit, aspect kept, centred,
// through the renderer's viewport and scale, so every draw, text included, follows.
void fitPictureToWindow() {
    SDL_Renderer* renderer = gameRenderer();
    int width = 0;
    int height = 0;
    gamePictureSize(width, height);
    int outputWidth = 0;
    int outputHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
    SDL_GetWindowSize(gameWindow(), &windowWidth, &windowHeight);
    state.drawFit = fitPicture(outputWidth, outputHeight, width, height);
    state.pointerFit = fitPicture(windowWidth, windowHeight, width, height);
    const bool wasScaled = state.scaled;
    state.scaled = !fitIsIdentity(state.drawFit, width, height) || !fitIsIdentity(state.pointerFit, width, height);
    if (!state.scaled && !wasScaled) return;
    // The viewport is taken in the renderer's pixels while the scale is 1.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    if (!state.scaled) {
        SDL_RenderSetViewport(renderer, nullptr);
        return;
    }
    const PictureFit& fit = state.drawFit;
    const SDL_Rect place{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderSetViewport(renderer, &place);
    SDL_RenderSetScale(renderer, static_cast<float>(fit.width) / width, static_cast<float>(fit.height) / height);
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        state.closed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        noteFocus(frameLoop(), true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        noteFocus(frameLoop(), false);
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        resetPacing();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitPictureToWindow();
        noteContentsLost();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        noteContentsLost();
        break;
    default:
        break;
    }
}

}  // namespace

void startWindowEvents() {
    state = WindowEvents{};
    fitPictureToWindow();
}

bool windowClosed() { return state.closed; }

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
            noteInput(frameLoop());
            break;
        case SDL_JOYAXISMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A stick resting inside its dead zone is no input, however it trembles.
            if (anyPadInput()) noteInput(frameLoop());
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Direct3D lost its device or its targets' contents (Windows).
            noteContentsLost();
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
    if (windowPixelsWiped()) noteContentsLost();
}

bool pictureScaled() { return state.scaled; }

void windowToGamePixels(int& x, int& y) {
    if (!state.scaled) return;
    int width = 0;
    int height = 0;
    gamePictureSize(width, height);
    windowToPicture(state.pointerFit, width, height, x, y);
}

}  // namespace platform
