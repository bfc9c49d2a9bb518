// What each target writes: the few services that differ between systems, declared once here
// and defined in platform/<target>/ (or in a folder of files several targets share), which
// target.cmake lists. Everything else in platform/ is the same on every target.
// docs/porting.md says how a new target is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace platform {

// --- The clock ---------------------------------------------------------------------------

// Nanoseconds on a clock that never jumps and runs while the game waits; the origin is
// arbitrary. Read by the loop for its steps and pacing, and for the game's clock.
std::int64_t monotonicNs();

// Sleeps until monotonicNs() reaches deadlineNs, at once when it already has, without spinning.
// Deadlines are absolute so that a late wake-up never stretches the next frame. A target where
// nothing may block (a web page) returns at once.
void sleepUntilNs(std::int64_t deadlineNs);

// --- Waiting for events --------------------------------------------------------------------

// Whether processMessages may block while the loop stands still (the window inactive, or the
// game at rest). False where nothing may block (a web page): the frames there run no step.
bool waitsForEvents();

// Blocks until an event for the window may be pending, a request to end has come, or timeoutMs
// has passed; it may return early. The caller handles whatever came. A signal or the session
// ending must cut it short (see endRequests below).
void waitForEvents(SDL_Window* window, int timeoutMs);

// --- Requests to end -----------------------------------------------------------------------

// The system's requests that the game end, besides closing the window: signals, the session
// ending. Called first by init(), before SDL_Init: from here on such a request ends the game as
// closing the window does, with 0, and wakes a wait for events.
void watchEndRequests();
// Called by end() (and by init() when it fails): the requests act as they did before.
void stopWatchingEndRequests();
// Polled with the window's events each frame: true once a request has come.
bool endRequested();

// --- Files ---------------------------------------------------------------------------------

// Whether anything exists under path (bytes as the target's file system takes them).
bool fileExists(const char* path);

// Reads the regular file at path into bytes, replacing what they held. False, before reading
// anything, for a missing file, anything but a regular file (a directory, a pipe, a device:
// none of them may block the game), an empty file or one larger than maxBytes. A file that
// shrinks while it is read gives the bytes that were there. Which file stands behind a name is
// the target's choice (another folder where the working directory has none, a variant).
bool readFileBytes(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// The folders a path relative to the working directory is looked for in, in order, as the
// player's file manager names them: utf8RelativeFolder under the working directory, then under
// any other folder this target looks in (beside the program). Written into out as UTF-8, one
// absolute folder a line. False where there is no folder to name (a page's files come with it)
// or they do not fit.
bool describeFolders(const char* utf8RelativeFolder, char* out, std::size_t outSize);

// --- Text ----------------------------------------------------------------------------------

// Shift-JIS (code page 932) to UTF-8, for file names and text handed to the platform. Converts
// the NUL-terminated bytes into out (always NUL-terminated when outSize > 0). False, with out
// empty, when the bytes are not valid Shift-JIS or the result does not fit.
bool sjisToUtf8(const char* sjis, char* out, std::size_t outSize);

// The face the text column draws with: preferredFamily when installed (nullptr: the target's
// own first choice), else any face that covers Japanese and has the column's kana and kanji,
// else the game's own cut-down face, shipped with it as MILFEDA_SHIPPED_FACE_FILE
// (cmake/columnFace.cmake). Fills path (NUL-terminated, as TTF_OpenFontIndex takes it) and the
// face's index in its file. False when no such face exists or the path does not fit in
// pathSize; text then draws nothing.
bool findJapaneseFace(const char* preferredFamily, char* path, std::size_t pathSize, int* faceIndex);

// --- The window ----------------------------------------------------------------------------

// Called by init() once the window is made, and after every SDL_SetWindowTitle: the title where
// old window managers read only a legacy property, in an encoding they decode. Where there is
// no such property, does nothing.
void setLegacyWindowTitle(SDL_Window* window, const char* utf8Title);

// Called by init() before the window is shown, and again when it moves to another display: how
// many device pixels one of the desktop's units takes where window is, for a system whose
// window sizes are in device pixels (X11: the Xft.dpi resource over 96, or GDK_SCALE where it is
// set; Windows: the monitor's DPI over 96). 1 where SDL's window sizes are already in the
// desktop's units (Wayland, a page), and where the desktop names no scale.
double desktopScale(SDL_Window* window);

// Called when the player presses Alt+Enter or F11: switches between the window and the
// desktop's full screen, and back to the window's former size and place. Does nothing where
// the system's full screen is not the game's to take (a page: the browser's own, and the page's
// button).
void toggleFullScreen(SDL_Window* window);

// Called by init() before SDL_Init, once. True only when the accelerated renderer would be
// backed by a real GPU; any doubt means false, and the game draws with SDL's software renderer.
// A target may answer without asking OpenGL (no GPU device at all) or ask it through
// openGlDrawsInHardware() (internal.h), in a way that leaves nothing behind in the game.
bool openGlIsHardware();

// The pointer relative to window's client area (either out-value may be null) and SDL's mask of
// the buttons held wherever the pointer is. While a button is held the position may lie
// outside the window: a drag past the edge still steers. Read once a frame, into the input's
// snapshot. platform/globalPointer.cpp does it for desktops through SDL's global pointer, and
// under Wayland, which has none, through SDL's pointer relative to the window.
std::uint32_t clientPointer(SDL_Window* window, int* x, int* y);

// Called once a frame after the window's events: true when the window's pixels may have been
// wiped since the last call without an event saying so (a page's canvas resized). flip then
// draws and presents the next frame whatever it looks like. platform/windowPixelsKept.cpp says
// never, for systems that report every loss.
bool windowPixelsWiped();

}  // namespace platform
