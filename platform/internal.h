// What the platform's own files share with each other; never included by app/ or game/.
// Each service keeps its state static in its own file and offers these calls to the rest.
#pragma once

#include <SDL.h>

namespace platform {

// --- window.cpp: the window, its renderer and its events ---------------------------------

// The game's window and renderer; null before init() and after end().
SDL_Window* gameWindow();
SDL_Renderer* gameRenderer();
// False while another window has the focus; the game stands still then.
bool windowActive();
// Handles every pending event: window state, taps, joypads plugged in or out, requests to
// end. processMessages calls it each frame; a target whose loop the system drives calls it
// instead of running a frame while the window is inactive.
void handlePendingEvents();

// --- rendererChoice.cpp: which renderer draws --------------------------------------------

enum class RendererKind { software, accelerated };

// Asks the target (rendererProbe.h) whether OpenGL here is real hardware. Before SDL_Init.
RendererKind chooseRenderer();
// The renderer of that kind for window, falling back to software; null when none can be had.
SDL_Renderer* createRenderer(SDL_Window* window, RendererKind kind);
// True when presenting waits for the display's refresh, so flip need not sleep.
bool presentWaitsForVsync(SDL_Renderer* renderer);
// False for SDL's fallbacks without a display: a game nobody can see has failed to start.
bool driverShowsWindows(const char* driver);
// Creates a hidden OpenGL window and asks OpenGL who draws: false for a software rasteriser
// or when OpenGL cannot be had at all. Loads the OpenGL driver into this process and leaves
// it there, so a target calls it where that costs nothing (a child process about to end).
bool openGlDrawsInHardware();

// --- input.cpp: keys and mouse -----------------------------------------------------------

// Called at the start of each frame's events: taps seen in the last frame are forgotten.
void forgetTaps();
// A key or mouse button press among this frame's events, so a tap shorter than a frame,
// over before the state is read, still counts as down for this frame.
void noteTap(const SDL_Event& event);

// --- joypads.cpp -------------------------------------------------------------------------

// A joypad plugged in (also each one present at start-up) or pulled out.
void notePadDevice(const SDL_JoyDeviceEvent& event);
// True when any open joypad shows a button, a hat or a stick past the dead zone.
bool anyPadInput();
// Called by end(): closes every joypad.
void closeAllPads();

// --- pictures.cpp ------------------------------------------------------------------------

// Called by end() before the renderer goes: destroys every picture's texture.
void releasePictures();

}  // namespace platform
