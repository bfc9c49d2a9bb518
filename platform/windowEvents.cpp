// The window's events, each frame: input handed to input.cpp, focus and rest to the loop,
// closing, and the picture fitted again to a window of a new size.
#include <SDL.h>

#include "platform/frameLoop.h"
#include "platform/internal.h"
#include "platform/keyCodes.h"
#include "platform/target.h"

namespace platform {

namespace {

struct WindowEvents {
    bool closed = false;
};

WindowEvents state;

void fitPictureToWindow() {
    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(gameWindow(), &windowWidth, &windowHeight);
    gamePictureSize(width, height);
    fitPictureToOutput(gameRenderer(), windowWidth, windowHeight, width, height);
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
        followDesktopScale();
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
            // Still a key to the game too, as every key is.
            if (switchesFullScreen(event.key.keysym.scancode, event.key.keysym.mod, event.key.repeat != 0))
                toggleFullScreen(gameWindow());
            noteInputEvent(event);
            noteInput(frameLoop());
            break;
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

}  // namespace platform
