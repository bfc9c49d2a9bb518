// A scripted platform for the game's tests: inputs set by the test, every draw recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/frameRecord.h"
#include "platform/platform.h"
#include "platform/frameLoop.h"

struct PictureDraw {
    int x;
    int y;
    platform::GraphicHandle handle;
    int useAlpha;
    bool operator==(const PictureDraw& other) const {
        return x == other.x && y == other.y && handle == other.handle && useAlpha == other.useAlpha;
    }
};

struct TextDraw {
    int x;
    int y;
    std::string text;  // Shift-JIS bytes, already formatted
    platform::Colour colour;
};

struct FakePlatform {
    // Inputs, set by the test.
    int initResult = 0;
    int closeAfterFrames = -1;  // processMessages returns -1 from this call on; -1 = never
    bool picturesLoad = true;
    // With picturesLoad, these pictures (by load order) fail to load all the same.
    std::vector<int> picturesFailing;
    char keys[platform::keyCount] = {};
    // Keys pressed and released before the next frame, as events it handles: they read as down
    // until a step has read them, as the platform keeps a tap shorter than a frame. The next
    // processMessages takes them in and clears this.
    char tappedKeys[platform::keyCount] = {};
    int anyInputResult = 0;
    int buttons = 0;
    int pointerX = 0;
    int pointerY = 0;
    int clockMs = 0;
    // The display: 0 runs one step a frame and leaves the clock to the test. Otherwise each
    // frame comes this long after the last, and the platform's own loop (frameLoop.h) decides
    // the steps, the rest, the taps kept and the game's clock, as on a real display of that
    // rate. A frame in which the loop stands still is one the real platform spends waiting.
    std::int64_t framePeriodNs = 0;
    std::int64_t nowNs = 0;
    // With a display: whether the game's rest stands the loop still until the next input
    // (a change in keys, taps, buttons or the any-input result). Off, every frame runs its steps.
    bool honoursRest = true;
    // With a display: whether the window has the focus.
    bool active = true;
    // The window lost its contents (an expose) before the next flip, which clears it.
    bool contentsLost = false;
    // The renderer can push part of the window (the software renderer, unscaled).
    bool areasAllowed = true;
    // Each picture's size, by load order: as the end-to-end tests' pictures (character, rice
    // ball, field, backdrop, menu, quit). A picture loaded past these has no size: its draws
    // cover nothing.
    std::vector<int> pictureWidths = {40, 24, 470, 640, 470, 470};
    std::vector<int> pictureHeights = {40, 24, 470, 480, 470, 470};

    // Outputs, recorded.
    std::vector<std::string> loadedPaths;
    int picturesMissingTold = 0;
    std::vector<PictureDraw> pictures;  // this frame's, cleared by clearBackBuffer
    std::vector<TextDraw> texts;        // likewise
    int messageCalls = 0;
    int steps = 0;           // game steps run, all frames
    int stepsThisFrame = 0;
    int restCalls = 0;       // frames that ended with the game at rest
    platform::FrameLoop loop{};
    int clears = 0;
    int flips = 0;
    // What flip decided, through the platform's own frame records: frames presented, and
    // the last flip's plan.
    int presents = 0;
    platform::FramePlan lastPlan{};
    platform::FrameRecord shown{};
    platform::FrameRecord drawn{};
    int width = 0;  // as setGraphicsMode set it
    int height = 0;
    int ends = 0;
    int anyInputSources = 0;
    std::string title;
};

extern FakePlatform fake;

void resetFake();

// Handles the fake gives the six pictures, in load order, when they load.
constexpr platform::GraphicHandle firstFakeHandle = 100;
// The fake's face has lines this high; what a line covers is the platform's own rule for it
// (textLineArea).
constexpr int fakeLineHeight = 16;
