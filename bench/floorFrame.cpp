// The floor: exactly a playing frame's drawing, the cheapest way SDL2 offers, nothing else.
// The game's costs are measured against it.
// Usage: milfeda_floor [rice-ball draws per frame, default 1]; run where Image/ is.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/pictureFiles.h"
#include "game/hud.h"
#include "pacedWindow.h"

namespace {

struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Opaque pictures are stored in the window's own format, so drawing them is a plain copy;
// pictures with alpha stay ARGB8888, which SDL blends into the window fastest.
Picture loadPicture(SDL_Renderer* renderer, Uint32 windowFormat, const char* path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return {};
    image.format = PNG_FORMAT_BGRA;  // ARGB8888 in memory on a little-endian machine
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    bool opaque = true;
    for (std::size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* stored =
        opaque ? SDL_ConvertSurfaceFormat(decoded, windowFormat, 0) : decoded;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, stored);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (stored != decoded) SDL_FreeSurface(stored);
    SDL_FreeSurface(decoded);
    return Picture{texture, width, height};
}

// The same face the game asks fontconfig for, by the shortest road.
TTF_Font* openFace() {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    FcChar8* file = nullptr;
    int index = 0;
    TTF_Font* font = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        font = TTF_OpenFontIndex(reinterpret_cast<const char*>(file), 16, index);
    }
    if (match) FcPatternDestroy(match);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    return font;
}

struct Line {
    SDL_Texture* texture = nullptr;
    SDL_Rect place{};
};

// The column's ten lines as a chase at level 1 shows them, each rendered once.
std::vector<Line> makeLines(SDL_Renderer* renderer, TTF_Font* font) {
    struct Text {
        int y;
        const char* utf8;
    };
    using namespace hudLayout;
    const Text texts[] = {{elapsedLabelY, "経過時間"},   {elapsedY, "0"},
                          {levelLabelY, "空腹レベル"},   {levelY, "Lv 1"},
                          {bestLabelY, "ハイスコア"},    {bestElapsedLabelY, "経過時間"},
                          {bestElapsedY, "0"},           {bestLevelLabelY, "空腹レベル"},
                          {bestLevelY, "Lv 1"},          {quitHintY, "やめる？（Escキー）"}};
    std::vector<Line> lines;
    for (const Text& text : texts) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.utf8, SDL_Color{255, 255, 255, 255});
        if (!surface) continue;
        Line line;
        line.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
        line.place = SDL_Rect{columnX, text.y, surface->w, surface->h};
        SDL_FreeSurface(surface);
        lines.push_back(line);
    }
    return lines;
}

void draw(SDL_Renderer* renderer, const Picture& picture, int x, int y) {
    const SDL_Rect place{x, y, picture.width, picture.height};
    SDL_RenderCopy(renderer, picture.texture, nullptr, &place);
}

}  // namespace

int main(int argc, char** argv) {
    const int riceBallDraws = argc > 1 ? std::atoi(argv[1]) : 1;
    PacedWindow paced;
    if (!openPacedWindow(paced, "floor")) return 1;
    SDL_Renderer* renderer = paced.renderer;
    const Uint32 format = SDL_GetWindowPixelFormat(paced.window);

    // The six pictures the game loads, though a playing frame draws four of them.
    Picture pictures[pictureCount];
    for (std::size_t i = 0; i < pictureCount; ++i)
        pictures[i] = loadPicture(renderer, format, pictureFiles[i].utf8Path);
    auto byRole = [&](platform::GraphicHandle ImageSet::*slot) -> const Picture& {
        std::size_t i = 0;
        while (i + 1 < pictureCount && pictureFiles[i].slot != slot) ++i;
        return pictures[i];
    };
    const Picture& character = byRole(&ImageSet::characterImage);
    const Picture& riceBall = byRole(&ImageSet::riceBallImage);
    const Picture& field = byRole(&ImageSet::fieldImage);
    const Picture& backdrop = byRole(&ImageSet::backdropImage);
    const Picture& menu = byRole(&ImageSet::menuImage);
    const Picture& quit = byRole(&ImageSet::quitImage);
    if (!menu.texture || !quit.texture) std::fprintf(stderr, "floor: a picture is missing\n");
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = openFace();
    if (!font) {
        std::fprintf(stderr, "floor: no Japanese face\n");
        return 1;
    }
    const std::vector<Line> lines = makeLines(renderer, font);

    runPacedFrames(renderer, [&](int frame) {
        draw(renderer, backdrop, 0, 0);
        draw(renderer, field, 5, 5);
        // The character walks a pixel a frame, as at level 1.
        draw(renderer, character, 40 + frame % 300, 200);
        for (int i = 0; i < riceBallDraws; ++i) draw(renderer, riceBall, 400, 300);
        for (const Line& line : lines) SDL_RenderCopy(renderer, line.texture, nullptr, &line.place);
    });

    TTF_CloseFont(font);
    TTF_Quit();
    closePacedWindow(paced);
    return 0;
}
