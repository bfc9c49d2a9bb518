// What the column's ten lines cost per frame: cached lines against rasterising every frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "game/artwork.h"
#include "game/chase.h"
#include "game/hud.h"
#include "platform/internal.h"
#include "platform/target.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {

// The window's size and pixel format, drawn by the software renderer as on a machine
// without a GPU; no display is needed.
struct Canvas {
    Canvas() {
        target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    SDL_Surface* target;
    SDL_Renderer* renderer;
};

// The column's values on a given frame: at 60 frames a second the elapsed tenths change
// every sixth frame; the level and the best values hold still, as in play.
struct Values {
    int elapsedTenths, level, bestTenths, bestLevel;
};
Values valuesAt(long frame, bool allChanging) {
    if (allChanging) return Values{int(frame), int(frame % 1000), int(frame * 7), int(frame % 997)};
    return Values{int(frame / 6), 3, 456, 7};
}

// The chase's values that drawHud shows.
void setColumnValues(const Values& v) {
    chase.elapsedTenths = v.elapsedTenths;
    chase.hungerLevel = v.level;
    chase.bestElapsedTenths = v.bestTenths;
    chase.bestLevel = v.bestLevel;
}

void cachedFrames(benchmark::State& state, bool allChanging) {
    Canvas canvas;
    if (!platform::textOpen(canvas.renderer)) {
        state.SkipWithError("no Japanese face");
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        setColumnValues(valuesAt(frame++, allChanging));
        // The game's own column, formatting included, exactly as a playing frame draws it.
        drawHud();
        // The draws are only recorded; a window's flip would paint them, so paint them here.
        platform::paintRecordedDraws();
        SDL_RenderFlush(canvas.renderer);
    }
    platform::textClose();
}

void rasterisedFrames(benchmark::State& state) {
    Canvas canvas;
    TTF_Init();
    char path[4096];
    int index = 0;
    TTF_Font* font = platform::findJapaneseFace("IPAGothic", path, sizeof path, &index)
                         ? TTF_OpenFontIndex(path, 16, index)
                         : nullptr;
    if (!font) {
        state.SkipWithError("no Japanese face");
        TTF_Quit();
        return;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    // Open as in the game, so that drawHud's lines are recorded; they are painted here.
    platform::textOpen(canvas.renderer);
    long frame = 0;
    for (auto _ : state) {
        setColumnValues(valuesAt(frame++, false));
        drawHud();
        // The same lines, each rasterised afresh instead of taken from the cache.
        const platform::FrameRecord& record = platform::drawsRecorded();
        for (int i = 0; i < record.drawCount; ++i) {
            const platform::Draw& draw = record.draws[i];
            if (draw.kind != platform::DrawKind::text) continue;
            char utf8[768];
            if (!platform::sjisToUtf8(record.texts[draw.text], utf8, sizeof utf8)) continue;
            SDL_Surface* line = TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255});
            if (!line) continue;
            SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, line);
            const SDL_Rect at{draw.x, draw.y, line->w, line->h};
            SDL_RenderCopy(canvas.renderer, texture, nullptr, &at);
            SDL_DestroyTexture(texture);
            SDL_FreeSurface(line);
        }
        platform::forgetFrames();
        SDL_RenderFlush(canvas.renderer);
    }
    platform::textClose();
    TTF_CloseFont(font);
    TTF_Quit();
}

void BM_hudCachedLines(benchmark::State& state) { cachedFrames(state, false); }
void BM_hudCachedLinesAllNumbersChanging(benchmark::State& state) { cachedFrames(state, true); }
void BM_hudRasterisedEveryFrame(benchmark::State& state) { rasterisedFrames(state); }

// Medians of five runs: other work on a shared machine moves single runs a lot.
BENCHMARK(BM_hudCachedLines)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_hudCachedLinesAllNumbersChanging)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_hudRasterisedEveryFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints the usual table, then keeps each benchmark's CPU time per frame for the ratios:
// the median where there are repetitions, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a log or a pipe gets plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
                cpuPerFrame[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> cpuPerFrame;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    artwork.textColour = 0xFFFFFF;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& cpu = reporter.cpuPerFrame;
    const auto rasterised = cpu.find("BM_hudRasterisedEveryFrame");
    if (rasterised == cpu.end()) return 0;
    for (const char* cached : {"BM_hudCachedLines", "BM_hudCachedLinesAllNumbersChanging"}) {
        const auto found = cpu.find(cached);
        if (found == cpu.end() || found->second <= 0) continue;
        std::printf("%s: %.1f us per frame; rasterising every frame: %.1f us; ratio %.1fx\n",
                    cached, found->second, rasterised->second, rasterised->second / found->second);
    }
    return 0;
}
