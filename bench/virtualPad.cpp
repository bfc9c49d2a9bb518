// Preloaded into the game for a benchmark: a joypad plugged in from the start, made with SDL's
// virtual joysticks, so that what a plugged-in pad costs at rest can be measured on a machine
// without one.
#include <SDL.h>
#include <dlfcn.h>

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using InitFunction = int (*)(Uint32);
    static auto realInit = reinterpret_cast<InitFunction>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int result = realInit(flags);
    static bool attached = false;
    if (result == 0 && (flags & SDL_INIT_JOYSTICK) != 0 && !attached) {
        // A pad with SDL's standard layout: two sticks, two triggers, fifteen buttons.
        attached = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0) >= 0;
    }
    return result;
}
