// SDL scancodes to the DirectInput key codes the game indexes its key states by.
#pragma once

namespace platform {

// The DirectInput code (1..255) of an SDL scancode, or 0 for a scancode no standard
// 101/104 or 106/109 keyboard has (and for values outside SDL's scancode range).
int directInputCode(int sdlScancode);

// Whether a key counts for the any-input check: every key code except 0 (no key) and the
// lock-like Caps Lock, Kana and Kanji, which toggle a mode rather than answer the game.
bool keyCountsAsInput(int directInputCode);

// Whether a key press switches full screen on or off: F11, or Enter with Alt held, as players
// try first. A key held down repeating switches nothing.
bool switchesFullScreen(int sdlScancode, int sdlModifiers, bool repeat);

}  // namespace platform
