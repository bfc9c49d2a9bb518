// Screen states (menu, play, quit confirmation) and the per-frame key-press counter.
#pragma once

#include <array>
#include <cstdint>

enum ScreenState : std::int32_t { Menu = 0, Playing = 1, QuitConfirm = 2, Exit = 3 };

// Consecutive frames each key has been down, 0 while up; a key is "pressed" on count 1.
using KeyPressCounts = std::array<std::int32_t, 256>;

// The screen shown and the key counters it reads Esc from.
struct Screen {
    ScreenState state = Menu;
    KeyPressCounts keyPressCounts{};
    // Whether the screen stood still when the last step began: a step that only just came to
    // rest (the catch) draws what the next step will not, so the rest starts after it.
    bool stillWhenStepBegan = false;
};

extern Screen screen;

// Reads this frame's key states into the counters. Returns 0.
int updateKeyPressCounts(KeyPressCounts& counts);
// Moves to newState when Esc was pressed in this very frame.
void setStateOnEscape(ScreenState newState);
void drawMenuScreen();
void drawQuitScreen();

// Called by runFrame after the backdrop and field are drawn: does the current screen's work.
// Returns false when the state says the program must end.
bool runScreenStep();

// True when nothing the game shows or keeps can change until an input comes: on the menu, on
// the quit question, or in play with no chase on, since before the last step, with no key or
// button held. Its clock readings need no steps meanwhile: the next step takes them afresh.
bool screenAtRest();
