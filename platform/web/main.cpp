// The web page's entry point, in place of app/main.cpp: the page owns the loop, so the game
// runs one frame per animation frame of the browser and never blocks.
#include <emscripten.h>

#include "app/runGame.h"

namespace {

// Tells the page how the game went, for it to say so: "gameended" once the player has left,
// "gamefailed" when it could not start.
EM_JS(void, tellPage, (int ended), {
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.dispatchEvent(new Event(ended ? "gameended" : "gamefailed"));
});

// Called by the browser once per animation frame, which is its vertical retrace; a hidden
// page gets none at all. Whether the frame runs a step is the loop's own decision, as on the
// desktop: none while the page has lost the focus or the game rests, and then nothing is
// uploaded either.
void animationFrame() {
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
