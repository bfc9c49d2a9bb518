// The game's only view of the machine: window, pictures, text, input and clock.
#pragma once

#include <cstdint>

namespace platform {

// A loaded picture; -1 means "no picture", and drawing it draws nothing.
using GraphicHandle = std::int32_t;
// A colour as 0x00RRGGBB.
using Colour = std::uint32_t;

constexpr GraphicHandle noPicture = -1;
constexpr int backBuffer = -2;

// Start-up settings, called by runGame before init(). Results are 0, or -1 for a setting
// this platform cannot take (full screen, a size of 0); the game ignores them.
// Window client size in pixels; colour bits and refresh rate are requests only.
int setGraphicsMode(int width, int height, int colourBits, int refreshRate);
// 1 = windowed, 0 = full screen.
int ChangeWindowMode(int windowed);
// 0 = write no log file. The game never logs.
int setLogOutput(int enabled);
// Window caption, as Shift-JIS bytes. Takes effect at init().
int setWindowTitle(const char* sjisTitle);

// Opens the window and the renderer: 0 on success, -1 when no visible display can be used.
int init();
// Releases every picture, the renderer and the window. Called once after the loop.
int end();

// Where drawing goes; the game passes backBuffer, the only target there is.
int setDrawTarget(int target);
// 1 = the system pointer stays visible over the window.
int setMouseCursorVisible(int visible);
// Colour value from 0..255 components, for the text operations.
Colour colourFromRgb(int red, int green, int blue);

// Called first in every frame: handles pending window events. Returns -1 once the window
// has been closed (or the process told to quit), else 0. While the window is inactive, or
// the game rests (restUntilInput), it waits here for events without waking otherwise, until
// the window is active again and an input has come, or the window is closed.
int processMessages();
// Called by runFrame after processMessages: how many game steps of 1/60 s this frame runs,
// 0 to 4. Steps keep to 60 a second whatever the display's rate: a faster display runs one
// only in the frames where it is due, a slower one runs those due together. 0 while the game
// stands still. Every step of a frame reads the same input.
int stepsDue();
// Called by runFrame at the end of a frame when nothing the game shows or keeps can change
// until an input comes (a key, a mouse or joypad button): the loop may then wait for one
// instead of running steps. The next such input ends the rest.
int restUntilInput();
// Fills the back buffer with black. A clear starts the frame afresh: the draws of an earlier
// step in the same frame are never seen.
int clearBackBuffer();
// Presents the back buffer and waits for the next refresh, so one call = one frame. A frame
// drawn exactly as the one on screen, or one that ran no step, is not presented (nor drawn),
// yet waits the same.
int flip();

// Loads a PNG; the path is Shift-JIS bytes relative to the working directory.
// Returns -1 when the file is missing, unreadable, damaged or implausibly large.
GraphicHandle loadPicture(const char* sjisPath);
// Called once by startGame when not one picture could be loaded (all missing or damaged: a game
// started from inside its zip, or unpacked in part): tells the player in a message box that
// names the folders they were looked for in, and returns once the box is closed. The game then
// runs on without pictures. Where there is no folder to name (a page, whose files come with it)
// it shows nothing. 0, or -1 when no box was shown.
int tellPicturesMissing();
// Draws the whole picture with its top-left at (x, y): useAlpha 1 blends by its alpha,
// 0 copies it opaque. An invalid handle draws nothing.
int drawPicture(int x, int y, GraphicHandle handle, int useAlpha);

// Draws Shift-JIS text in the 16 px Japanese face with its top-left at (x, y).
// The edge colour is accepted for the game's calls and unused: the face has no outline.
int drawText(int x, int y, const char* sjisText, Colour colour, Colour edgeColour = 0);
// printf-style formatting into a fixed buffer (no heap), then drawn as drawText does.
int drawFormattedText(int x, int y, Colour colour, const char* sjisFormat, ...)
    __attribute__((format(printf, 4, 5)));

// Key codes in DirectInput numbering (Esc = 1, Caps Lock = 58, Kana = 112, Kanji = 148).
constexpr int keyCount = 256;
constexpr int keyEscape = 1;
constexpr int keyCapsLock = 58;
constexpr int keyKana = 112;
constexpr int keyKanji = 148;
// Fills one byte per key code: 1 = down, 0 = up. Called once per frame by the screen step.
// A key tapped and released within this frame reads as down, so a quick tap is not lost.
int fetchKeyStates(char keyStates[keyCount]);

// Sources for anyInput; the game passes all three together.
constexpr int inputKeyboard = 1;
constexpr int inputJoypad = 2;
constexpr int inputMouse = 4;
// Non-zero when any key other than Caps Lock, Kana and Kanji is down, any joypad reports a
// direction or button, or any mouse button pressed inside the client area is down with the
// pointer inside it (the game's 640x480 picture, wherever the window shows it).
int anyInput(int sources);

// Bits of mouseButtons: left, right, middle and the two side buttons.
constexpr int mouseLeft = 1;
constexpr int mouseRight = 2;
constexpr int mouseMiddle = 4;
constexpr int mouseX1 = 8;
constexpr int mouseX2 = 16;
// Bit mask of the mouse buttons now down whose press began inside the client area, wherever
// the pointer is now; a click begun and ended within this frame counts as down too. A press
// on the title bar, the window's frame or another window never counts.
int mouseButtons();
// The pointer in the game's pixels (scaled back when the window shows the picture larger);
// outside the window while a button is held.
int pointerPosition(int* x, int* y);

// Milliseconds as a non-negative 31-bit count that wraps to 0.
int clockMs();

}  // namespace platform
