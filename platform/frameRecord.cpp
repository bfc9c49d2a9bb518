// What each frame drew, kept so that the last frame presented can be drawn again when the
// window's contents are lost while the game stands still.
#include <cstring>

#include "platform/internal.h"
#include "platform/text.h"

namespace platform {

namespace {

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
};

// Fixed arrays, filled in place: recording allocates nothing.
struct FrameRecord {
    int drawCount;
    int textCount;
    bool overflowed;  // a draw found no room: such a frame is never drawn again
    Draw draws[maxDraws];
    char texts[maxTexts][textBytes];
};

// One record fills while the frame is drawn; the other holds the frame last presented.
FrameRecord records[2] = {};
int filling = 0;

FrameRecord& fillingRecord() { return records[filling]; }

// Room for one more draw, or null (and the record marked incomplete) when there is none.
Draw* nextDraw() {
    FrameRecord& record = fillingRecord();
    if (record.drawCount == maxDraws) {
        record.overflowed = true;
        return nullptr;
    }
    return &record.draws[record.drawCount++];
}

}  // namespace

void recordClear() {
    if (Draw* draw = nextDraw()) *draw = Draw{DrawKind::clear, 0, 0, noPicture, 0, 0, -1, 1};
}

void recordPicture(int x, int y, GraphicHandle handle, int useAlpha) {
    FrameRecord& record = fillingRecord();
    if (record.drawCount > 0) {
        Draw& last = record.draws[record.drawCount - 1];
        if (last.kind == DrawKind::picture && last.x == x && last.y == y && last.handle == handle &&
            last.useAlpha == useAlpha) {
            ++last.times;
            return;
        }
    }
    if (Draw* draw = nextDraw()) *draw = Draw{DrawKind::picture, x, y, handle, useAlpha, 0, -1, 1};
}

void recordText(int x, int y, const char* sjis, Colour colour) {
    FrameRecord& record = fillingRecord();
    if (record.textCount == maxTexts || std::strlen(sjis) >= textBytes) {
        record.overflowed = true;
        return;
    }
    Draw* draw = nextDraw();
    if (draw == nullptr) return;
    std::strcpy(record.texts[record.textCount], sjis);
    *draw = Draw{DrawKind::text, x, y, noPicture, 0, colour, record.textCount++, 1};
}

void framePresented() {
    filling ^= 1;
    FrameRecord& record = fillingRecord();
    record.drawCount = 0;
    record.textCount = 0;
    record.overflowed = false;
}

bool redrawLastFrame() {
    const FrameRecord& record = records[filling ^ 1];
    if (record.overflowed) return false;
    for (int i = 0; i < record.drawCount; ++i) {
        const Draw& draw = record.draws[i];
        for (int time = 0; time < draw.times; ++time) {
            switch (draw.kind) {
            case DrawKind::clear:
                paintClear();
                break;
            case DrawKind::picture:
                paintPicture(draw.x, draw.y, draw.handle, draw.useAlpha);
                break;
            case DrawKind::text:
                paintText(draw.x, draw.y, record.texts[draw.text], draw.colour);
                break;
            }
        }
    }
    return true;
}

void forgetFrames() {
    for (FrameRecord& record : records) {
        record.drawCount = 0;
        record.textCount = 0;
        record.overflowed = false;
    }
}

}  // namespace platform
