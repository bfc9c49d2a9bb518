// Keys, mouse buttons and the pointer as the game reads them: a snapshot taken once a frame.
#include <SDL.h>

#include <cstring>

#include "platform/internal.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/target.h"

namespace platform {

namespace {

// Presses seen among the events since a step last read them: a tap shorter than a frame is
// over before the state is read, and would be lost without them.
Uint8 keysTapped[SDL_NUM_SCANCODES] = {};
Uint32 buttonsTapped = 0;
// Buttons whose press began inside the client area and has not been seen released. A press
// on the title bar, the frame or another window brings no event of ours, so it never steers.
Uint32 buttonsPressedInside = 0;

// What every input call of one frame returns: read once, after the frame's events.
struct InputSnapshot {
    char keys[keyCount];
    int buttons;      // mouseButtons()'s mask
    int pointerX;     // in the game's pixels
    int pointerY;
    bool anyKey;      // a key that counts as input is down
    bool anyPad;      // a joypad shows a button, a hat or a stick past its dead zone
    bool mouseInside; // a button pressed inside is down, with the pointer on the picture
};

InputSnapshot snapshot = {};

// SDL numbers buttons from 1; a mask has room for 32 of them.
Uint32 buttonBit(Uint8 button) { return button >= 1 && button <= 32 ? SDL_BUTTON(button) : 0; }

int gameButtonMask(Uint32 buttons) {
    int mask = 0;
    if (buttons & SDL_BUTTON_LMASK) mask |= mouseLeft;
    if (buttons & SDL_BUTTON_RMASK) mask |= mouseRight;
    if (buttons & SDL_BUTTON_MMASK) mask |= mouseMiddle;
    if (buttons & SDL_BUTTON_X1MASK) mask |= mouseX1;
    if (buttons & SDL_BUTTON_X2MASK) mask |= mouseX2;
    return mask;
}

void readKeys(InputSnapshot& into) {
    std::memset(into.keys, 0, keyCount);
    into.anyKey = false;
    int scancodes = 0;
    const Uint8* down = SDL_GetKeyboardState(&scancodes);
    for (int scancode = 0; scancode < scancodes && scancode < SDL_NUM_SCANCODES; ++scancode) {
        if (down[scancode] == 0 && keysTapped[scancode] == 0) continue;
        const int code = directInputCode(scancode);
        if (code == 0) continue;
        into.keys[code] = 1;
        if (keyCountsAsInput(code)) into.anyKey = true;
    }
}

// The buttons the game sees down: pressed inside and still down, or tapped since the last step
// read them. The global state drops a press whose release never reached us (the focus lost
// mid-drag), so that no button stays down for ever. A press held from inside and dragged out
// is still down, so the client area is tested here, both edges included.
void readMouse(InputSnapshot& into, bool active) {
    int x = 0;
    int y = 0;
    const Uint32 global = clientPointer(gameWindow(), &x, &y);
    windowToGamePixels(x, y);
    buttonsPressedInside &= global;
    const Uint32 held = buttonsPressedInside | buttonsTapped;
    into.buttons = gameButtonMask(held);
    into.pointerX = x;
    into.pointerY = y;
    int width = 0;
    int height = 0;
    gamePictureSize(width, height);
    const bool onPicture = x >= 0 && x <= width && y >= 0 && y <= height;
    into.mouseInside = active && (buttonsTapped != 0 || (held != 0 && onPicture));
}

}  // namespace

void forgetTaps() {
    std::memset(keysTapped, 0, sizeof keysTapped);
    buttonsTapped = 0;
}

// Key events only mark taps: the game reads key state once a frame, and a repeat of a key
// held down changes nothing. Button events come only for presses that began inside the
// window (its releases follow the press wherever the pointer goes).
void noteInputEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        if (event.key.repeat == 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
            keysTapped[event.key.keysym.scancode] = 1;
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        buttonsTapped |= buttonBit(event.button.button);
        buttonsPressedInside |= buttonBit(event.button.button);
    } else if (event.type == SDL_MOUSEBUTTONUP) {
        buttonsPressedInside &= ~buttonBit(event.button.button);
    }
}

void takeInputSnapshot(bool active) {
    readKeys(snapshot);
    readMouse(snapshot, active);
    snapshot.anyPad = anyPadInput();
}

int fetchKeyStates(char keyStates[keyCount]) {
    std::memcpy(keyStates, snapshot.keys, keyCount);
    return 0;
}

int anyInput(int sources) {
    if ((sources & inputKeyboard) != 0 && snapshot.anyKey) return inputKeyboard;
    if ((sources & inputJoypad) != 0 && snapshot.anyPad) return inputJoypad;
    if ((sources & inputMouse) != 0 && snapshot.mouseInside) return inputMouse;
    return 0;
}

int mouseButtons() { return snapshot.buttons; }

int pointerPosition(int* x, int* y) {
    if (x != nullptr) *x = snapshot.pointerX;
    if (y != nullptr) *y = snapshot.pointerY;
    return gameWindow() != nullptr ? 0 : -1;
}

}  // namespace platform
