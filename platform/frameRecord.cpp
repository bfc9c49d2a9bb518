// Frame records: filling them as the game draws, and flip's decision of what to push.
#include "platform/frameRecord.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Room for one more draw, or null (and the record marked incomplete) when there is none.
Draw* nextDraw(FrameRecord& record) {
    if (record.drawCount == maxDraws) {
        record.overflowed = true;
        return nullptr;
    }
    return &record.draws[record.drawCount++];
}

bool sameAreas(const Area& a, const Area& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool sameDraw(const FrameRecord& first, const Draw& a, const FrameRecord& second, const Draw& b) {
    if (a.kind != b.kind || a.x != b.x || a.y != b.y || a.times != b.times || !sameAreas(a.area, b.area))
        return false;
    switch (a.kind) {
    case DrawKind::clear:
        return true;
    case DrawKind::picture:
        return a.handle == b.handle && a.useAlpha == b.useAlpha;
    case DrawKind::text:
        return a.colour == b.colour && std::strcmp(first.texts[a.text], second.texts[b.text]) == 0;
    }
    return false;
}

long long size(const Area& area) { return static_cast<long long>(area.width) * area.height; }

Area unite(const Area& a, const Area& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return Area{left, top, right - left, bottom - top};
}

// The changed areas, clipped to the picture, joined wherever one area costs no more pixels
// than two (the character's old and new place, a line's old and new text).
struct AreaList {
    int count = 0;
    Area areas[2 * maxDraws];
    int width;
    int height;

    void add(const Area& area) {
        const int left = std::max(area.x, 0);
        const int top = std::max(area.y, 0);
        const int right = std::min(area.x + area.width, width);
        const int bottom = std::min(area.y + area.height, height);
        if (right <= left || bottom <= top) return;  // draws nothing that shows
        areas[count++] = Area{left, top, right - left, bottom - top};
    }

    void join() {
        for (bool joined = true; joined;) {
            joined = false;
            for (int i = 0; i < count && !joined; ++i) {
                for (int j = i + 1; j < count && !joined; ++j) {
                    const Area both = unite(areas[i], areas[j]);
                    if (size(both) > size(areas[i]) + size(areas[j])) continue;
                    areas[i] = both;
                    areas[j] = areas[--count];
                    joined = true;
                }
            }
        }
    }
};

// Every pixel outside the areas gathered here comes out of the same draws in the same order in
// both frames, so it is already right in the window.
void gatherChanges(const FrameRecord& shown, const FrameRecord& drawn, AreaList& list) {
    if (shown.drawCount == drawn.drawCount) {
        // Draw by draw: those that match keep their order, since the others hold their places.
        for (int i = 0; i < drawn.drawCount; ++i) {
            if (sameDraw(shown, shown.draws[i], drawn, drawn.draws[i])) continue;
            list.add(shown.draws[i].area);
            list.add(drawn.draws[i].area);
        }
        return;
    }
    // A draw came or went: what lies between the common start and the common end changed.
    const int shorter = std::min(shown.drawCount, drawn.drawCount);
    int first = 0;
    while (first < shorter && sameDraw(shown, shown.draws[first], drawn, drawn.draws[first])) ++first;
    int last = 0;
    while (last < shorter - first &&
           sameDraw(shown, shown.draws[shown.drawCount - 1 - last], drawn,
                    drawn.draws[drawn.drawCount - 1 - last]))
        ++last;
    for (int i = first; i < shown.drawCount - last; ++i) list.add(shown.draws[i].area);
    for (int i = first; i < drawn.drawCount - last; ++i) list.add(drawn.draws[i].area);
}

}  // namespace

void startRecord(FrameRecord& record) {
    record.drawCount = 0;
    record.textCount = 0;
    record.overflowed = false;
}

bool recordClear(FrameRecord& record, const Area& area) {
    Draw* draw = nextDraw(record);
    if (draw == nullptr) return false;
    *draw = Draw{DrawKind::clear, 0, 0, noPicture, 0, 0, -1, 1, area};
    return true;
}

bool recordPicture(FrameRecord& record, int x, int y, GraphicHandle handle, int useAlpha, const Area& area) {
    if (record.drawCount > 0) {
        Draw& last = record.draws[record.drawCount - 1];
        if (last.kind == DrawKind::picture && last.x == x && last.y == y && last.handle == handle &&
            last.useAlpha == useAlpha) {
            ++last.times;
            return true;
        }
    }
    Draw* draw = nextDraw(record);
    if (draw == nullptr) return false;
    *draw = Draw{DrawKind::picture, x, y, handle, useAlpha, 0, -1, 1, area};
    return true;
}

bool recordText(FrameRecord& record, int x, int y, const char* sjis, Colour colour, const Area& area) {
    if (record.textCount == maxTexts || std::strlen(sjis) >= textBytes) {
        record.overflowed = true;
        return false;
    }
    Draw* draw = nextDraw(record);
    if (draw == nullptr) return false;
    std::strcpy(record.texts[record.textCount], sjis);
    *draw = Draw{DrawKind::text, x, y, noPicture, 0, colour, record.textCount++, 1, area};
    return true;
}

bool sameFrame(const FrameRecord& shown, const FrameRecord& drawn) {
    if (shown.overflowed || drawn.overflowed || shown.drawCount != drawn.drawCount) return false;
    for (int i = 0; i < drawn.drawCount; ++i)
        if (!sameDraw(shown, shown.draws[i], drawn, drawn.draws[i])) return false;
    return true;
}

FramePlan planFrame(const FrameRecord& shown, const FrameRecord& drawn, bool contentsLost,
                    bool areasAllowed, int width, int height) {
    FramePlan plan{FramePush::whole, 0, {}};
    // Every step starts with a clear: a frame that recorded nothing ran no step, and has
    // nothing new to show (a window that lost its pixels meanwhile is drawn again by the
    // next step, or at once while the game stands still).
    if (drawn.drawCount == 0 && !drawn.overflowed) {
        plan.push = FramePush::nothing;
        return plan;
    }
    if (contentsLost || shown.overflowed || drawn.overflowed) return plan;
    if (sameFrame(shown, drawn)) {
        plan.push = FramePush::nothing;
        return plan;
    }
    if (!areasAllowed) return plan;

    AreaList list;
    list.width = width;
    list.height = height;
    gatherChanges(shown, drawn, list);
    list.join();
    // Past half the window, drawing it in pieces saves little and costs a draw per piece.
    long long total = 0;
    for (int i = 0; i < list.count; ++i) total += size(list.areas[i]);
    if (list.count > maxAreas || total * 2 > static_cast<long long>(width) * height) return plan;
    plan.push = FramePush::areas;
    plan.areaCount = list.count;
    std::copy(list.areas, list.areas + list.count, plan.areas);
    return plan;
}

}  // namespace platform
