// Painting and presenting: the clear and the draws recorded, painted at flip and pushed to the
// window whole, in the areas that changed, or not at all (scaled by scaledPicture.cpp); the
// frame last pushed kept to show again when the window loses it; and flip's pacing.
#include <SDL.h>

#include "platform/frameRecord.h"
#include "platform/framePacing.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/stepClock.h"
#include "platform/target.h"
#include "platform/text.h"

namespace platform {

namespace {

// One record fills while the game draws; the other holds the frame the window shows.
FrameRecord records[2] = {};
int filling = 0;
// Set when the frame's record ran out of room: from then on its draws are painted as they
// come, so the frame is still whole, and flip only presents it.
bool paintingAsItGoes = false;
// The window's contents may be gone (exposed, restored, resized, the device lost) and nothing
// has been presented since; true before the first frame.
bool contentsLost = true;
// The renderer draws into the window's own surface, which keeps each frame and can be pushed in
// parts (SDL's software renderer).
bool intoWindowSurface = false;
FramePacer pacer;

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

namespace {

// Paints what the plan says of record and puts it on the screen: every present goes through
// here, flip's and the window's shown again. painted: the buffer already holds the whole
// record (its draws were painted as they came).
void present(const FrameRecord& record, const FramePlan& plan, bool painted) {
    SDL_Renderer* renderer = gameRenderer();
    switch (plan.push) {
    case FramePush::nothing:
        return;
    case FramePush::whole:
        if (!painted) paintRecord(record, nullptr);
        showScaledPicture(nullptr, 0, true, nullptr);
        SDL_RenderPresent(renderer);
        break;
    case FramePush::areas: {
        SDL_Rect rects[maxAreas];
        for (int i = 0; i < plan.areaCount; ++i) {
            const Area& area = plan.areas[i];
            rects[i] = SDL_Rect{area.x, area.y, area.width, area.height};
            SDL_RenderSetClipRect(renderer, &rects[i]);
            paintRecord(record, &area);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        if (!intoWindowSurface) {
            // Only the scaled picture's texture keeps its pixels: the window is drawn whole from it.
            showScaledPicture(plan.areas, plan.areaCount, true, nullptr);
            SDL_RenderPresent(renderer);
            break;
        }
        // Scaled, the rectangles become those the areas cover on the screen.
        showScaledPicture(plan.areas, plan.areaCount, false, rects);
        // The software renderer draws straight into the window's surface; its present would
        // push all of it, so only the areas drawn go to the screen.
        SDL_RenderFlush(renderer);
        if (plan.areaCount > 0) SDL_UpdateWindowSurfaceRects(gameWindow(), rects, plan.areaCount);
        break;
    }
    }
    drawIntoPicture();
    contentsLost = false;
}

// Frames keep to the display's retraces where presenting waits for them; elsewhere nothing on
// screen waits for a frame, so they keep to the game's steps.
int displayRefreshRate() {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(gameWindow());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace

void startFrames() {
    contentsLost = true;
    intoWindowSurface = drawsIntoWindowSurface(gameRenderer());
    pacer = FramePacer{};
    pacer.vsyncPaces = presentWaitsForVsync(gameRenderer());
    resetPacing();
}

void resetPacing() {
    const std::int64_t period = pacer.vsyncPaces ? refreshPeriodNs(displayRefreshRate()) : stepPeriodNs;
    pacer.grid = FrameGrid{period, 0};
    pacer.watch = PresentWatch{};
}

void noteContentsLost() { contentsLost = true; }

int clearBackBuffer() {
    noteClear();
    return gameRenderer() != nullptr ? 0 : -1;
}

int paintClear() {
    SDL_Renderer* renderer = gameRenderer();
    if (renderer == nullptr) return -1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    return SDL_RenderClear(renderer) == 0 ? 0 : -1;
}

void paintBlack(const Area& area) {
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetRenderDrawColor(gameRenderer(), 0, 0, 0, 255);
    SDL_RenderFillRect(gameRenderer(), &rect);
}

int flip() {
    if (gameRenderer() == nullptr) return -1;
    const Area whole = wholePicture();
    // In parts where what was drawn stays between frames: the window's own surface, or the
    // texture a scaled picture is drawn into.
    const bool areasAllowed = intoWindowSurface || pictureScaled();
    const FramePlan plan = paintingAsItGoes ? FramePlan{FramePush::whole, 0, {}}
                                            : planFrame(shownRecord(), drawnRecord(), contentsLost,
                                                        areasAllowed, whole.width, whole.height);
    const bool presented = plan.push != FramePush::nothing;
    present(drawnRecord(), plan, paintingAsItGoes);
    // The record pushed becomes the one shown; the record that fills next starts empty.
    if (presented) filling ^= 1;
    startRecord(drawnRecord());
    paintingAsItGoes = false;
    sleepUntilNs(paceFrame(pacer, presented, monotonicNs()));
    return 0;
}

void showLastFrameIfLost() {
    if (!contentsLost || gameRenderer() == nullptr) return;
    // A record that overflowed is not the whole frame: the buffer is presented as it stands,
    // which the software renderer keeps.
    present(shownRecord(), FramePlan{FramePush::whole, 0, {}}, shownRecord().overflowed);
}

void paintRecordedDraws() {
    if (!paintingAsItGoes) paintRecord(drawnRecord(), nullptr);
    startRecord(drawnRecord());
    paintingAsItGoes = false;
}

const FrameRecord& drawsRecorded() { return drawnRecord(); }

void forgetFrames() {
    for (FrameRecord& record : records) startRecord(record);
    paintingAsItGoes = false;
}

}  // namespace platform
