// The bare frame: clears and presents on the software path, paced like the game.
// What any frame costs before it draws a single picture.
#include "pacedWindow.h"

int main() {
    PacedWindow paced;
    if (!openPacedWindow(paced, "bare")) return 1;
    runPacedFrames(paced.renderer, [](int) {});
    closePacedWindow(paced);
    return 0;
}
