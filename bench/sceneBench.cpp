// What a screen costs the machine while the player only looks at it: the CPU of the game and
// of the X server, side by side in one private Xvfb with the bare paced window, which clears
// and presents every frame, and with a loop that only polls its events and sleeps, the least
// a frame that presents nothing can cost. Scenes: the menu, the quit picture, play before the
// rice ball is placed, and a chase at level 1. Also frame pacing and allocations a frame.
// With --size, the game is instead made full screen by a window manager on a screen of each
// size given, a private X server for each, and the menu and the chase are measured at every one
// of them against the first, the bare window left out: what the window's size costs.
// Usage: milfeda_scene_bench [--rounds N] [--seconds S] [--game LABEL=PATH]... [--size WxH]...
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
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/figures.h"
#include "platform/pictureFit.h"
#include "support/clock.h"
#include "support/probeSession.h"
#include "support/processes.h"
#include "support/program.h"
#include "support/session.h"
#include "support/xClient.h"

namespace {

using namespace std::chrono_literals;

constexpr double periodMs = 1000.0 / 60.0;
constexpr const char* gameTitle = "ミルフェダ";
constexpr const char* bareLabel = "bare";
constexpr const char* idleLoopLabel = "poll+sleep";
constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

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

// A size of the game's window, in the screen's pixels.
struct Size {
    int width = pictureWidth;
    int height = pictureHeight;
};

std::string sizeName(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// How the game's fit rule shows its picture at a size: "1x", "2x", or "2x, smooth to 1066x800"
// (sharp bilinear).
std::string fitName(const Size& size) {
    const platform::PictureScaling scaling = platform::scalePicture(size.width, size.height, pictureWidth, pictureHeight);
    std::string name = std::to_string(scaling.enlarge) + "x";
    if (scaling.smooth) name += ", smooth to " + sizeName(Size{scaling.place.width, scaling.place.height});
    return name;
}

struct Options {
    int rounds = 3;
    double seconds = 6;
    std::vector<Program> games;
    // The window sizes to measure the game at; none: the window as the game opens it, with
    // the bare window and the poll-and-sleep loop beside it.
    std::vector<Size> sizes;
};

// One run of one program in one scene.
struct Sample {
    bool ok = false;
    double gameMsPerS = 0;  // CPU of the program measured, per second of wall time
    double xMsPerS = 0;     // CPU of the X server over the same time
    double pushesPerS = 0;  // presents over the same time, frames or none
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
    // A private X server and our connection to it: one, or one for each size measured, with a
    // window manager to make the game full screen. They stay up through all the rounds.
    std::vector<std::unique_ptr<e2e::Session>> screens;
    e2e::Session* screen = nullptr;  // the run's
    std::string tempDir;
    int runs = 0;
    // The window's size in the run under way: its screen's, made full screen, when sizes are
    // measured; else the size the game opens at.
    Size size;
    bool fullScreen = false;

    e2e::XClient& x() { return screen->x; }

    // A game pixel's centre in the window, through the game's fit rule at the window's size. An
    // older build whose fit differs lands near it: the chase's clicks still hold the walk within
    // level 1, and the pointer's rest within the column.
    void toWindow(int& gx, int& gy) const {
        const platform::PictureFit place =
            platform::scalePicture(size.width, size.height, pictureWidth, pictureHeight).place;
        gx = place.x + (2 * gx + 1) * place.width / (2 * pictureWidth);
        gy = place.y + (2 * gy + 1) * place.height / (2 * pictureHeight);
    }

    void movePointer(int gx, int gy) {
        toWindow(gx, gy);
        e2e::movePointer(x(), gx, gy);
    }

    probe::Launch launch(const std::vector<std::string>& argv) {
        ++runs;
        probe::Launch l;
        l.argv = argv;
        l.workDir = MILFEDA_SOURCE_DIR;  // the game reads its pictures from Image/ here
        l.display = screen->server.display;
        l.probeLibrary = MILFEDA_PROBE_LIBRARY;
        l.blockPath = tempDir + "/block-" + std::to_string(runs);
        l.logPath = tempDir + "/log-" + std::to_string(runs);
        return l;
    }

    void letFrames(probe::Probed& program, int frames) {
        probe::waitForFrames(program, program.block->frames.load() + frames, 5s);
    }

    void tapKey(probe::Probed& program, unsigned long keysym) {
        e2e::setKey(x(), keysym, true);
        letFrames(program, 3);
        e2e::setKey(x(), keysym, false);
        letFrames(program, 3);
    }

    // A press held for two frames, so the game sees it as a frame's mouse state too.
    void click(probe::Probed& program, int cx, int cy) {
        movePointer(cx, cy);
        e2e::setButton(x(), Button1, true);
        letFrames(program, 2);
        e2e::setButton(x(), Button1, false);
    }

    bool findGameWindow(probe::Probed& program) {
        for (int tries = 0; tries < 1000 && program.pid > 0; ++tries) {
            x().window = e2e::findWindow(x(), gameTitle);
            if (x().window != 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Asks the window manager to make the window full screen, as a player would, and waits
    // until it fills the screen and the game has presented at its new size. (Without a window
    // manager a window moved by another program keeps its old place in SDL's eyes, and the game
    // would read the pointer off by the move.)
    bool fillScreen(probe::Probed& program) {
        int width = 0;
        int height = 0;
        e2e::windowSize(x(), width, height);
        const bool resized = width != size.width || height != size.height;
        const std::int64_t presents = program.block->presents.load();
        e2e::requestFullScreen(x(), true);
        int left = -1;
        int top = -1;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            e2e::windowSize(x(), width, height);
            e2e::windowPlace(x(), left, top);
            if (width == size.width && height == size.height && left == 0 && top == 0) break;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return !resized || probe::waitForPresents(program, presents + 1, 10s);
    }

    // Brings the game to the scene; the bare window has none. A chase first walks the
    // character to the field's lower right corner (drawing every digit of the column once),
    // then starts a new one to the upper left: 619 frames at a pixel a frame, and the level
    // would rise only at frame 600, so the window is all level 1.
    bool enterScene(probe::Probed& program, Scene scene) {
        if (!findGameWindow(program)) return false;
        if (fullScreen && !fillScreen(program)) {
            std::fprintf(stderr, "the window did not fill the screen of %s\n", sizeName(size).c_str());
            return false;
        }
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
        movePointer(600, 300);
        letFrames(program, 20);
        return true;
    }

    std::uint64_t hashField() {
        int left = 5;
        int top = 5;
        int right = 475;
        int bottom = 475;
        toWindow(left, top);
        toWindow(right, bottom);
        e2e::Frame frame;
        if (!e2e::grab(x(), frame, left, top, right - left, bottom - top)) return 0;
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
        const double x0 = cpuMs(screen->server.pid);
        const std::int64_t presents0 = probed.block->presents.load();
        const bool framesRun = probed.block->windowStarted.load() != 0;
        const auto deadline = std::chrono::steady_clock::now() +
                              (framesRun ? std::chrono::milliseconds(frames * 50 + 10000)
                                         : std::chrono::milliseconds(static_cast<int>(options.seconds * 1000)));
        while (!probe::windowFinished(probed) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        const double wall1 = support::monotonicNs() / 1e6;
        const double game1 = cpuMs(probed.pid);
        const double x1 = cpuMs(screen->server.pid);
        const std::int64_t presents1 = probed.block->presents.load();
        const double seconds = (wall1 - wall0) / 1e3;
        sample.gameMsPerS = (game1 - game0) / seconds;
        sample.xMsPerS = (x1 - x0) / seconds;
        sample.pushesPerS = static_cast<double>(presents1 - presents0) / seconds;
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
    double pushesPerS() const { return median(pick([](const Sample& s) { return s.pushesPerS; })); }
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
        } else if (arg == "--size" && hasValue) {
            Size size;
            char end = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &size.width, &size.height, &end) != 2 ||
                size.width < pictureWidth || size.height < pictureHeight)
                return false;
            options.sizes.push_back(size);
        } else {
            return false;
        }
    }
    // The chase's window must end before its level first rises (frame 600 of the chase).
    return options.rounds >= 1 && options.seconds >= 1 && options.seconds <= 9;
}

// The runs of each program in each scene at each size, by label, scene and the size's index
// in the options (-1: the window as the game opens it).
using Results = std::map<std::tuple<std::string, Scene, int>, Series>;

constexpr int ownSize = -1;

std::vector<Scene> measuredScenes(const Options& options) {
    if (options.sizes.empty()) return {std::begin(scenes), std::end(scenes)};
    return {Scene::menu, Scene::chase};
}

std::vector<int> measuredSizes(const Options& options) {
    std::vector<int> sizes;
    for (int i = 0; i < static_cast<int>(options.sizes.size()); ++i) sizes.push_back(i);
    if (sizes.empty()) sizes.push_back(ownSize);
    return sizes;
}

void pacingRow(const std::string& scene, const std::string& label, const Series& series) {
    if (!std::isfinite(series.presentsPerS())) {
        // At rest: no frame ran at all, so there is no pacing to measure.
        std::printf("| %-15s | %-10s | %9s | %6s | %8s | %-4s | %7s | %13s | %4d |\n", scene.c_str(),
                    label.c_str(), "no frames", "", "", "rest", "", "", series.good());
        return;
    }
    const double interval = series.intervalMedian();
    const double off = 100 * std::fabs(interval / periodMs - 1);
    const double p99 = series.deviationP99(periodMs);
    const std::string allocations = fixed(series.xAllocationsPerFrame(), 2) + " / " +
                                    fixed(series.otherAllocationsPerFrame(), 2);
    std::printf("| %-15s | %-10s | %6s ms | %4s %% | %5s ms | %-4s | %4s ms | %13s | %4d |\n",
                scene.c_str(), label.c_str(), fixed(interval, 3).c_str(), fixed(off, 2).c_str(),
                fixed(p99, 2).c_str(), met(off <= 2 && p99 <= 2), fixed(series.workMedian(), 2).c_str(),
                allocations.c_str(), series.good());
}

void pacingHead() {
    std::printf("\nFrame pacing from the start of each frame (its first event poll), presented or "
                "not (period %.3f ms; goal: median within 2 %%, p99 deviation <= 2 ms), the frame's "
                "work median, and heap allocations a frame (X client libraries' / all others; "
                "goal: no other):\n\n", periodMs);
    std::printf("| %-15s | %-10s | %9s | %6s | %8s | %-4s | %7s | %13s | %4s |\n", "scene", "program",
                "interval", "off", "p99 dev", "met", "work", "allocations", "good");
    rule({15, 10, 9, 6, 8, 4, 7, 13, 4}, {false, false, true, true, true, false, true, true, true});
}

// A scene that input failed to reach would show the menu, and a chase caught too early
// would stand still: say so rather than mislead. Then where anything but the X libraries
// allocated.
void warnings(const Options& options, Results& results) {
    const std::vector<Scene> measured = measuredScenes(options);
    for (const Program& game : options.games) {
        for (const int size : measuredSizes(options)) {
            const std::string where = size == ownSize ? "" : " at " + sizeName(options.sizes[size]);
            std::vector<std::uint64_t> menu;
            for (const Sample& s : results[{game.label, Scene::menu, size}].samples)
                if (s.ok) menu.push_back(s.fieldAfter);
            for (const Scene scene : measured) {
                for (const Sample& s : results[{game.label, scene, size}].samples) {
                    if (!s.ok) continue;
                    const bool moving = s.fieldBefore != s.fieldAfter;
                    const bool menuShown =
                        scene != Scene::menu && std::find(menu.begin(), menu.end(), s.fieldAfter) != menu.end();
                    if (moving != (scene == Scene::chase) || menuShown)
                        std::printf("\nWarning: %s, %s%s: the field %s\n", game.label.c_str(), sceneName(scene),
                                    where.c_str(), menuShown ? "showed the menu" : moving ? "changed" : "stood still");
                }
            }
            for (const Scene scene : measured) {
                const std::vector<std::string> stacks = results[{game.label, scene, size}].strays();
                if (stacks.empty()) continue;
                std::printf("\n%s, %s%s: allocations other than the X libraries', from:\n", game.label.c_str(),
                            sceneName(scene), where.c_str());
                for (std::size_t i = 0; i < stacks.size() && i < 4; ++i) std::printf("%s\n", stacks[i].c_str());
            }
        }
    }
}

// The screens against the bare window and the poll-and-sleep loop.
void reportScenes(const Options& options, Results& results, const std::string& loadBefore,
                  const std::string& loadAfter) {
    // The references are the same in every scene: all their runs make one figure each.
    auto pooled = [&](const char* label) {
        Series all;
        for (const Scene scene : scenes) {
            const Series& series = results[{label, scene, ownSize}];
            all.samples.insert(all.samples.end(), series.samples.begin(), series.samples.end());
        }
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
            const Series& series = results[{game.label, scene, ownSize}];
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
            const Series& base = results[{first, scene, ownSize}];
            for (std::size_t g = 1; g < options.games.size(); ++g) {
                const Series& series = results[{options.games[g].label, scene, ownSize}];
                std::printf("| %-15s | %-10s | %7s | %7s | %7s |\n", sceneName(scene),
                            options.games[g].label.c_str(), fixed(series.game() / base.game(), 2).c_str(),
                            fixed(series.x() / base.x(), 2).c_str(),
                            fixed(series.total() / base.total(), 2).c_str());
            }
        }
    }

    pacingHead();
    pacingRow("any", bareLabel, bare);
    pacingRow("any", idleLoopLabel, idleLoop);
    for (const Scene scene : scenes)
        for (const Program& game : options.games)
            pacingRow(sceneName(scene), game.label, results[{game.label, scene, ownSize}]);
}

// A chase at a whole scale may cost at most this many times the chase at the first size: what
// changed is pushed, so a larger window pays for larger changed areas, not for all of it.
constexpr double chaseRatioGoal = 2;
// A still screen pushes nothing; what is left is the game's rare wake-ups (ms a second).
constexpr double stillGoalMsPerS = 0.5;

// The chase and the menu at each window size, against the chase at the first.
void reportSizes(const Options& options, Results& results, const std::string& loadBefore,
                 const std::string& loadAfter) {
    const std::string first = sizeName(options.sizes.front());
    std::printf("\nWindow sizes: CPU of the game and of the X server (ms per second of wall time) in a "
                "chase at level 1 and on the still menu, medians of %d round(s) of %.0f s, the game full "
                "screen (openbox) on an Xvfb of each size, runs in turn; load average %s before, %s after "
                "(2 shared cores).\n\n",
                options.rounds, options.seconds, loadBefore.c_str(), loadAfter.c_str());
    std::printf("| %-9s | %-22s | %-10s | %7s | %7s | %7s | %8s | %-6s | %-4s | %8s | %7s | %8s | %-4s |\n",
                "size", "fit rule", "program", "game", "X", "chase", "to first", "goal", "met", "pushes/s",
                "still", "pushes/s", "met");
    rule({9, 22, 10, 7, 7, 7, 8, 6, 4, 8, 7, 8, 4},
         {false, false, false, true, true, true, true, false, false, true, true, true, false});
    for (int size = 0; size < static_cast<int>(options.sizes.size()); ++size) {
        const Size& at = options.sizes[size];
        const bool whole = !platform::scalePicture(at.width, at.height, pictureWidth, pictureHeight).smooth;
        for (const Program& game : options.games) {
            const Series& chase = results[{game.label, Scene::chase, size}];
            const Series& still = results[{game.label, Scene::menu, size}];
            const double ratio = chase.total() / results[{game.label, Scene::chase, 0}].total();
            const bool goal = size > 0 && whole;
            const bool stillMet = still.pushesPerS() == 0 && still.total() <= stillGoalMsPerS;
            std::printf("| %-9s | %-22s | %-10s | %7s | %7s | %7s | %8s | %-6s | %-4s | %8s | %7s | %8s | %-4s |\n",
                        sizeName(at).c_str(), fitName(at).c_str(), game.label.c_str(), fixed(chase.game(), 1).c_str(),
                        fixed(chase.x(), 1).c_str(), fixed(chase.total(), 1).c_str(), fixed(ratio, 2).c_str(),
                        goal ? "<= 2" : "", goal ? met(ratio <= chaseRatioGoal) : "",
                        fixed(chase.pushesPerS(), 1).c_str(), fixed(still.total(), 2).c_str(),
                        fixed(still.pushesPerS(), 1).c_str(), met(stillMet));
        }
    }
    std::printf("\n(\"chase\" and \"still\": the sums of game and X server; \"to first\": the chase's sum "
                "over the same build's at %s; the goal holds at whole scales; a still screen meets "
                "its goal pushing nothing for at most %.1f ms a second.)\n",
                first.c_str(), stillGoalMsPerS);

    if (options.games.size() > 1) {
        const std::string base = options.games.front().label;
        std::printf("\nAgainst %s, size by size (chase: game, X server, sum; still: sum):\n\n", base.c_str());
        std::printf("| %-9s | %-10s | %7s | %7s | %7s | %7s |\n", "size", "program", "game", "X", "chase", "still");
        rule({9, 10, 7, 7, 7, 7}, {false, false, true, true, true, true});
        for (int size = 0; size < static_cast<int>(options.sizes.size()); ++size) {
            const Series& chase = results[{base, Scene::chase, size}];
            const Series& still = results[{base, Scene::menu, size}];
            for (std::size_t g = 1; g < options.games.size(); ++g) {
                const std::string& label = options.games[g].label;
                const Series& gameChase = results[{label, Scene::chase, size}];
                std::printf("| %-9s | %-10s | %7s | %7s | %7s | %7s |\n", sizeName(options.sizes[size]).c_str(),
                            label.c_str(), fixed(gameChase.game() / chase.game(), 2).c_str(),
                            fixed(gameChase.x() / chase.x(), 2).c_str(),
                            fixed(gameChase.total() / chase.total(), 2).c_str(),
                            fixed(results[{label, Scene::menu, size}].total() / still.total(), 2).c_str());
            }
        }
    }

    pacingHead();
    for (int size = 0; size < static_cast<int>(options.sizes.size()); ++size)
        for (const Program& game : options.games)
            pacingRow("chase " + sizeName(options.sizes[size]), game.label, results[{game.label, Scene::chase, size}]);
}

}  // namespace

int main(int argc, char** argv) {
    Bench bench;
    Options& options = bench.options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--seconds S (1 to 9)] [--game LABEL=PATH]... [--size WxH]...\n",
                     argv[0]);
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
    // One screen, or one of each size with a window manager to make the game full screen.
    std::vector<e2e::SessionOptions> screens(1);
    if (!options.sizes.empty()) {
        screens.clear();
        for (const Size& size : options.sizes) {
            e2e::SessionOptions screen;
            screen.windowManager = true;
            screen.screen = sizeName(size);
            screens.push_back(screen);
        }
    }
    for (const e2e::SessionOptions& screen : screens) {
        bench.screens.push_back(std::make_unique<e2e::Session>());
        const std::string error = e2e::startSession(*bench.screens.back(), screen);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    const std::string loadBefore = loadAverage();

    Results results;
    const std::vector<Scene> measured = measuredScenes(options);
    struct Run {
        const Program* program;
        int size;
    };
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t s = 0; s < measured.size(); ++s) {
            const Scene scene = measured[s];
            std::fprintf(stderr, "round %d of %d: %s\n", round + 1, options.rounds, sceneName(scene));
            // Each scene's runs side by side, the bare window among them, in an order that
            // turns every time, so drift on a shared machine falls on all alike. The loop
            // that only polls and sleeps, the floor of a frame that presents nothing, once a
            // round. Measuring sizes, every build at every size instead.
            std::vector<Run> runs;
            if (options.sizes.empty()) {
                runs.push_back({&bench.bare, ownSize});
                if (scene == Scene::menu) runs.push_back({&bench.idleLoop, ownSize});
            }
            for (const int size : measuredSizes(options))
                for (const Program& game : options.games) runs.push_back({&game, size});
            for (std::size_t k = 0; k < runs.size(); ++k) {
                const Run& run = runs[(k + round + s) % runs.size()];
                bench.fullScreen = run.size != ownSize;
                bench.size = bench.fullScreen ? options.sizes[run.size] : Size{};
                bench.screen = bench.screens[bench.fullScreen ? run.size : 0].get();
                results[{run.program->label, scene, run.size}].samples.push_back(bench.run(*run.program, scene));
            }
        }
    }
    const std::string loadAfter = loadAverage();
    std::error_code ignored;
    std::filesystem::remove_all(bench.tempDir, ignored);

    if (options.sizes.empty())
        reportScenes(options, results, loadBefore, loadAfter);
    else
        reportSizes(options, results, loadBefore, loadAfter);
    warnings(options, results);
    return 0;
}
