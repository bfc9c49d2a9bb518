// The web page's entry point, in place of app/main.cpp: the page owns the loop, so the game
// runs one frame per animation frame of the browser and never blocks.
#include <SDL.h>
#include <emscripten.h>

#include "app/runGame.h"
#include "platform/internal.h"

namespace {

// Tells the page how the game went, for it to say so: "gameended" once the player has left,
// "gamefailed" when it could not start.
EM_JS(void, tellPage, (int ended), {
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.dispatchEvent(new Event(ended ? "gameended" : "gamefailed"));
});

// Whether the game must stand still this frame, as processMessages would hold it on the
// desktop while another window has the focus; the page itself never waits. SDL marks the
// window the moment the focus goes or comes back, before its event is handled: while it is
// away, the events are handled here; once it is back they are left for processMessages, so a
// click that brings the focus back counts as it would on the desktop.
bool standingStill() {
    SDL_Window* window = platform::gameWindow();
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0)
        return false;
    platform::handlePendingEvents();
    return true;
}

// Called by the browser once per animation frame, which is its vertical retrace. A hidden
// page gets no animation frames at all.
void animationFrame() {
    if (standingStill()) return;
    if (runFrame()) return;
    emscripten_cancel_main_loop();
    endGame();
    tellPage(1);
}

}  // namespace

int main() {
    if (startGame() == -1) {
        tellPage(0);
        return 0;
    }
    // 0 frames a second: one call per requestAnimationFrame. main returns at once and the
    // page keeps running the loop.
    emscripten_set_main_loop(animationFrame, 0, false);
    return 0;
}
