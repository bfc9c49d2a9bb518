// The text column at x = 480, redrawn every Playing frame from the chase's values.
#include "game/hud.h"

#include "game/artwork.h"
#include "game/chase.h"
#include "platform/platform.h"

void drawHud() {
    using namespace hudText;
    using namespace hudLayout;
    const platform::Colour colour = artwork.textColour;
    // Times are whole tenths of a second: 123 reads as 12.3 s.
    platform::drawText(columnX, elapsedLabelY, elapsedLabel, colour, 0);
    platform::drawFormattedText(columnX, elapsedY, colour, "%d", chase.elapsedTenths);
    platform::drawText(columnX, levelLabelY, levelLabel, colour, 0);
    platform::drawFormattedText(columnX, levelY, colour, levelFormat, chase.hungerLevel);
    platform::drawText(columnX, bestLabelY, bestLabel, colour, 0);
    platform::drawText(columnX, bestElapsedLabelY, elapsedLabel, colour, 0);
    platform::drawFormattedText(columnX, bestElapsedY, colour, "%d", chase.bestElapsedTenths);
    platform::drawText(columnX, bestLevelLabelY, levelLabel, colour, 0);
    platform::drawFormattedText(columnX, bestLevelY, colour, levelFormat, chase.bestLevel);
    platform::drawText(columnX, quitHintY, quitHint, colour, 0);
}
