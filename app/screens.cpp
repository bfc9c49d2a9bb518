// The screen step: which picture is shown, what input moves between screens.
#include "app/screens.h"

#include "game/artwork.h"
#include "game/chase.h"
#include "game/hud.h"
#include "platform/platform.h"

Screen screen;

namespace {

constexpr int allInputs = platform::inputKeyboard | platform::inputJoypad | platform::inputMouse;

bool escapeUp() { return screen.keyPressCounts[platform::keyEscape] == 0; }

// No screen of its own moves: only the chase does.
bool screenStill() {
    return screen.state == Menu || screen.state == QuitConfirm || (screen.state == Playing && chase.chasing == 0);
}

}  // namespace

int updateKeyPressCounts(KeyPressCounts& counts) {
    char keyStates[platform::keyCount] = {};
    platform::fetchKeyStates(keyStates);
    for (int k = 0; k < platform::keyCount; ++k) counts[k] = keyStates[k] == 1 ? counts[k] + 1 : 0;
    return 0;
}

// Only the first frame of a press counts, so a held Esc never acts twice.
void setStateOnEscape(ScreenState newState) {
    if (screen.keyPressCounts[platform::keyEscape] == 1) screen.state = newState;
}

void drawMenuScreen() { platform::drawPicture(fieldOrigin, fieldOrigin, artwork.images.menuImage, 0); }

void drawQuitScreen() { platform::drawPicture(fieldOrigin, fieldOrigin, artwork.images.quitImage, 0); }

bool runScreenStep() {
    screen.stillWhenStepBegan = screenStill();
    updateKeyPressCounts(screen.keyPressCounts);
    switch (screen.state) {
    case Menu:
        drawMenuScreen();
        if (platform::anyInput(allInputs) != 0) {
            screen.state = Playing;
            // Esc is input too: on the menu it goes straight to the quit question.
            setStateOnEscape(QuitConfirm);
            if (screen.state == QuitConfirm) pauseChase();
        }
        return true;
    case Playing:
        updateChase();
        drawHud();
        setStateOnEscape(QuitConfirm);
        if (screen.state == QuitConfirm) pauseChase();
        return true;
    case QuitConfirm:
        drawQuitScreen();
        setStateOnEscape(Exit);
        // Still holding the Esc that opened this screen is not an answer.
        if (platform::anyInput(allInputs) != 0 && escapeUp()) {
            screen.state = Playing;
            resumeChase();
        }
        return true;
    case Exit:
        return false;
    }
    // No screen sets any other value; should one ever be found, it ends the game as Exit does.
    return false;
}

bool screenAtRest() {
    if (!screen.stillWhenStepBegan || !screenStill()) return false;
    // A held key counts up every step, so its frames are not alike.
    for (const std::int32_t count : screen.keyPressCounts)
        if (count != 0) return false;
    return platform::mouseButtons() == 0 && platform::anyInput(allInputs) == 0;
}
