// A scripted platform for the game's tests: inputs set by the test, every draw recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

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
    char keys[platform::keyCount] = {};
    int anyInputResult = 0;
    int buttons = 0;
    int pointerX = 0;
    int pointerY = 0;
    int clockMs = 0;

    // Outputs, recorded.
    std::vector<std::string> loadedPaths;
    std::vector<PictureDraw> pictures;  // this frame's, cleared by clearBackBuffer
    std::vector<TextDraw> texts;        // likewise
    int messageCalls = 0;
    int clears = 0;
    int flips = 0;
    int ends = 0;
    int anyInputSources = 0;
    std::string title;
};

extern FakePlatform fake;

void resetFake();

// Handles the fake gives the six pictures, in load order, when they load.
constexpr platform::GraphicHandle firstFakeHandle = 100;
