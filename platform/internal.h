// What the platform's own files share with each other; never included by app/ or game/.
// Each service keeps its state static in its own file and offers these calls to the rest.
#pragma once

#include <SDL.h>

#include "platform/frameLoop.h"
#include "platform/frameRecord.h"
#include "platform/platform.h"

namespace platform {

// --- window.cpp: the window's life ---------------------------------------------------------

// The game's window and renderer; null before init() and after end().
SDL_Window* gameWindow();
SDL_Renderer* gameRenderer();
// The game's picture size, as setGraphicsMode set it.
void gamePictureSize(int& width, int& height);
// Called when the window moved to another display: where that display's desktop scale differs,
// the window keeps its size in the desktop's units (Windows' monitors each have their own).
void followDesktopScale();

// --- loop.cpp: the loop's calls ------------------------------------------------------------

// Called by init(): the loop starts afresh, the window active.
void startLoop();
// The loop's state, for the events that end a rest or move the focus.
FrameLoop& frameLoop();

// --- windowEvents.cpp: each frame's events ---------------------------------------------------

// Called by init() once the window is shown: nothing closed, the picture fitted to the window.
void startWindowEvents();
// Handles every pending event: window state, input, joypads plugged in or out, requests to
// end; an input among them ends the game's rest. processMessages calls it each frame and after
// every wait.
void handlePendingEvents();
// True once the window was closed or the system asked the game to end.
bool windowClosed();

// --- scaledPicture.cpp: the picture on an output of another size ------------------------------

// Called at start-up and whenever the window's size or its output's may have changed: the
// picture is placed and scaled for renderer's output by the fit rule (pictureFit.h), and while
// it is scaled every draw goes into a texture of the picture's own size, which the present then
// shows scaled. Where that texture cannot be had the picture draws unscaled.
void fitPictureToOutput(SDL_Renderer* renderer, int windowWidth, int windowHeight, int pictureWidth,
                        int pictureHeight);
// True while the picture is shown scaled (or merely moved off the output's corner).
bool pictureScaled();
// The window's pointer coordinates (its units) turned into the game's pixels, through the fit.
void windowToGamePixels(int& x, int& y);
// While scaled: puts the picture on the output. The areas given (game pixels; all of it when
// null) are what changed since it was last shown. whole: the output is drawn all again, with
// its black bars; else only where the areas show, each one's output rectangle written into
// pushed. The output stays the renderer's target, for the present; drawIntoPicture turns the
// draws back to the picture.
void showScaledPicture(const Area* areas, int count, bool whole, SDL_Rect* pushed);
void drawIntoPicture();
// Called by end() before the renderer goes (and by tests with a renderer of their own).
void releaseScaledPicture();

// --- windowIcon.cpp ----------------------------------------------------------------------

// Called by init() once the window is made: the game's own icon on it. Without it the window
// keeps the system's.
void showGameIcon(SDL_Window* window);

// --- rendererChoice.cpp: which renderer draws --------------------------------------------

enum class RendererKind { software, accelerated };

// Asks the target (rendererProbe.h) whether OpenGL here is real hardware. Before SDL_Init.
RendererKind chooseRenderer();
// The renderer of that kind for window, falling back to software; null when none can be had.
SDL_Renderer* createRenderer(SDL_Window* window, RendererKind kind);
// True when presenting waits for the display's refresh, so flip need not sleep.
bool presentWaitsForVsync(SDL_Renderer* renderer);
// True for SDL's software renderer, which draws straight into the window's surface: what it
// drew stays there, and SDL_UpdateWindowSurfaceRects can push part of it.
bool drawsIntoWindowSurface(SDL_Renderer* renderer);
// False for SDL's fallbacks without a display: a game nobody can see has failed to start.
bool driverShowsWindows(const char* driver);
// True where SDL gives a window pixels of its own for the software renderer to draw into (X11's
// shared memory, Windows' GDI, a page's canvas). Elsewhere (Wayland) the software renderer
// reaches the screen only through an OpenGL texture, which draws at the window's size in the
// desktop's units, never its device pixels: there the accelerated renderer draws instead.
bool driverHasWindowFramebuffer(const char* driver);
// Creates a hidden OpenGL window and asks OpenGL who draws: false for a software rasteriser
// or when OpenGL cannot be had at all. Loads the OpenGL driver into this process and leaves
// it there, so a target calls it where that costs nothing (a child process about to end).
bool openGlDrawsInHardware();

// --- input.cpp: keys and mouse -----------------------------------------------------------

// Called at the start of a frame's events when the loop says a step has read the taps kept.
void forgetTaps();
// A key press, or a mouse button pressed or released, among this frame's events: a tap
// shorter than a frame, over before the state is read, still counts as down for this frame,
// and only a press that began inside the window holds a button down for the game.
void noteInputEvent(const SDL_Event& event);
// Called by processMessages once the frame's events are in: reads the keys, buttons, pointer
// and joypads once, with the taps kept, into the snapshot every input call of the frame
// returns unchanged. active: whether the window has the focus (a click counts only then).
void takeInputSnapshot(bool active);

// --- joypads.cpp -------------------------------------------------------------------------

// A joypad plugged in (also each one present at start-up) or pulled out.
void notePadDevice(const SDL_JoyDeviceEvent& event);
// True when any open joypad shows a button, a hat or a stick past the dead zone.
bool anyPadInput();
// True while a joypad is open: SDL reads pads by polling, so no wait on the window's events
// alone would see them.
bool anyPadOpen();
// Called by end(): closes every joypad.
void closeAllPads();

// --- pictures.cpp ------------------------------------------------------------------------

// Called by end() before the renderer goes: destroys every picture's texture.
void releasePictures();
// Draws a picture as drawPicture does, without recording it.
int paintPicture(int x, int y, GraphicHandle handle, int useAlpha);
// All that drawing the picture at (x, y) covers; empty for no picture.
Area pictureArea(int x, int y, GraphicHandle handle);

// --- framePush.cpp: painting, presenting and pacing ------------------------------------------

// Called by init() once the renderer is made: the window's contents are to be drawn whole, and
// pacing starts afresh for this renderer and display.
void startFrames();
// Called when the window moved to another display: pacing follows its refresh rate.
void resetPacing();
// The window's pixels may be gone (exposed, restored, resized, a device lost): the next present
// is whole.
void noteContentsLost();
// Called while the loop stands still: when the window lost its pixels, the frame last shown is
// presented again, so the window never shows what covered it or stays black.
void showLastFrameIfLost();
// Fills the back buffer with black, as clearBackBuffer does, without recording it.
int paintClear();
// Fills an area of the back buffer with black: the clear of a frame drawn in areas.
void paintBlack(const Area& area);
// Called by clearBackBuffer, drawPicture and drawText (after cutting its text) for each draw:
// the draw is recorded, to be painted at flip. No allocation: a frame with more draws than
// the record holds is painted as it goes instead, and pushed whole.
void noteClear();
void notePicture(int x, int y, GraphicHandle handle, int useAlpha);
void noteText(int x, int y, const char* sjis, Colour colour);
// Paints the draws recorded since the last flip, in order, into whatever the renderer draws
// into, and starts the record afresh: flip's painting without its decision or its present.
// For text drawn into a plain surface, where there is no window to present (tests/text/).
void paintRecordedDraws();
// The draws recorded since the last flip, for a benchmark that paints them its own way.
const FrameRecord& drawsRecorded();
// Called by end(): no frame is left to draw again.
void forgetFrames();

}  // namespace platform
