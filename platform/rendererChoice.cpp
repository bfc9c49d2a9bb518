// The renderer choice: accelerated only where real hardware is behind OpenGL.
#include <SDL.h>

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "platform/internal.h"
#include "platform/target.h"

namespace platform {

namespace {

// Mesa's software drivers, and Windows' own OpenGL 1.1 where no driver is installed.
bool namesSoftwareRasteriser(const char* glRenderer) {
    char lower[256] = {};
    for (std::size_t i = 0; i + 1 < sizeof lower && glRenderer[i] != '\0'; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(glRenderer[i])));
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "gdi generic"})
        if (std::strstr(lower, name) != nullptr) return true;
    return false;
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

}  // namespace

// Nothing is released: the caller's process ends straight after.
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

// The one place the renderer is chosen. Where OpenGL is only a software rasteriser (as
// under Xvfb), SDL's OpenGL renderer costs about four times the CPU and 85 MB more memory
// than its software renderer drawing into X11 shared memory, and its vsync is imitated;
// on a real GPU the accelerated renderer is cheap and paces by vsync.
RendererKind chooseRenderer() {
    return openGlIsHardware() ? RendererKind::accelerated : RendererKind::software;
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

bool drawsIntoWindowSurface(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool driverHasWindowFramebuffer(const char* driver) {
    if (driver == nullptr) return false;
    for (const char* own : {"x11", "windows", "emscripten"})
        if (std::strcmp(driver, own) == 0) return true;
    return false;
}

bool driverShowsWindows(const char* driver) {
    if (driver == nullptr) return false;
    for (const char* invisible : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, invisible) == 0) return false;
    return true;
}

}  // namespace platform
