// Joypads: any button, hat or stick of any pad counts as input; pads come and go while running.
#include <SDL.h>

#include "platform/internal.h"

namespace platform {

namespace {

constexpr int maxPads = 8;

// A joypad: opened as a game controller when SDL knows its layout, else as a plain joystick.
struct Pad {
    SDL_GameController* controller;
    SDL_Joystick* joystick;
    SDL_JoystickID id;
};

Pad pads[maxPads] = {};

// A stick has to leave the centre by about a quarter of its travel to count: worn sticks
// rest off centre.
constexpr int stickDeadZone = 8000;

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.joystick != nullptr && pad.id == id) return &pad;
    return nullptr;
}

void openPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || findPad(id) != nullptr) return;
    for (Pad& pad : pads) {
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

}  // namespace

// SDL announces the joypads present at start-up the same way as ones plugged in later.
void notePadDevice(const SDL_JoyDeviceEvent& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        openPad(event.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        if (Pad* pad = findPad(event.which)) closePad(*pad);
    }
}

bool anyPadInput() {
    for (const Pad& pad : pads) {
        if (pad.controller != nullptr && controllerHasInput(pad.controller)) return true;
        if (pad.controller == nullptr && pad.joystick != nullptr && joystickHasInput(pad.joystick))
            return true;
    }
    return false;
}

bool anyPadOpen() {
    for (const Pad& pad : pads)
        if (pad.joystick != nullptr) return true;
    return false;
}

void closeAllPads() {
    for (Pad& pad : pads) closePad(pad);
}

}  // namespace platform
