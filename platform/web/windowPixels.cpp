// In a web page SDL sets the canvas's size again on every resize of the browser's window,
// even to the size it has, and setting it wipes the canvas; SDL reports no event when the
// size stays. A 2D canvas whose context the browser restores is wiped too. Both are watched
// here, from the page's own events.
#include "platform/target.h"

#include <emscripten.h>

namespace platform {

namespace {

// The first call starts the watch and answers false: the first frame is presented anyway.
// Listeners added after SDL's run after it, so a wipe is known before the next frame.
EM_JS(int, takeCanvasWiped, (), {
    if (!Module.milfedaCanvasWatch) {
        const watch = { wiped: false };
        const mark = () => { watch.wiped = true; };
        window.addEventListener("resize", mark);
        if (Module.canvas) Module.canvas.addEventListener("contextrestored", mark);
        Module.milfedaCanvasWatch = watch;
        return 0;
    }
    const wiped = Module.milfedaCanvasWatch.wiped;
    Module.milfedaCanvasWatch.wiped = false;
    return wiped ? 1 : 0;
});

}  // namespace

bool windowPixelsWiped() { return takeCanvasWiped() != 0; }

}  // namespace platform
