// What the platform's own files share with each other; never included by app/ or game/.
#pragma once

namespace platform {

// Creates a hidden OpenGL window and asks OpenGL who draws: false for a software rasteriser
// or when OpenGL cannot be had at all. Loads the OpenGL driver into this process and leaves
// it there, so a target calls it where that costs nothing (a child process about to end).
bool openGlDrawsInHardware();

}  // namespace platform
