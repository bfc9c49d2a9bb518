// Text drawing: glyphs rasterised once, and each text line kept as a texture of its own.
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/internal.h"
#include "platform/target.h"
#include "platform/platform.h"

namespace platform {

namespace {

// At the default 72 dpi a point is a pixel, so this is a 16 px em square.
constexpr int fontPixelSize = 16;

// Longest text drawn, in Shift-JIS bytes; longer text is cut at a whole character.
constexpr std::size_t maxSjisBytes = 255;
constexpr std::size_t sjisBufferSize = maxSjisBytes + 1;
// Each Shift-JIS byte becomes at most three UTF-8 bytes, so a cut text always converts.
constexpr std::size_t utf8BufferSize = maxSjisBytes * 3 + 1;

// The column draws about 40 different characters; when a text brings more, the cache
// starts over, which is correct at any point because a line keeps its own pixels.
constexpr int glyphCapacity = 128;
// One slot per place text is drawn; the column uses ten, so sixteen never evict in play.
constexpr int slotCount = 16;
// Nothing wider than the window can show.
constexpr int lineWidthMax = textLineWidthMax;

struct Glyph {
    Uint32 codepoint;
    SDL_Surface* surface;  // white, coverage in alpha; null when the face cannot draw it
    int advance;
    int inkLeft;   // the ink's left edge from the pen; below zero it reaches back
    int originX;   // the pen's column in surface, which SDL_ttf widens leftward for such ink
    int baseline;  // the baseline's row in surface, lower when ink rises above the ascent
};

struct LineSlot {
    bool used;
    bool composed;
    int x;
    int y;
    unsigned lastUse;
    char sjis[sjisBufferSize];  // the text as drawn last: same bytes, same pixels
    bool drawable;              // false when those bytes were not valid Shift-JIS
    SDL_Rect inked;             // the part of texture the text covers
    int dirtyWidth;             // columns that may hold ink; all right of them are clear
    Colour colour;
    SDL_Texture* texture;  // lineWidthMax by lineRoom, made once per slot
};

struct TextState {
    SDL_Renderer* renderer;
    TTF_Font* font;
    bool startedTtf;
    int ascent;
    int lineHeight;  // ascent plus descent: the box whose top-left is the drawing position
    int margin;      // room above and below that box for the few glyphs reaching past it
    int lineRoom;
    int glyphCount;
    Glyph glyphs[glyphCapacity];
    unsigned drawCount;
    LineSlot slots[slotCount];
};

TextState text;

void forgetGlyphs() {
    for (int i = 0; i < text.glyphCount; ++i) SDL_FreeSurface(text.glyphs[i].surface);
    text.glyphCount = 0;
}

// Writes one code point as UTF-8 (at most four bytes; out has room for the NUL too).
void encodeUtf8(Uint32 codepoint, char* out) {
    auto* at = reinterpret_cast<unsigned char*>(out);
    if (codepoint < 0x80) {
        *at++ = codepoint;
    } else if (codepoint < 0x800) {
        *at++ = 0xC0 | (codepoint >> 6);
        *at++ = 0x80 | (codepoint & 0x3F);
    } else if (codepoint < 0x10000) {
        *at++ = 0xE0 | (codepoint >> 12);
        *at++ = 0x80 | ((codepoint >> 6) & 0x3F);
        *at++ = 0x80 | (codepoint & 0x3F);
    } else {
        *at++ = 0xF0 | (codepoint >> 18);
        *at++ = 0x80 | ((codepoint >> 12) & 0x3F);
        *at++ = 0x80 | ((codepoint >> 6) & 0x3F);
        *at++ = 0x80 | (codepoint & 0x3F);
    }
    *at = '\0';
}

// The glyph for codepoint, rendered on its first use and kept until textClose.
const Glyph& glyphFor(Uint32 codepoint) {
    for (int i = 0; i < text.glyphCount; ++i) {
        if (text.glyphs[i].codepoint == codepoint) return text.glyphs[i];
    }
    if (text.glyphCount == glyphCapacity) forgetGlyphs();

    Glyph& glyph = text.glyphs[text.glyphCount++];
    glyph = Glyph{codepoint, nullptr, 0, 0, 0, text.ascent};
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(text.font, codepoint, &minX, &maxX, &minY, &maxY, &glyph.advance) == 0) {
        glyph.inkLeft = minX;
        glyph.originX = std::max(0, -minX);
        glyph.baseline = text.ascent + std::max(0, maxY - text.ascent);
    }
    // SDL_ttf sizes a text's surface from the one-bit-hinted bitmaps, which for about a third
    // of the kanji are a row shorter than the coverage drawn into it, and that faint last row
    // is cut off. A second, empty line below gives it somewhere to go.
    char twoLines[8] = {};
    encodeUtf8(codepoint, twoLines);
    std::strcat(twoLines, "\n ");
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(text.font, twoLines, SDL_Color{255, 255, 255, 255}, 0);
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        rendered = converted;
    }
    glyph.surface = rendered;
    return glyph;
}

// Decodes one UTF-8 sequence; iconv wrote it, so only the lengths need checking.
Uint32 nextCodepoint(const unsigned char*& at) {
    const unsigned char lead = *at++;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    Uint32 codepoint = extra == 3   ? lead & 0x07u
                       : extra == 2 ? lead & 0x0Fu
                       : extra == 1 ? lead & 0x1Fu
                                    : lead;
    for (; extra > 0 && (*at & 0xC0) == 0x80; --extra)
        codepoint = (codepoint << 6) | (*at++ & 0x3Fu);
    return codepoint;
}

// Copies a glyph's coverage with its pen at column penX and its baseline on the line's;
// where two glyphs overlap the stronger coverage wins, so the white stays white.
SDL_Rect paintGlyph(const Glyph& glyph, int penX, Uint8* pixels, int pitch) {
    const SDL_Surface* source = glyph.surface;
    const int left = penX - glyph.originX;
    const int top = text.margin + text.ascent - glyph.baseline;
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(source->w, lineWidthMax - left);
    const int firstRow = std::max(0, -top);
    const int endRow = std::min(source->h, text.lineRoom - top);
    for (int row = firstRow; row < endRow; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source->pixels) + row * source->pitch);
        auto* to = reinterpret_cast<Uint32*>(pixels + (top + row) * pitch);
        for (int column = firstColumn; column < endColumn; ++column) {
            const Uint32 alpha = from[column] & 0xFF000000u;
            Uint32& pixel = to[left + column];
            if (alpha > (pixel & 0xFF000000u)) pixel = alpha | 0x00FFFFFFu;
        }
    }
    return SDL_Rect{left + firstColumn, top + firstRow, endColumn - firstColumn, endRow - firstRow};
}

// How far a line's glyphs reach, before anything is drawn.
struct LineReach {
    int shift;  // how far the whole line moves right so that no ink falls left of column 0
    int right;  // the ink's right edge before that shift
};

// Ink reaching left of the first pen position moves the whole line right, as SDL_ttf does, so
// that nothing is lost at the left edge.
LineReach measureLine(const char* utf8) {
    LineReach reach{0, 0};
    int penX = 0;
    for (const auto* at = reinterpret_cast<const unsigned char*>(utf8);
         *at && penX < lineWidthMax;) {
        const Glyph& glyph = glyphFor(nextCodepoint(at));
        reach.shift = std::max(reach.shift, -(penX + glyph.inkLeft));
        if (glyph.surface)
            reach.right = std::max(reach.right, penX - glyph.originX + glyph.surface->w);
        penX += glyph.advance;
    }
    return reach;
}

// Clears the first width columns of every row of a locked line texture. Transparent white,
// so the texture's colour modulation alone decides the colour.
void clearColumns(Uint8* pixels, int pitch, int width) {
    for (int row = 0; row < text.lineRoom; ++row) {
        std::fill_n(reinterpret_cast<Uint32*>(pixels + row * pitch), width, 0x00FFFFFFu);
    }
}

// Where painting a line put ink, and where its pen stopped.
struct PaintedLine {
    int top;
    int bottom;
    int right;
    int penEnd;
};

// Paints the glyphs into a locked line texture, the pen starting at column shift. Glyph by
// glyph, each on its own advance, as Japanese faces set every character in a cell; no kerning
// or ligatures, which such faces do not use. The rows of the line box always count as inked.
PaintedLine paintLine(const char* utf8, int shift, Uint8* pixels, int pitch) {
    PaintedLine painted{text.margin, text.margin + text.lineHeight, 0, shift};
    for (const auto* at = reinterpret_cast<const unsigned char*>(utf8);
         *at && painted.penEnd < lineWidthMax;) {
        const Glyph& glyph = glyphFor(nextCodepoint(at));
        if (glyph.surface) {
            const SDL_Rect ink = paintGlyph(glyph, painted.penEnd, pixels, pitch);
            if (ink.w > 0 && ink.h > 0) {
                painted.right = std::max(painted.right, ink.x + ink.w);
                painted.top = std::min(painted.top, ink.y);
                painted.bottom = std::max(painted.bottom, ink.y + ink.h);
            }
        }
        painted.penEnd += glyph.advance;
    }
    return painted;
}

// Keeps what the next compose and every draw need from a painted line: the columns to clear
// next time, and the part of the texture to copy.
void recordInk(LineSlot& slot, const PaintedLine& painted) {
    slot.dirtyWidth = painted.right;
    slot.inked = SDL_Rect{0, painted.top,
                          std::min(std::max(painted.right, painted.penEnd), lineWidthMax),
                          painted.bottom - painted.top};
}

// Redraws the slot's texture for new text: measure, clear, paint, record. Through it runs the
// only path on which glyphs are fetched or rasterised.
void composeLine(LineSlot& slot, const char* sjis) {
    std::strcpy(slot.sjis, sjis);
    slot.composed = true;
    slot.inked = SDL_Rect{0, text.margin, 0, text.lineHeight};
    char utf8[utf8BufferSize];
    slot.drawable = sjisToUtf8(sjis, utf8, sizeof utf8);
    if (!slot.drawable || utf8[0] == '\0') return;

    const LineReach reach = measureLine(utf8);
    // Only the columns the old or the new text reach are touched: a short number redrawn
    // ten times a second then clears a few dozen pixels a row, not the window's width.
    const int touchedWidth =
        std::min(std::max(slot.dirtyWidth, reach.right + reach.shift), lineWidthMax);
    if (touchedWidth == 0) return;  // no ink before or now: the texture is right as it is
    const SDL_Rect touched{0, 0, touchedWidth, text.lineRoom};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(slot.texture, &touched, &locked, &pitch) != 0) {
        slot.composed = false;
        return;
    }
    auto* pixels = static_cast<Uint8*>(locked);
    clearColumns(pixels, pitch, touchedWidth);
    const PaintedLine painted = paintLine(utf8, reach.shift, pixels, pitch);
    SDL_UnlockTexture(slot.texture);
    recordInk(slot, painted);
}

// The slot that last drew at (x, y); else an unused one, else the one unused longest.
LineSlot* slotFor(int x, int y) {
    LineSlot* chosen = &text.slots[0];
    for (LineSlot& slot : text.slots) {
        if (slot.used && slot.x == x && slot.y == y) return &slot;
        if (chosen->used && (!slot.used || slot.lastUse < chosen->lastUse)) chosen = &slot;
    }
    if (!chosen->texture) {
        chosen->texture =
            SDL_CreateTexture(text.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              lineWidthMax, text.lineRoom);
        if (!chosen->texture) return nullptr;
        SDL_SetTextureBlendMode(chosen->texture, SDL_BLENDMODE_BLEND);
        chosen->dirtyWidth = lineWidthMax;  // a new texture's pixels are undefined
    }
    chosen->used = true;
    chosen->composed = false;
    chosen->inked = SDL_Rect{};
    chosen->colour = 0xFFFFFFu;
    SDL_SetTextureColorMod(chosen->texture, 255, 255, 255);
    chosen->x = x;
    chosen->y = y;
    return chosen;
}

// The slot for (x, y) holding sjis composed; null when there is no face, no slot, or the
// bytes are not valid Shift-JIS.
LineSlot* lineFor(int x, int y, const char* sjis) {
    if (!text.font) return nullptr;
    LineSlot* slot = slotFor(x, y);
    if (!slot) return nullptr;
    slot->lastUse = ++text.drawCount;
    // Unchanged text is the common case: no conversion, no glyph work.
    if (!slot->composed || std::strcmp(slot->sjis, sjis) != 0) composeLine(*slot, sjis);
    return slot->drawable ? slot : nullptr;
}

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Copies at most maxSjisBytes, never half of a two-byte character.
void cutSjis(const char* sjis, char* out) {
    std::size_t length = 0;
    while (length < maxSjisBytes && sjis[length] != '\0') {
        if (isLeadByte(static_cast<unsigned char>(sjis[length]))) {
            if (length + 2 > maxSjisBytes || sjis[length + 1] == '\0') break;
            out[length] = sjis[length];
            ++length;
        }
        out[length] = sjis[length];
        ++length;
    }
    out[length] = '\0';
}

}  // namespace

bool textOpenFace(SDL_Renderer* renderer, const char* path, int faceIndex) {
    textClose();
    if (!renderer || !path) return false;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return false;
        text.startedTtf = true;
    }
    text.font = TTF_OpenFontIndex(path, fontPixelSize, faceIndex);
    if (!text.font || TTF_FontHeight(text.font) <= 0) {
        textClose();
        return false;
    }
    // Hinted for one-bit output yet rasterised with coverage: strokes snap to whole pixels and
    // stay full white, so dense kanji do not blur at 16 px; curves and diagonals keep soft edges.
    TTF_SetFontHinting(text.font, TTF_HINTING_MONO);
    text.renderer = renderer;
    text.ascent = TTF_FontAscent(text.font);
    text.lineHeight = TTF_FontHeight(text.font);
    text.margin = textLineMargin(text.lineHeight);
    text.lineRoom = textLineRoom(text.lineHeight);
    return true;
}

bool textOpen(SDL_Renderer* renderer) {
    char path[4096];
    int faceIndex = 0;
    if (!findJapaneseFace(nullptr, path, sizeof path, &faceIndex)) {
        textClose();
        return false;
    }
    return textOpenFace(renderer, path, faceIndex);
}

void textClose() {
    for (LineSlot& slot : text.slots) {
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    }
    forgetGlyphs();
    if (text.font) TTF_CloseFont(text.font);
    if (text.startedTtf) TTF_Quit();
    text = TextState{};
}

int drawText(int x, int y, const char* sjisText, Colour colour, Colour /*edgeColour*/) {
    if (!text.font || !sjisText) return -1;
    char sjis[sjisBufferSize];
    cutSjis(sjisText, sjis);
    noteText(x, y, sjis, colour);
    // Composed now for the answer; painting it at flip finds it ready.
    return lineFor(x, y, sjis) != nullptr ? 0 : -1;
}

int paintText(int x, int y, const char* sjis, Colour colour) {
    LineSlot* slot = lineFor(x, y, sjis);
    if (!slot) return -1;
    if (slot->colour != colour) {
        SDL_SetTextureColorMod(slot->texture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                               colour & 0xFF);
        slot->colour = colour;
    }
    const SDL_Rect& inked = slot->inked;
    if (inked.w <= 0) return 0;
    // The texture's row margin is the line's top, which goes to y.
    const SDL_Rect target{x, y + inked.y - text.margin, inked.w, inked.h};
    return SDL_RenderCopy(text.renderer, slot->texture, &inked, &target) == 0 ? 0 : -1;
}

Area textArea(int x, int y) {
    if (!text.font) return Area{x, y, 0, 0};
    // The ink never reaches left of x (a line reaching back is moved right) nor past the
    // texture's rows and width.
    return textLineArea(x, y, text.lineHeight);
}

int drawFormattedText(int x, int y, Colour colour, const char* sjisFormat, ...) {
    if (!text.font || !sjisFormat) return -1;
    // Shift-JIS trail bytes never fall on '%', so printf reads the format as it stands.
    char formatted[sjisBufferSize];
    va_list values;
    va_start(values, sjisFormat);
    const int length = std::vsnprintf(formatted, sizeof formatted, sjisFormat, values);
    va_end(values);
    if (length < 0) return -1;
    return drawText(x, y, formatted, colour, 0);
}

}  // namespace platform
