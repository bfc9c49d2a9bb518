// The fake platform: the same header as the real one, with no window, clock or sleeps.
#include "fakePlatform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Tests set the inputs, clock and switches on this global and read back the counts and records it
// gathers; resetFake puts it back to its defaults.
FakePlatform fake;

namespace {

// The inputs as the last frame found them: a change is an input event, which ends a rest.
struct InputsSeen {
    char keys[platform::keyCount];
    char tappedKeys[platform::keyCount];
    int anyInputResult;
    int buttons;
};
// Zeroed at the start, so any key, button or anyInput result that is already nonzero on the first
// frame counts as a change.
InputsSeen inputsSeen{};
// Taps taken in and not yet read by a step.
char tapsKept[platform::keyCount] = {};

// Compares and then copies, so each change is reported only once: a second call in the same frame
// returns false.
bool inputsChanged() {
    const bool changed = std::memcmp(inputsSeen.keys, fake.keys, platform::keyCount) != 0 ||
                         std::memcmp(inputsSeen.tappedKeys, fake.tappedKeys, platform::keyCount) != 0 ||
                         inputsSeen.anyInputResult != fake.anyInputResult ||
                         inputsSeen.buttons != fake.buttons;
    std::memcpy(inputsSeen.keys, fake.keys, platform::keyCount);
    std::memcpy(inputsSeen.tappedKeys, fake.tappedKeys, platform::keyCount);
    inputsSeen.anyInputResult = fake.anyInputResult;
    inputsSeen.buttons = fake.buttons;
    return changed;
}

}  // namespace

// All three are reset together; a stale inputsSeen or tapsKept would make the first frame after a
// reset see a change that never happened, or read old taps.
void resetFake() {
    fake = FakePlatform{};
    inputsSeen = InputsSeen{};
    std::memset(tapsKept, 0, sizeof tapsKept);
}

namespace platform {

int setGraphicsMode(int width, int height, int, int) {
    fake.width = width;
    fake.height = height;
    return 0;
}
int ChangeWindowMode(int) { return 0; }
int setLogOutput(int) { return 0; }
int setWindowTitle(const char* sjisTitle) {
    fake.title = sjisTitle;
    return 0;
}
int init() { return fake.initResult; }
int end() {
    ++fake.ends;
    return 0;
}
int setDrawTarget(int) { return 0; }
int setMouseCursorVisible(int) { return 0; }
// Packs the components as 0xRRGGBB, e.g. (255, 128, 0) gives 0xFF8000; a component above 255
// spills into the one above it.
Colour colourFromRgb(int red, int green, int blue) {
    return static_cast<Colour>(red << 16 | green << 8 | blue);
}

// The platform's processMessages, with the test's inputs for events: a frame in which the loop
// stands still is one the real platform would spend inside its wait.
int processMessages() {
    ++fake.messageCalls;
    // With closeAfterFrames at 3, calls 1 to 3 run and the 4th returns -1; a negative value never
    // closes.
    if (fake.closeAfterFrames >= 0 && fake.messageCalls > fake.closeAfterFrames) return -1;
    // Taps kept for the last frame's step are dropped only when the loop starts a new frame, so a
    // tap survives frames in which no step read it.
    if (startFrame(fake.loop)) std::memset(tapsKept, 0, sizeof tapsKept);
    if (fake.framePeriodNs > 0) fake.nowNs += fake.framePeriodNs;
    if (inputsChanged()) noteInput(fake.loop);
    for (int k = 0; k < keyCount; ++k) tapsKept[k] |= fake.tappedKeys[k];
    // The test's tap lasts one call; from here on only tapsKept remembers it.
    std::memset(fake.tappedKeys, 0, keyCount);
    if (fake.active != fake.loop.active) noteFocus(fake.loop, fake.active);
    standStill(fake.loop, fake.nowNs);
    if (fake.framePeriodNs > 0) fake.clockMs = gameClockMs(fake.loop, fake.nowNs);
    return 0;
}
int stepsDue() {
    if (fake.framePeriodNs > 0) {
        // Only with a frame period does the loop's timing decide the step count; otherwise the
        // count is fixed below.
        fake.stepsThisFrame = frameSteps(fake.loop, fake.nowNs);
        // A stall the steps just left out is left out of the clock the steps read.
        fake.clockMs = gameClockMs(fake.loop, fake.nowNs);
    } else {
        // Without a display every frame runs one step, and it reads the taps kept.
        fake.stepsThisFrame = 1;
        fake.loop.stepsRan = true;
    }
    fake.steps += fake.stepsThisFrame;
    return fake.stepsThisFrame;
}
int restUntilInput() {
    ++fake.restCalls;
    // Resting only changes the loop when time is simulated and the test lets the fake honour it.
    if (fake.framePeriodNs > 0 && fake.honoursRest) rest(fake.loop);
    return 0;
}
int clearBackBuffer() {
    ++fake.clears;
    fake.pictures.clear();
    fake.texts.clear();
    startRecord(fake.drawn);
    // Each frame's record begins with a clear of the whole screen at the current size.
    recordClear(fake.drawn, Area{0, 0, fake.width, fake.height});
    return 0;
}
int flip() {
    ++fake.flips;
    // Compared against the last frame pushed, not the last flipped: when nothing is pushed, shown
    // stays as it was.
    fake.lastPlan = planFrame(fake.shown, fake.drawn, fake.contentsLost, fake.areasAllowed,
                              fake.width, fake.height);
    if (fake.lastPlan.push != FramePush::nothing) {
        ++fake.presents;
        fake.contentsLost = false;
        fake.shown = fake.drawn;
    }
    startRecord(fake.drawn);
    return 0;
}

bool pictureLoads(int slot) {
    // A slot loads only if loading is on, the path was requested and the slot is not listed as
    // failing.
    return fake.picturesLoad && slot >= 0 && slot < static_cast<int>(fake.loadedPaths.size()) &&
           std::find(fake.picturesFailing.begin(), fake.picturesFailing.end(), slot) == fake.picturesFailing.end();
}

GraphicHandle loadPicture(const char* sjisPath) {
    fake.loadedPaths.emplace_back(sjisPath);
    const int slot = static_cast<int>(fake.loadedPaths.size()) - 1;
    // The third load gets slot 2 and handle firstFakeHandle + 2; the path is recorded even when
    // the load fails.
    return pictureLoads(slot) ? firstFakeHandle + slot : noPicture;
}
int tellPicturesMissing() {
    ++fake.picturesMissingTold;
    return 0;
}
int drawPicture(int x, int y, GraphicHandle handle, int useAlpha) {
    fake.pictures.push_back({x, y, handle, useAlpha});
    const int slot = handle - firstFakeHandle;
    const bool loaded = pictureLoads(slot);
    const bool sized = loaded && slot < static_cast<int>(fake.pictureWidths.size()) &&
                       slot < static_cast<int>(fake.pictureHeights.size());
    // Without known sizes the picture is recorded with an empty area at its position.
    const Area area = sized ? Area{x, y, fake.pictureWidths[slot], fake.pictureHeights[slot]} : Area{x, y, 0, 0};
    recordPicture(fake.drawn, x, y, handle, useAlpha, area);
    return loaded ? 0 : -1;
}

int drawText(int x, int y, const char* sjisText, Colour colour, Colour) {
    fake.texts.push_back({x, y, sjisText, colour});
    recordText(fake.drawn, x, y, sjisText, colour, textLineArea(x, y, fakeLineHeight));
    return 0;
}
int drawFormattedText(int x, int y, Colour colour, const char* sjisFormat, ...) {
    char text[256];
    va_list args;
    va_start(args, sjisFormat);
    // Output longer than 255 characters is cut short by vsnprintf.
    std::vsnprintf(text, sizeof text, sjisFormat, args);
    va_end(args);
    return drawText(x, y, text, colour, 0);
}

int fetchKeyStates(char keyStates[keyCount]) {
    // A kept tap reads as pressed even after the key was let go; otherwise the held state counts.
    for (int k = 0; k < keyCount; ++k) keyStates[k] = tapsKept[k] == 1 ? 1 : fake.keys[k];
    return 0;
}
int anyInput(int sources) {
    fake.anyInputSources = sources;
    return fake.anyInputResult;
}
int mouseButtons() { return fake.buttons; }
int pointerPosition(int* x, int* y) {
    *x = fake.pointerX;
    *y = fake.pointerY;
    return 0;
}
int clockMs() { return fake.clockMs; }

}  // namespace platform
