// Keys, mouse buttons and the pointer as the game reads them, once a frame.
#include <SDL.h>

#include <cstring>

#include "platform/internal.h"
#include "platform/keyCodes.h"
#include "platform/pointer.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Presses seen among this frame's events: a tap shorter than a frame is over before the
// state is read, and would be lost without them.
Uint8 keysPressedThisFrame[SDL_NUM_SCANCODES] = {};
Uint32 buttonsPressedThisFrame = 0;
// Buttons whose press began inside the client area and has not been seen released. A press
// on the title bar, the frame or another window brings no event of ours, so it never steers.
Uint32 buttonsPressedInside = 0;

// SDL numbers buttons from 1; a mask has room for 32 of them.
Uint32 buttonBit(Uint8 button) { return button >= 1 && button <= 32 ? SDL_BUTTON(button) : 0; }

bool anyKeyDown() {
    char keyStates[keyCount];
    fetchKeyStates(keyStates);
    for (int code = 0; code < keyCount; ++code)
        if (keyStates[code] == 1 && keyCountsAsInput(code)) return true;
    return false;
}

// The pointer in the game's pixels: where the target reads it (pointer.h), scaled back while
// the picture is scaled to fit the window.
Uint32 pointerInGamePixels(int* x, int* y) {
    const Uint32 buttons = clientPointer(gameWindow(), x, y);
    windowToGamePixels(*x, *y);
    return buttons;
}

// The buttons the game sees down: pressed inside and still down, or tapped this frame. The
// global state drops a press whose release never reached us (the focus lost mid-drag), so
// that no button stays down for ever.
Uint32 buttonsHeld(Uint32 globalButtons) {
    buttonsPressedInside &= globalButtons;
    return buttonsPressedInside | buttonsPressedThisFrame;
}

// A press held from inside and dragged out is still down, so the client area is tested
// here, both edges included.
bool mouseDownInClientArea() {
    if (gameWindow() == nullptr || !windowActive()) return false;
    if (buttonsPressedThisFrame != 0) return true;
    int x = 0;
    int y = 0;
    if (buttonsHeld(pointerInGamePixels(&x, &y)) == 0) return false;
    int width = 0;
    int height = 0;
    gamePictureSize(width, height);
    return x >= 0 && x <= width && y >= 0 && y <= height;
}

}  // namespace

void forgetTaps() {
    std::memset(keysPressedThisFrame, 0, sizeof keysPressedThisFrame);
    buttonsPressedThisFrame = 0;
}

// Key events only mark taps: the game reads key state once a frame, and a repeat of a key
// held down changes nothing. Button events come only for presses that began inside the
// window (its releases follow the press wherever the pointer goes).
void noteInputEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat == 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
            keysPressedThisFrame[event.key.keysym.scancode] = 1;
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttonsPressedThisFrame |= buttonBit(event.button.button);
        buttonsPressedInside |= buttonBit(event.button.button);
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        buttonsPressedInside &= ~buttonBit(event.button.button);
    }
}

int fetchKeyStates(char keyStates[keyCount]) {
    std::memset(keyStates, 0, keyCount);
    int scancodes = 0;
    const Uint8* down = SDL_GetKeyboardState(&scancodes);
    for (int scancode = 0; scancode < scancodes && scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (down[scancode] == 0 && keysPressedThisFrame[scancode] == 0) continue;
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
    const Uint32 buttons = buttonsHeld(clientPointer(gameWindow(), nullptr, nullptr));
    int mask = 0;
    if (buttons & SDL_BUTTON_LMASK) mask |= mouseLeft;
    if (buttons & SDL_BUTTON_RMASK) mask |= mouseRight;
    if (buttons & SDL_BUTTON_MMASK) mask |= mouseMiddle;
    if (buttons & SDL_BUTTON_X1MASK) mask |= mouseX1;
    if (buttons & SDL_BUTTON_X2MASK) mask |= mouseX2;
    return mask;
}

int pointerPosition(int* x, int* y) {
    int clientX = 0;
    int clientY = 0;
    pointerInGamePixels(&clientX, &clientY);
    if (x != nullptr) *x = clientX;
    if (y != nullptr) *y = clientY;
    return gameWindow() != nullptr ? 0 : -1;
}

}  // namespace platform
