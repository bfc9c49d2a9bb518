// The frame drawn from its record at flip, and pushed to the window whole, in the areas that
// changed, or not at all; the frame last pushed kept to draw again when the window loses it.
#include <SDL.h>

#include "platform/frameRecord.h"
#include "platform/internal.h"
#include "platform/text.h"

namespace platform {

namespace {

// One record fills while the game draws; the other holds the frame the window shows.
FrameRecord records[2] = {};
int filling = 0;
// Set when the frame's record ran out of room: from then on its draws are painted as they
// come, so the frame is still whole, and flip only presents it.
bool paintingAsItGoes = false;

FrameRecord& drawnRecord() { return records[filling]; }
const FrameRecord& shownRecord() { return records[filling ^ 1]; }

Area wholePicture() {
    int width = 0;
    int height = 0;
    gamePictureSize(width, height);
    return Area{0, 0, width, height};
}

// Paints a record's draws. With clip, only inside it: a clear there fills the area alone,
// since the renderer's clear ignores clipping and would blacken the rest of the window.
void paintRecord(const FrameRecord& record, const Area* clip) {
    for (int i = 0; i < record.drawCount; ++i) {
        const Draw& draw = record.draws[i];
        for (int time = 0; time < draw.times; ++time) {
            switch (draw.kind) {
            case DrawKind::clear:
                if (clip != nullptr)
                    paintBlack(*clip);
                else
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
}

// A draw that found no room in the record: the frame is painted from here on as it comes.
void paintFromHereOn() {
    if (paintingAsItGoes) return;
    paintingAsItGoes = true;
    paintRecord(drawnRecord(), nullptr);
}

}  // namespace

void noteClear() {
    // A clear hides whatever an earlier step of the same frame drew: the frame starts here,
    // and an empty record always has room for it.
    startRecord(drawnRecord());
    paintingAsItGoes = false;
    recordClear(drawnRecord(), wholePicture());
}

void notePicture(int x, int y, GraphicHandle handle, int useAlpha) {
    if (!paintingAsItGoes && recordPicture(drawnRecord(), x, y, handle, useAlpha, pictureArea(x, y, handle)))
        return;
    paintFromHereOn();
    paintPicture(x, y, handle, useAlpha);
}

void noteText(int x, int y, const char* sjis, Colour colour) {
    if (!paintingAsItGoes && recordText(drawnRecord(), x, y, sjis, colour, textArea(x, y))) return;
    paintFromHereOn();
    paintText(x, y, sjis, colour);
}

bool pushFrame(bool contentsLost, bool areasAllowed) {
    SDL_Renderer* renderer = gameRenderer();
    const Area whole = wholePicture();
    const FramePlan plan =
        paintingAsItGoes ? FramePlan{FramePush::whole, 0, {}}
                         : planFrame(shownRecord(), drawnRecord(), contentsLost, areasAllowed,
                                     whole.width, whole.height);
    switch (plan.push) {
    case FramePush::nothing:
        // The window shows this very frame: the record that fills next starts empty.
        startRecord(drawnRecord());
        return false;
    case FramePush::whole:
        if (!paintingAsItGoes) paintRecord(drawnRecord(), nullptr);
        SDL_RenderPresent(renderer);
        break;
    case FramePush::areas: {
        SDL_Rect rects[maxAreas];
        for (int i = 0; i < plan.areaCount; ++i) {
            const Area& area = plan.areas[i];
            rects[i] = SDL_Rect{area.x, area.y, area.width, area.height};
            SDL_RenderSetClipRect(renderer, &rects[i]);
            paintRecord(drawnRecord(), &area);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        // The software renderer draws straight into the window's surface; its present would
        // push all of it, so only the areas drawn go to the screen.
        SDL_RenderFlush(renderer);
        if (plan.areaCount > 0) SDL_UpdateWindowSurfaceRects(gameWindow(), rects, plan.areaCount);
        break;
    }
    }
    filling ^= 1;
    startRecord(drawnRecord());
    paintingAsItGoes = false;
    return true;
}

void paintRecordedDraws() {
    if (!paintingAsItGoes) paintRecord(drawnRecord(), nullptr);
    startRecord(drawnRecord());
    paintingAsItGoes = false;
}

const FrameRecord& drawsRecorded() { return drawnRecord(); }

bool redrawLastFrame() {
    const FrameRecord& record = shownRecord();
    if (record.overflowed) return false;
    paintRecord(record, nullptr);
    return true;
}

void forgetFrames() {
    for (FrameRecord& record : records) startRecord(record);
    paintingAsItGoes = false;
}

}  // namespace platform
