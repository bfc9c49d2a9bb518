// The screen step: which picture is shown, what input moves between screens.
#include "app/screens.h"

#include "app/runGame.h"
#include "game/chase.h"
#include "game/hud.h"
#include "platform/platform.h"

ScreenState screenState = Menu;
KeyPressCounts keyPressCounts{};

namespace {

constexpr int screenLeft = 5;
constexpr int screenTop = 5;
constexpr int allInputs = platform::inputKeyboard | platform::inputJoypad | platform::inputMouse;

bool escapeUp() { return keyPressCounts[platform::keyEscape] == 0; }

}  // namespace

int updateKeyPressCounts(KeyPressCounts& counts) {
    char keyStates[platform::keyCount] = {};
    platform::fetchKeyStates(keyStates);
    for (int k = 0; k < platform::keyCount; ++k) counts[k] = keyStates[k] == 1 ? counts[k] + 1 : 0;
    return 0;
}

// Only the first frame of a press counts, so a held Esc never acts twice.
void setStateOnEscape(ScreenState newState) {
    if (keyPressCounts[platform::keyEscape] == 1) screenState = newState;
}

void drawMenuScreen() { platform::drawPicture(screenLeft, screenTop, images.menuImage, 0); }

void drawQuitScreen() { platform::drawPicture(screenLeft, screenTop, images.quitImage, 0); }

bool runScreenStep() {
    updateKeyPressCounts(keyPressCounts);
    switch (screenState) {
    case Menu:
        drawMenuScreen();
        if (platform::anyInput(allInputs) != 0) {
            screenState = Playing;
            // Esc is input too: on the menu it goes straight to the quit question.
            setStateOnEscape(QuitConfirm);
        }
        return true;
    case Playing:
        updateChase();
        drawHud();
        setStateOnEscape(QuitConfirm);
        return true;
    case QuitConfirm:
        drawQuitScreen();
        setStateOnEscape(Exit);
        // Still holding the Esc that opened this screen is not an answer.
        if (platform::anyInput(allInputs) != 0 && escapeUp())
            screenState = Playing;
        return true;
    default:
        return false;
    }
}
