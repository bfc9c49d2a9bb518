// Runs the game against the floor in one private Xvfb and prints the ratios.
// The floor, the bare frame and the game run one at a time, in alternation.
// Usage: milfeda_bench_runner [--reps N] [--seconds S] [--clicks N] [--no-callgrind]
// The game measured is the one the program setting names (support/program.h; bench/run.sh
// sets it); the floor, the bare frame and the forced-level game are built beside this runner.
// --reps 0 --no-callgrind measures the click-to-pixels latency alone.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "support/clock.h"
#include "support/probeSession.h"
#include "support/processes.h"
#include "support/program.h"
#include "support/xClient.h"

namespace {

using namespace std::chrono_literals;

constexpr double periodMs = 1000.0 / 60.0;
constexpr const char* gameTitle = "ミルフェダ";

struct Options {
    int reps = 5;
    double seconds = 9;  // the level-1 window: the level first rises 10 s into a chase
    int clicks = 40;
    bool callgrind = true;
};

// What one run of a program gave.
struct Sample {
    bool ok = false;
    double startMs = 0;      // fork to the return of the first present
    double peakRssMb = 0;
    probe::Window window;
};

struct Bench {
    Options options;
    std::vector<std::string> game;  // the game's command line, from the program setting
    e2e::XServer server;
    e2e::XClient x;
    std::string tempDir;
    int runs = 0;
    std::mt19937 random{20260101};

    probe::Launch launch(std::vector<std::string> argv, std::int64_t quitAtFrame = 0) {
        ++runs;
        probe::Launch l;
        l.argv = std::move(argv);
        l.workDir = MILFEDA_SOURCE_DIR;  // the game reads its pictures from Image/ here
        l.display = server.display;
        l.probeLibrary = MILFEDA_PROBE_LIBRARY;
        l.blockPath = tempDir + "/block-" + std::to_string(runs);
        l.logPath = tempDir + "/log-" + std::to_string(runs);
        l.quitAtFrame = quitAtFrame;
        return l;
    }

    bool findGameWindow(probe::Probed& program) {
        for (int tries = 0; tries < 1000 && program.pid > 0; ++tries) {
            x.window = e2e::findWindow(x, gameTitle);
            if (x.window != 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // A press held for two frames, so the game sees it as a frame's mouse state too.
    void click(probe::Probed& program, int cx, int cy) {
        e2e::movePointer(x, cx, cy);
        e2e::setButton(x, Button1, true);
        probe::waitForFrames(program, program.block->frames.load() + 2, 1s);
        e2e::setButton(x, Button1, false);
    }

    // Leaves the menu with a key and starts a chase toward a far corner.
    bool startChase(probe::Probed& program) {
        if (!findGameWindow(program)) return false;
        e2e::setKey(x, XK_space, true);
        probe::waitForFrames(program, program.block->frames.load() + 3, 1s);
        e2e::setKey(x, XK_space, false);
        probe::waitForFrames(program, program.block->frames.load() + 3, 1s);
        click(program, 440, 440);
        return true;
    }

    // One run at the display's pace: start-up, a warm-up, then a window of frames.
    // A real game is driven into a chase first and kept chasing with a click at the
    // opposite corner every 1.5 s, so the rice ball is always out and never caught.
    Sample pacedRun(const std::vector<std::string>& argv, bool realGame, std::int64_t frames) {
        Sample sample;
        probe::Probed program;
        std::string error = probe::start(program, launch(argv));
        if (!error.empty() || !probe::waitForPresents(program, 1, 30s)) {
            std::fprintf(stderr, "%s did not present a frame: %s\n", argv[0].c_str(), error.c_str());
            return sample;
        }
        sample.startMs = (program.block->firstPresentNs.load() - program.spawnNs) / 1e6;
        if (realGame && !startChase(program)) {
            std::fprintf(stderr, "no game window\n");
            return sample;
        }
        // Warm: by now the chase's timer has passed 10, so every digit has been drawn once.
        probe::waitForFrames(program, program.block->frames.load() + 90, 5s);
        if (!probe::armWindow(program, 5, frames)) return sample;
        std::int64_t lastClick = program.block->frames.load();
        bool nearCorner = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(
                                                                     frames * 100 + 10000);
        while (!probe::windowFinished(program) && std::chrono::steady_clock::now() < deadline) {
            if (realGame && program.block->frames.load() - lastClick >= 90) {
                click(program, nearCorner ? 440 : 20, nearCorner ? 440 : 20);
                nearCorner = !nearCorner;
                lastClick = program.block->frames.load();
            }
            std::this_thread::sleep_for(5ms);
        }
        sample.window = probe::readWindow(program);
        const bool finished = probe::windowFinished(program);
        const bool stopped = probe::stop(program, 10s);
        sample.peakRssMb = program.peakRssKb / 1024.0;
        sample.ok = finished && stopped && program.exitStatus == 0;
        if (!sample.ok)
            std::fprintf(stderr, "%s: run failed (exit %d)\n", argv[0].c_str(), program.exitStatus);
        return sample;
    }

    // Instructions of a whole run that quits by itself after `frames` frames.
    double callgrindRun(const std::vector<std::string>& argv, std::int64_t frames) {
        const std::string out = tempDir + "/callgrind-" + std::to_string(runs + 1);
        std::vector<std::string> wrapped = {MILFEDA_VALGRIND, "--tool=callgrind",
                                            "--callgrind-out-file=" + out};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        probe::Probed program;
        if (!probe::start(program, launch(wrapped, frames)).empty()) return NAN;
        if (!probe::waitForExit(program, 900s) || program.exitStatus != 0) return NAN;
        std::ifstream in(out);
        std::string line;
        double total = NAN;
        while (std::getline(in, line)) {
            if (line.rfind("totals:", 0) == 0 || (std::isnan(total) && line.rfind("summary:", 0) == 0))
                total = std::atof(line.c_str() + line.find(':') + 1);
        }
        return total;
    }

    // The difference of two run lengths: start-up and shutdown cancel out.
    double instructionsPerFrame(const std::vector<std::string>& argv, std::int64_t shortRun,
                                std::int64_t longRun) {
        const double shortTotal = callgrindRun(argv, shortRun);
        const double longTotal = callgrindRun(argv, longRun);
        return (longTotal - shortTotal) / static_cast<double>(longRun - shortRun);
    }
};

std::vector<std::string> floorArgs(int riceBallDraws) {
    return {MILFEDA_FLOOR_BINARY, std::to_string(riceBallDraws)};
}
std::vector<std::string> forcedArgs(int level) { return {MILFEDA_FORCED_BINARY, std::to_string(level)}; }
std::vector<std::string> bareArgs() { return {MILFEDA_BARE_BINARY}; }

// Samples of one program at one setting across the repetitions.
struct Series : SeriesOf<Sample> {
    double cpu() const { return median(pick([](const Sample& s) { return s.window.cpuMsPerFrame; })); }
    double start() const { return median(pick([](const Sample& s) { return s.startMs; })); }
    double rss() const { return median(pick([](const Sample& s) { return s.peakRssMb; })); }
    double workMax() const {
        const std::vector<double> maxima =
            pick([](const Sample& s) { return percentile(s.window.workMs, 1.0); });
        return maxima.empty() ? NAN : *std::max_element(maxima.begin(), maxima.end());
    }
};

void row(const char* figure, double floorValue, double gameValue, const char* target) {
    std::printf("| %-44s | %10.3f | %10.3f | %6.2f | %-12s |\n", figure, floorValue, gameValue,
                gameValue / floorValue, target);
}

// Click to changed pixels: a click at a spot away from the rice ball, then the spot read back
// until the ball is seen there. The click falls at a random point of the frame.
struct Latency {
    std::vector<double> ms;
    Sample frames;
    // Each click's latency in parts: waiting for the next frame to start, that frame's work
    // up to its present, and the present until our read-back saw the pixels.
    std::vector<double> waitMs, workMs, readBackMs;
};

Latency measureLatency(Bench& bench) {
    Latency result;
    probe::Probed program;
    if (!probe::start(program, bench.launch(bench.game)).empty() ||
        !probe::waitForFrames(program, 1, 30s) || !bench.startChase(program))
        return result;
    probe::waitForFrames(program, program.block->frames.load() + 90, 5s);
    // Long enough for every click below: about 20 frames each.
    probe::armWindow(program, 2, bench.options.clicks * 25 + 60);
    const int spots[4][2] = {{40, 40}, {400, 400}, {40, 400}, {400, 40}};
    std::uniform_real_distribution<double> phase(0.0, periodMs);
    constexpr int side = 24;  // inside the rice ball's 32 px square
    std::vector<std::pair<std::int64_t, std::int64_t>> clicks;
    for (int i = 0; i < bench.options.clicks; ++i) {
        const int sx = spots[i % 4][0];
        const int sy = spots[i % 4][1];
        e2e::movePointer(bench.x, sx, sy);
        std::this_thread::sleep_for(50ms);
        e2e::Frame before;
        e2e::Frame now;
        if (!e2e::grab(bench.x, before, sx, sy, side, side)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(phase(bench.random) * 1000)));
        const std::int64_t clickNs = support::monotonicNs();
        e2e::setButton(bench.x, Button1, true);
        bool seen = false;
        // Read back every quarter millisecond: often enough to time a frame, rarely enough
        // that the X server, busy with our reads, does not hold up the game's present.
        while (support::monotonicNs() - clickNs < 1000000000) {
            if (!e2e::grab(bench.x, now, sx, sy, side, side)) break;
            if (now.pixels != before.pixels) {
                seen = true;
                break;
            }
            std::this_thread::sleep_for(250us);
        }
        const std::int64_t seenNs = support::monotonicNs();
        e2e::setButton(bench.x, Button1, false);
        if (seen) {
            result.ms.push_back((seenNs - clickNs) / 1e6);
            clicks.emplace_back(clickNs, seenNs);
        }
        std::this_thread::sleep_for(250ms);
    }
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!probe::windowFinished(program) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    result.frames.window = probe::readWindow(program);
    result.frames.ok = probe::windowFinished(program);
    // The frame that showed a click is the first to start after it and present.
    const probe::Block& block = *program.block;
    const std::int64_t timed = std::min<std::int64_t>(block.toFrame - block.fromFrame, probe::maxTimedFrames);
    for (const auto& [clickNs, seenNs] : clicks) {
        for (std::int64_t i = 0; i < timed && result.frames.ok; ++i) {
            if (block.startNs[i] < clickNs || block.presentNs[i] == 0) continue;
            result.waitMs.push_back((block.startNs[i] - clickNs) / 1e6);
            result.workMs.push_back((block.presentNs[i] - block.startNs[i]) / 1e6);
            result.readBackMs.push_back((seenNs - block.presentNs[i]) / 1e6);
            break;
        }
    }
    probe::stop(program, 10s);
    return result;
}

void printLatency(const Latency& latency) {
    if (latency.ms.empty()) {
        std::printf("\nClick to changed pixels: not measured (the game did not start)\n");
        return;
    }
    // The work of the frames that showed the clicks: a game that presents only what changed
    // does far less in the frames between.
    const double work = median(latency.workMs.empty() ? latency.frames.window.workMs : latency.workMs);
    const double bound = periodMs + work;
    const auto within = std::count_if(latency.ms.begin(), latency.ms.end(),
                                      [bound](double ms) { return ms <= bound; });
    std::printf("\nClick to changed pixels, %zu clicks at random points of the frame: median "
                "%.2f ms, p95 %.2f ms, max %.2f ms; bound = period + frame work = %.2f + %.2f "
                "= %.2f ms; %zd of %zu within it\n",
                latency.ms.size(), median(latency.ms), percentile(latency.ms, 0.95),
                percentile(latency.ms, 1.0), periodMs, work, bound, static_cast<std::ptrdiff_t>(within),
                latency.ms.size());
    if (!latency.waitMs.empty())
        std::printf("  in parts (medians): waiting for the next frame %.2f ms, its work to the "
                    "present %.2f ms, present to pixels read back %.2f ms (max %.2f)\n",
                    median(latency.waitMs), median(latency.workMs), median(latency.readBackMs),
                    percentile(latency.readBackMs, 1.0));
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--reps" && hasValue)
            options.reps = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--clicks" && hasValue)
            options.clicks = std::atoi(argv[++i]);
        else if (arg == "--no-callgrind")
            options.callgrind = false;
        else
            return false;
    }
    return options.reps >= 0 && options.seconds > 0 && options.clicks >= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Bench bench;
    if (!parseOptions(argc, argv, bench.options)) {
        std::fprintf(stderr, "usage: %s [--reps N] [--seconds S] [--clicks N] [--no-callgrind]\n", argv[0]);
        return 2;
    }
    std::string error = e2e::programCommand(bench.game);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    char pattern[] = "/tmp/milfeda-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    bench.tempDir = pattern;
    error = e2e::startXServer(bench.server, bench.tempDir + "/xvfb.log");
    if (error.empty()) error = e2e::connectX(bench.x, bench.server.display);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const Options& options = bench.options;
    const auto levelOneFrames = static_cast<std::int64_t>(options.seconds * 60);
    constexpr std::int64_t forcedFrames = 300;
    const int levels[] = {1, 100, 1000};

    // Alternation: each repetition runs every program once, floor and game next to each
    // other, the order flipped every time, so drift on a shared machine hits both alike.
    std::map<std::string, Series> series;
    for (int rep = 0; rep < options.reps; ++rep) {
        std::fprintf(stderr, "repetition %d of %d\n", rep + 1, options.reps);
        const bool floorFirst = rep % 2 == 0;
        auto pair = [&](const std::string& name, const std::vector<std::string>& floor,
                        const std::vector<std::string>& game, bool realGame, std::int64_t frames) {
            for (int k = 0; k < 2; ++k) {
                if ((k == 0) == floorFirst)
                    series["floor " + name].samples.push_back(bench.pacedRun(floor, false, frames));
                else
                    series["game " + name].samples.push_back(bench.pacedRun(game, realGame, frames));
            }
        };
        pair("play", floorArgs(1), bench.game, true, levelOneFrames);
        for (int level : levels)
            pair("level " + std::to_string(level), floorArgs(level), forcedArgs(level), false, forcedFrames);
        series["bare"].samples.push_back(bench.pacedRun(bareArgs(), false, forcedFrames));
    }

    std::map<int, std::pair<double, double>> instructions;
    if (options.callgrind) {
        std::fprintf(stderr, "callgrind runs\n");
        // The shorter run already holds every digit the column will draw (its timer passes
        // 10 by frame 60), so the difference is all steady frames.
        const std::int64_t lengths[][2] = {{120, 360}, {90, 270}, {70, 190}};
        for (int i = 0; i < 3; ++i) {
            const int level = levels[i];
            instructions[level] = {
                bench.instructionsPerFrame(floorArgs(level), lengths[i][0], lengths[i][1]),
                bench.instructionsPerFrame(forcedArgs(level), lengths[i][0], lengths[i][1])};
        }
    }
    std::fprintf(stderr, "click-to-pixels latency\n");
    const Latency latency = measureLatency(bench);
    std::error_code ignored;
    std::filesystem::remove_all(bench.tempDir, ignored);

    if (options.reps == 0) {
        printLatency(latency);
        return 0;
    }
    const Series& floorPlay = series["floor play"];
    const Series& gamePlay = series["game play"];
    std::printf("\nMedians of %d alternating runs per figure (%d good floor, %d good game); "
                "2 shared cores, so single runs are noisy.\n\n",
                options.reps, floorPlay.good(), gamePlay.good());
    std::printf("| %-44s | %10s | %10s | %6s | %-12s |\n", "figure", "floor", "game", "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(8, '-').c_str(), std::string(14, '-').c_str());
    row("CPU per frame, playing at level 1 (ms)", floorPlay.cpu(), gamePlay.cpu(), "<= 1.2");
    for (int level : levels) {
        const std::string name = "level " + std::to_string(level);
        const std::string figure = "CPU per frame, level " + std::to_string(level) + " forced (ms)";
        row(figure.c_str(), series["floor " + name].cpu(), series["game " + name].cpu(),
            level == 1 ? "<= 1.2" : "");
    }
    for (const auto& [level, pair] : instructions) {
        const std::string figure = "instructions per frame, level " + std::to_string(level) + " (M)";
        row(figure.c_str(), pair.first / 1e6, pair.second / 1e6, level == 1 ? "<= 1.2" : "");
    }
    row("start to first presented frame (ms)", floorPlay.start(), gamePlay.start(), "<= 1.3");
    row("peak RSS (MB)", floorPlay.rss(), gamePlay.rss(), "floor + 15 MB");
    std::printf("\nPeak RSS, game minus floor: %+.1f MB (target: at most +15 MB)\n",
                gamePlay.rss() - floorPlay.rss());

    std::printf("\nFrame pacing while playing at level 1 (no vsync; period %.3f ms):\n", periodMs);
    std::printf("  game:  interval median %.3f ms (%.2f %% off), p99 deviation %.3f ms\n",
                gamePlay.intervalMedian(), 100 * std::fabs(gamePlay.intervalMedian() / periodMs - 1),
                gamePlay.deviationP99(periodMs));
    std::printf("  floor: interval median %.3f ms (%.2f %% off), p99 deviation %.3f ms\n",
                floorPlay.intervalMedian(), 100 * std::fabs(floorPlay.intervalMedian() / periodMs - 1),
                floorPlay.deviationP99(periodMs));

    std::printf("\nA frame's work, from its start to its present (ms), and heap "
                "allocations a frame (X client libraries' / all others), by level:\n");
    std::printf("  %-8s %12s %10s %12s %14s %14s\n", "level", "game median", "game max",
                "floor median", "game allocs", "floor allocs");
    auto allocs = [](const Series& s) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f / %.2f", s.xAllocationsPerFrame(),
                      s.otherAllocationsPerFrame());
        return std::string(text);
    };
    for (int level : levels) {
        const std::string name = "level " + std::to_string(level);
        const Series& game = series["game " + name];
        const Series& floor = series["floor " + name];
        std::printf("  %-8d %12.3f %10.3f %12.3f %14s %14s\n", level, game.workMedian(), game.workMax(),
                    floor.workMedian(), allocs(game).c_str(), allocs(floor).c_str());
    }
    std::printf("  %-8s %12.3f %10.3f %12.3f %14s %14s\n", "playing", gamePlay.workMedian(),
                gamePlay.workMax(), floorPlay.workMedian(), allocs(gamePlay).c_str(),
                allocs(floorPlay).c_str());

    const Series& bare = series["bare"];
    std::printf("\nBare clear-and-present: CPU per frame %.3f ms, start to first frame %.1f ms, "
                "peak RSS %.1f MB, allocations a frame %s\n",
                bare.cpu(), bare.start(), bare.rss(), allocs(bare).c_str());

    printLatency(latency);
    return 0;
}
