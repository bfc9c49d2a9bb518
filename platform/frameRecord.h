// What a frame draws, as a short list of draws, and what follows from comparing it with the
// frame shown: push nothing, push the whole window, or push only the areas that changed.
// Plain data and arithmetic, no SDL, so the game's tests run the same decision as the game.
#pragma once

#include "platform/platform.h"

namespace platform {

// A rectangle of the game's picture, in its pixels.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// A line of text's room, for a face whose lines are lineHeight high: a quarter of a line above and
// below it for the few glyphs reaching past, and the width of the widest line the window can
// show. The text drawing paints within it, and a frame's record takes it as all the line may
// cover.
constexpr int textLineWidthMax = 640;
constexpr int textLineMargin(int lineHeight) { return lineHeight / 4; }
constexpr int textLineRoom(int lineHeight) { return lineHeight + 2 * textLineMargin(lineHeight); }
constexpr Area textLineArea(int x, int y, int lineHeight) {
    return Area{x, y - textLineMargin(lineHeight), textLineWidthMax, textLineRoom(lineHeight)};
}

// A frame of the game draws about fifteen things; the rice ball drawn once per step is one
// entry however many steps, as repeats of the same draw share one.
constexpr int maxDraws = 64;
constexpr int maxTexts = 32;
constexpr int textBytes = 256;  // as the text drawing cuts it

enum class DrawKind : unsigned char { clear, picture, text };

struct Draw {
    DrawKind kind;
    int x;
    int y;
    GraphicHandle handle;  // a picture's
    int useAlpha;
    Colour colour;         // a text's
    int text;              // a text's bytes: its index in texts
    int times;             // the same draw done this many times in a row
    Area area;             // all the draw may touch; follows from the rest
};

// Fixed arrays, filled in place: recording allocates nothing.
struct FrameRecord {
    int drawCount;
    int textCount;
    bool overflowed;  // a draw found no room: the record is not the whole frame
    Draw draws[maxDraws];
    char texts[maxTexts][textBytes];
};

// Empties a record for the next frame.
void startRecord(FrameRecord& record);
// Called for each draw of the frame, in order, with all the draw may touch. False when the
// record had no room: it is marked overflowed, and that draw is not in it.
bool recordClear(FrameRecord& record, const Area& area);
bool recordPicture(FrameRecord& record, int x, int y, GraphicHandle handle, int useAlpha, const Area& area);
bool recordText(FrameRecord& record, int x, int y, const char* sjis, Colour colour, const Area& area);

// True when both records draw exactly the same things in the same order, so the pixels are
// the same; never for a record that overflowed.
bool sameFrame(const FrameRecord& shown, const FrameRecord& drawn);

// Few areas, or the window is pushed whole: each costs a draw of every overlapping picture.
constexpr int maxAreas = 8;

enum class FramePush { nothing, whole, areas };

struct FramePlan {
    FramePush push;
    int areaCount;  // with areas: how many of areas are to be drawn and pushed
    Area areas[maxAreas];
};

// Flip's decision, once the frame is recorded. shown is what the window holds, unless
// contentsLost says it may hold anything; areasAllowed says whether this renderer can push
// part of the window. A frame that drew nothing (no game step ran) or is unchanged pushes
// nothing, a lost window is pushed whole, and
// otherwise the areas that differ, clipped to the width by height picture, are pushed when
// allowed and few and small enough, else the whole window.
FramePlan planFrame(const FrameRecord& shown, const FrameRecord& drawn, bool contentsLost,
                    bool areasAllowed, int width, int height);

}  // namespace platform
