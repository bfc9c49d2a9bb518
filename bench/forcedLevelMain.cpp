// The game at a forced hunger level, a benchmark-only entry point.
// The real start-up, frame loop and platform, with a chase held at the level given so the
// rice ball is drawn that many times a frame. Usage: milfeda_forced_level LEVEL; run where
// Image/ is.
#include <cstdlib>

#include "app/runGame.h"
#include "forcedChase.h"

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 1;
    if (level < 1 || startGame() == -1) return 1;
    for (long frame = 0;; ++frame) {
        holdChase(level, frame);
        if (!runFrame()) break;
    }
    endGame();
    return 0;
}
