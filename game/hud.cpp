// The text column at x = 480, redrawn every Playing frame from the chase's values.
#include "game/hud.h"

#include "app/runGame.h"
#include "game/chase.h"
#include "platform/platform.h"

namespace {
constexpr int columnX = 480;
}

void drawHud() {
    using namespace hudText;
    // Times are whole tenths of a second: 123 reads as 12.3 s.
    platform::drawText(columnX, 5, elapsedLabel, textColour, 0);
    platform::drawFormattedText(columnX, 25, textColour, "%d", chase.elapsedTenths);
    platform::drawText(columnX, 45, levelLabel, textColour, 0);
    platform::drawFormattedText(columnX, 65, textColour, levelFormat, chase.hungerLevel);
    platform::drawText(columnX, 105, bestLabel, textColour, 0);
    platform::drawText(columnX, 125, elapsedLabel, textColour, 0);
    platform::drawFormattedText(columnX, 145, textColour, "%d", chase.bestElapsedTenths);
    platform::drawText(columnX, 165, levelLabel, textColour, 0);
    platform::drawFormattedText(columnX, 185, textColour, levelFormat, chase.bestLevel);
    platform::drawText(columnX, 455, quitHint, textColour, 0);
}
