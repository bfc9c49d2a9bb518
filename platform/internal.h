// What the platform's own files share with each other; never included by app/ or game/.
#pragma once

namespace platform {

// Creates a hidden OpenGL window and asks OpenGL who draws: false for a software rasteriser
// or when OpenGL cannot be had at all. Loads the OpenGL driver into this process and leaves
// it there, so a target calls it where that costs nothing (a child process about to end).
bool openGlDrawsInHardware();

// For a loop driver that must not block (waitsWhileInactive() false), called before each
// frame: true while the window is inactive, so that no frame runs and the game stands still
// as processMessages would hold it; pending events are handled meanwhile. False once the
// window is active again or closed, when runFrame goes on as usual.
bool holdWhileInactive();

}  // namespace platform
