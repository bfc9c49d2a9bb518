// What a screen costs the machine while the player only looks at it: the CPU of the game and
// of the X server, side by side in one private Xvfb with the bare paced window, which clears
// and presents every frame, and with a loop that only polls its events and sleeps, the least
// a frame that presents nothing can cost. Scenes: the menu, the quit picture, play before the
// rice ball is placed, and a chase at level 1. Also frame pacing and allocations a frame.
// Usage: milfeda_scene_bench [--rounds N] [--seconds S] [--game LABEL=PATH]...
// Without --game the program setting names the one game (support/program.h); with several,
// each is measured in the same rounds, so a build of today and one of a change compare
// under the same load. Runs are one at a time, in an order that turns every round.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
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
constexpr const char* bareLabel = "bare";
constexpr const char* idleLoopLabel = "poll+sleep";

enum class Scene { menu, quit, idle, chase };
constexpr Scene scenes[] = {Scene::menu, Scene::quit, Scene::idle, Scene::chase};

const char* sceneName(Scene scene) {
    switch (scene) {
    case Scene::menu: return "menu";
    case Scene::quit: return "quit picture";
    case Scene::idle: return "play, no chase";
    case Scene::chase: return "chase, level 1";
    }
    return "";
}

struct Program {
    std::string label;
    std::vector<std::string> argv;
    bool isGame = true;
};

struct Options {
    int rounds = 3;
    double seconds = 6;
    std::vector<Program> games;
};

// One run of one program in one scene.
struct Sample {
    bool ok = false;
    double gameMsPerS = 0;  // CPU of the program measured, per second of wall time
    double xMsPerS = 0;     // CPU of the X server over the same time
    probe::Window window;
    // What the field showed before and after the window: the scenes apart from each other,
    // and a still scene still while a chase moves.
    std::uint64_t fieldBefore = 0;
    std::uint64_t fieldAfter = 0;
};

struct Bench {
    Options options;
    Program bare;
    Program idleLoop;
    e2e::XServer server;
    e2e::XClient x;
    std::string tempDir;
    int runs = 0;

    probe::Launch launch(const std::vector<std::string>& argv) {
        ++runs;
        probe::Launch l;
        l.argv = argv;
        l.workDir = MILFEDA_SOURCE_DIR;  // the game reads its pictures from Image/ here
        l.display = server.display;
        l.probeLibrary = MILFEDA_PROBE_LIBRARY;
        l.blockPath = tempDir + "/block-" + std::to_string(runs);
        l.logPath = tempDir + "/log-" + std::to_string(runs);
        return l;
    }

    void letFrames(probe::Probed& program, int frames) {
        probe::waitForFrames(program, program.block->frames.load() + frames, 5s);
    }

    void tapKey(probe::Probed& program, unsigned long keysym) {
        e2e::setKey(x, keysym, true);
        letFrames(program, 3);
        e2e::setKey(x, keysym, false);
        letFrames(program, 3);
    }

    // A press held for two frames, so the game sees it as a frame's mouse state too.
    void click(probe::Probed& program, int cx, int cy) {
        e2e::movePointer(x, cx, cy);
        e2e::setButton(x, Button1, true);
        letFrames(program, 2);
        e2e::setButton(x, Button1, false);
    }

    bool findGameWindow(probe::Probed& program) {
        for (int tries = 0; tries < 1000 && program.pid > 0; ++tries) {
            x.window = e2e::findWindow(x, gameTitle);
            if (x.window != 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Brings the game to the scene; the bare window has none. A chase first walks the
    // character to the field's lower right corner (drawing every digit of the column once),
    // then starts a new one to the upper left: 619 frames at a pixel a frame, and the level
    // would rise only at frame 600, so the window is all level 1.
    bool enterScene(probe::Probed& program, Scene scene) {
        if (!findGameWindow(program)) return false;
        letFrames(program, 10);
        switch (scene) {
        case Scene::menu:
            break;
        case Scene::quit:
            // Esc is input on the menu too: it goes straight to the quit question.
            tapKey(program, XK_Escape);
            break;
        case Scene::idle:
            tapKey(program, XK_space);
            break;
        case Scene::chase:
            tapKey(program, XK_space);
            click(program, 443, 443);
            letFrames(program, 270);
            click(program, 5, 5);
            break;
        }
        // Away from the field, so the pointer is never in a picture read back.
        e2e::movePointer(x, 600, 300);
        letFrames(program, 20);
        return true;
    }

    std::uint64_t hashField() {
        e2e::Frame frame;
        if (!e2e::grab(x, frame, 5, 5, 470, 470)) return 0;
        std::uint64_t hash = 1469598103934665603ull;
        for (const e2e::Rgb& p : frame.pixels)
            hash = (hash ^ static_cast<std::uint64_t>(p.red << 16 | p.green << 8 | p.blue)) * 1099511628211ull;
        return hash;
    }

    Sample run(const Program& program, Scene scene) {
        Sample sample;
        probe::Probed probed;
        const std::string error = probe::start(probed, launch(program.argv));
        if (!error.empty() || !probe::waitForPresents(probed, 1, 30s)) {
            std::fprintf(stderr, "%s did not present a frame: %s\n", program.label.c_str(), error.c_str());
            return sample;
        }
        if (program.isGame && !enterScene(probed, scene)) {
            std::fprintf(stderr, "%s: no game window\n", program.label.c_str());
            return sample;
        }
        if (!program.isGame) letFrames(probed, 30);
        if (program.isGame) sample.fieldBefore = hashField();
        const auto frames = static_cast<std::int64_t>(options.seconds * 60);
        if (!probe::armWindow(probed, 2, frames)) return sample;
        // We leave the X server alone from here to the window's end: its CPU is the game's. A
        // game at rest runs no frames at all, so the measure is a stretch of wall time: the
        // window's frames where there are any, else the same number of seconds.
        while (probed.block->windowStarted.load() == 0 && probed.pid > 0 &&
               probe::waitForFrames(probed, probed.block->fromFrame.load(), 200ms)) {
        }
        const double wall0 = support::monotonicNs() / 1e6;
        const double game0 = cpuMs(probed.pid);
        const double x0 = cpuMs(server.pid);
        const bool framesRun = probed.block->windowStarted.load() != 0;
        const auto deadline = std::chrono::steady_clock::now() +
                              (framesRun ? std::chrono::milliseconds(frames * 50 + 10000)
                                         : std::chrono::milliseconds(static_cast<int>(options.seconds * 1000)));
        while (!probe::windowFinished(probed) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        const double wall1 = support::monotonicNs() / 1e6;
        const double game1 = cpuMs(probed.pid);
        const double x1 = cpuMs(server.pid);
        const double seconds = (wall1 - wall0) / 1e3;
        sample.gameMsPerS = (game1 - game0) / seconds;
        sample.xMsPerS = (x1 - x0) / seconds;
        sample.window = probe::readWindow(probed);
        if (program.isGame) sample.fieldAfter = hashField();
        const bool finished = probe::windowFinished(probed) || !framesRun;
        const bool stopped = probe::stop(probed, 10s);
        sample.ok = finished && stopped && probed.exitStatus == 0 && std::isfinite(sample.gameMsPerS) &&
                    std::isfinite(sample.xMsPerS);
        if (!sample.ok)
            std::fprintf(stderr, "%s, %s: run failed (exit %d)\n", program.label.c_str(),
                         sceneName(scene), probed.exitStatus);
        return sample;
    }
};

// The samples of one program in one scene across the rounds.
struct Series : SeriesOf<Sample> {
    double game() const { return median(pick([](const Sample& s) { return s.gameMsPerS; })); }
    double x() const { return median(pick([](const Sample& s) { return s.xMsPerS; })); }
    double total() const { return median(pick([](const Sample& s) { return s.gameMsPerS + s.xMsPerS; })); }
    double presentsPerS() const {
        return median(pick([](const Sample& s) {
            return s.window.frames > 0 ? 60.0 * s.window.presents / s.window.frames : NAN;
        }));
    }
    std::vector<std::string> strays() const {
        std::vector<std::string> stacks;
        for (const Sample& s : samples)
            for (const std::string& stack : s.window.strayStacks) stacks.push_back(stack);
        return stacks;
    }
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue) {
            options.rounds = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--game" && hasValue) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) return false;
            const std::string path = value.substr(equals + 1);
            if (access(path.c_str(), X_OK) != 0) {
                std::fprintf(stderr, "not a program: %s\n", path.c_str());
                return false;
            }
            options.games.push_back(
                Program{value.substr(0, equals), {std::filesystem::absolute(path).string()}, true});
        } else {
            return false;
        }
    }
    // The chase's window must end before its level first rises (frame 600 of the chase).
    return options.rounds >= 1 && options.seconds >= 1 && options.seconds <= 9;
}

}  // namespace

int main(int argc, char** argv) {
    Bench bench;
    Options& options = bench.options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--seconds S (1 to 9)] [--game LABEL=PATH]...\n", argv[0]);
        return 2;
    }
    if (options.games.empty()) {
        Program game{"game", {}, true};
        const std::string error = e2e::programCommand(game.argv);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        options.games.push_back(game);
    }
    bench.bare = Program{bareLabel, {MILFEDA_BARE_BINARY}, false};
    bench.idleLoop = Program{idleLoopLabel, {MILFEDA_IDLE_LOOP_BINARY}, false};
    char pattern[] = "/tmp/milfeda-scenes-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    bench.tempDir = pattern;
    std::string error = e2e::startXServer(bench.server, bench.tempDir + "/xvfb.log");
    if (error.empty()) error = e2e::connectX(bench.x, bench.server.display);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string loadBefore = loadAverage();

    // results[label][scene]
    std::map<std::string, std::map<Scene, Series>> results;
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t s = 0; s < std::size(scenes); ++s) {
            const Scene scene = scenes[s];
            std::fprintf(stderr, "round %d of %d: %s\n", round + 1, options.rounds, sceneName(scene));
            // Each scene's runs side by side, the bare window among them, in an order that
            // turns every time, so drift on a shared machine falls on all alike. The loop
            // that only polls and sleeps, the floor of a frame that presents nothing, once a
            // round.
            std::vector<const Program*> programs = {&bench.bare};
            if (scene == Scene::menu) programs.push_back(&bench.idleLoop);
            for (const Program& game : options.games) programs.push_back(&game);
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const Program& program = *programs[(k + round + s) % programs.size()];
                results[program.label][scene].samples.push_back(bench.run(program, scene));
            }
        }
    }
    const std::string loadAfter = loadAverage();
    std::error_code ignored;
    std::filesystem::remove_all(bench.tempDir, ignored);

    // The references are the same in every scene: all their runs make one figure each.
    auto pooled = [&](const char* label) {
        Series all;
        for (auto& [scene, series] : results[label])
            all.samples.insert(all.samples.end(), series.samples.begin(), series.samples.end());
        return all;
    };
    const Series bare = pooled(bareLabel);
    const Series idleLoop = pooled(idleLoopLabel);
    const double bareTotal = bare.total();

    std::printf("\nScenes: CPU of the program and of the X server (ms per second of wall time), "
                "medians of %d round(s) of %.0f s, one Xvfb, runs in turn; load average %s before, "
                "%s after (2 shared cores).\n\n",
                options.rounds, options.seconds, loadBefore.c_str(), loadAfter.c_str());
    std::printf("| %-15s | %-10s | %7s | %7s | %7s | %7s | %-12s | %-4s | %10s |\n", "scene", "program",
                "program", "X", "sum", "to bare", "goal", "met", "presents/s");
    rule({15, 10, 7, 7, 7, 7, 12, 4, 10}, {false, false, true, true, true, true, false, false, true});
    auto tableRow = [](const char* scene, const std::string& label, const Series& series,
                       double ratio, const std::string& goal, const std::string& verdict) {
        std::printf("| %-15s | %-10s | %7s | %7s | %7s | %7s | %-12s | %-4s | %10s |\n", scene,
                    label.c_str(), fixed(series.game(), 1).c_str(), fixed(series.x(), 1).c_str(),
                    fixed(series.total(), 1).c_str(), fixed(ratio, 2).c_str(), goal.c_str(),
                    verdict.c_str(), fixed(series.presentsPerS(), 1).c_str());
    };
    tableRow("any", bareLabel, bare, 1.0, "", "");
    tableRow("any", idleLoopLabel, idleLoop, idleLoop.total() / bareTotal, "", "");
    const std::string first = options.games.front().label;
    for (const Scene scene : scenes) {
        for (const Program& game : options.games) {
            const Series& series = results[game.label][scene];
            const double ratio = series.total() / bareTotal;
            std::string goal;
            std::string verdict;
            // A still screen sleeps until an input comes; a chase costs what its frames cost.
            if (scene != Scene::chase) {
                goal = "<= 0.02";
                verdict = met(ratio <= 0.02);
            }
            tableRow(sceneName(scene), game.label, series, ratio, goal, verdict);
        }
    }

    std::printf("\n(\"to bare\": the sum over the bare window's sum.)\n");
    if (options.games.size() > 1) {
        std::printf("\nAgainst %s, scene by scene (program, X server, sum):\n\n", first.c_str());
        std::printf("| %-15s | %-10s | %7s | %7s | %7s |\n", "scene", "program", "program", "X", "sum");
        rule({15, 10, 7, 7, 7}, {false, false, true, true, true});
        for (const Scene scene : scenes) {
            const Series& base = results[first][scene];
            for (std::size_t g = 1; g < options.games.size(); ++g) {
                const Series& series = results[options.games[g].label][scene];
                std::printf("| %-15s | %-10s | %7s | %7s | %7s |\n", sceneName(scene),
                            options.games[g].label.c_str(), fixed(series.game() / base.game(), 2).c_str(),
                            fixed(series.x() / base.x(), 2).c_str(),
                            fixed(series.total() / base.total(), 2).c_str());
            }
        }
    }

    std::printf("\nFrame pacing from the start of each frame (its first event poll), presented or "
                "not (period %.3f ms; goal: median within 2 %%, p99 deviation <= 2 ms), the frame's "
                "work median, and heap allocations a frame (X client libraries' / all others; "
                "goal: no other):\n\n", periodMs);
    std::printf("| %-15s | %-10s | %9s | %6s | %8s | %-4s | %7s | %13s | %4s |\n", "scene", "program",
                "interval", "off", "p99 dev", "met", "work", "allocations", "good");
    rule({15, 10, 9, 6, 8, 4, 7, 13, 4}, {false, false, true, true, true, false, true, true, true});
    auto pacingRow = [](const char* scene, const std::string& label, const Series& series) {
        if (!std::isfinite(series.presentsPerS())) {
            // At rest: no frame ran at all, so there is no pacing to measure.
            std::printf("| %-15s | %-10s | %9s | %6s | %8s | %-4s | %7s | %13s | %4d |\n", scene,
                        label.c_str(), "no frames", "", "", "rest", "", "", series.good());
            return;
        }
        const double interval = series.intervalMedian();
        const double off = 100 * std::fabs(interval / periodMs - 1);
        const double p99 = series.deviationP99(periodMs);
        const std::string allocations = fixed(series.xAllocationsPerFrame(), 2) + " / " +
                                        fixed(series.otherAllocationsPerFrame(), 2);
        std::printf("| %-15s | %-10s | %6s ms | %4s %% | %5s ms | %-4s | %4s ms | %13s | %4d |\n",
                    scene, label.c_str(), fixed(interval, 3).c_str(), fixed(off, 2).c_str(),
                    fixed(p99, 2).c_str(), met(off <= 2 && p99 <= 2), fixed(series.workMedian(), 2).c_str(),
                    allocations.c_str(), series.good());
    };
    pacingRow("any", bareLabel, bare);
    pacingRow("any", idleLoopLabel, idleLoop);
    for (const Scene scene : scenes)
        for (const Program& game : options.games)
            pacingRow(sceneName(scene), game.label, results[game.label][scene]);

    // A scene that input failed to reach would show the menu, and a chase caught too early
    // would stand still: say so rather than mislead.
    for (const Program& game : options.games) {
        std::vector<std::uint64_t> menu;
        for (const Sample& s : results[game.label][Scene::menu].samples)
            if (s.ok) menu.push_back(s.fieldAfter);
        for (const Scene scene : scenes) {
            for (const Sample& s : results[game.label][scene].samples) {
                if (!s.ok) continue;
                const bool moving = s.fieldBefore != s.fieldAfter;
                const bool menuShown =
                    scene != Scene::menu && std::find(menu.begin(), menu.end(), s.fieldAfter) != menu.end();
                if (moving != (scene == Scene::chase) || menuShown)
                    std::printf("\nWarning: %s, %s: the field %s\n", game.label.c_str(), sceneName(scene),
                                menuShown ? "showed the menu" : moving ? "changed" : "stood still");
            }
        }
    }
    for (const Program& game : options.games) {
        for (const Scene scene : scenes) {
            const std::vector<std::string> stacks = results[game.label][scene].strays();
            if (stacks.empty()) continue;
            std::printf("\n%s, %s: allocations other than the X libraries', from:\n", game.label.c_str(),
                        sceneName(scene));
            for (std::size_t i = 0; i < stacks.size() && i < 4; ++i) std::printf("%s\n", stacks[i].c_str());
        }
    }
    return 0;
}
