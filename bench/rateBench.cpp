// The game on displays of 30 to 240 Hz (X.Org's dummy driver), on either renderer: how fast the
// character walks at the first level, read from the window's pixels (a game that keeps 60 steps
// a second walks 60 px/s on every display), with the CPU of the game and of the X server over
// the same seconds; and, at 60 and 144 Hz, how often the game's threads wake while it rests: on
// the menu, on the quit picture, in play with no chase, and in a chase while another window has
// the focus. The game is the one the program setting names (support/program.h), on the tests'
// own pictures, whose flat colours tell where the character is.
// Usage: milfeda_rate_bench [--rounds N] [--seconds S]
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "support/clock.h"
#include "support/pace.h"
#include "support/program.h"
#include "support/session.h"
#include "support/testPictures.h"

namespace {

using namespace std::chrono_literals;
using e2e::Frame;
using e2e::Session;

constexpr int rates[] = {30, 50, 60, 75, 120, 144, 165, 240};
constexpr int restingRates[] = {60, 144};
const char* const renderers[] = {"software", "opengl"};
constexpr double goalSlowest = 54;
constexpr double goalFastest = 66;

// Where the character walks: along its start's row to the left end of the field.
constexpr int row = 240;
constexpr int startX = 320;
constexpr int leftEnd = e2e::rowLeftEnd;
constexpr int rightEnd = e2e::rowRightEnd;
// The pointer rests over the text column, away from everything read back.
constexpr int asideX = 600;
constexpr int asideY = 300;
// A read of the walk every 50 ms: enough for the fit, and little for the X server's CPU.
constexpr auto readEvery = 50ms;
// What input leaves behind is over by then; each rest is counted for this long.
constexpr auto settle = 500ms;
constexpr auto restTime = 2s;

enum class Rest { menu, quit, play, unfocused };
constexpr Rest rests[] = {Rest::menu, Rest::quit, Rest::play, Rest::unfocused};

const char* restName(Rest rest) {
    switch (rest) {
    case Rest::menu: return "menu";
    case Rest::quit: return "quit picture";
    case Rest::play: return "play, no chase";
    case Rest::unfocused: return "chase, focus elsewhere";
    }
    return "";
}

struct Options {
    int rounds = 1;
    double seconds = 3;
};

// One run of the game at one rate on one renderer.
struct Sample {
    bool ok = false;
    double pixelsPerSecond = NAN;
    double waitedPercent = NAN;  // of the walk's time, the game waiting for a processor
    double gameMsPerS = NAN;
    double xMsPerS = NAN;
    std::map<Rest, double> switchesPerS;
};

// The run's session and what has gone wrong in it; every step says whether it went through.
class Run {
public:
    Run(const Session& server, int refreshHz, const char* renderer)
        : server_(server), refreshHz_(refreshHz), renderer_(renderer) {}

    Sample measure(bool resting, const Options& options) {
        e2e::SessionOptions own;
        own.refreshHz = refreshHz_;
        own.display = server_.server.display;
        own.renderDriver = renderer_;
        if (!started(e2e::startSession(s_, own)) || !started(e2e::writeTestPictures(s_.dir.path)) ||
            !started(e2e::launchGame(s_)))
            return sample_;
        if (!see(e2e::showsMenu, "the menu never showed")) return sample_;
        e2e::movePointer(s_.x, asideX, asideY);
        if (resting) countRest(Rest::menu);
        if (!holdKey(XK_space, e2e::showsField, "a key did not start play") ||
            !see([](const Frame& f) { return e2e::characterAt(f, startX, row); }, "no character at its start"))
            return sample_;
        if (resting) {
            countRest(Rest::play);
            if (!holdKey(XK_Escape, e2e::showsQuit, "Esc did not ask to quit")) return sample_;
            countRest(Rest::quit);
            e2e::letFramesPass();
            if (!holdKey(XK_space, e2e::showsField, "a key did not resume play")) return sample_;
        }
        if (!chaseTo(leftEnd)) return sample_;
        measureWalk(options.seconds);
        if (resting) {
            if (!chaseTo(rightEnd)) return sample_;
            countUnfocused();
        }
        e2e::sendDeleteWindow(s_.x);
        const std::optional<int> status = e2e::waitForExit(s_.game, 10s);
        sample_.ok = status && *status == 0 && errors_ == 0;
        if (!sample_.ok) complain("the game did not close with 0");
        return sample_;
    }

private:
    void complain(const std::string& what) {
        ++errors_;
        std::fprintf(stderr, "%d Hz, %s: %s\n", refreshHz_, renderer_, what.c_str());
    }
    bool started(const std::string& error) {
        if (!error.empty()) complain(error);
        return error.empty();
    }
    bool see(const std::function<bool(const Frame&)>& check, const char* what) {
        if (e2e::waitForFrame(s_, check)) return true;
        complain(what);
        return false;
    }
    bool holdKey(unsigned long keysym, const std::function<bool(const Frame&)>& check, const char* what) {
        if (e2e::holdKeyUntil(s_, keysym, check)) return true;
        complain(what);
        return false;
    }
    // Puts the rice ball at an end of the row, and the pointer aside.
    bool chaseTo(int x) {
        const bool placed = e2e::holdClickUntil(s_, x, row, [x](const Frame& f) { return e2e::riceBallAt(f, x, row); });
        e2e::movePointer(s_.x, asideX, asideY);
        if (!placed) complain("a click placed no rice ball at x=" + std::to_string(x));
        return placed;
    }

    void countRest(Rest rest) {
        std::this_thread::sleep_for(settle);
        count(rest);
    }
    void count(Rest rest) {
        const long switches = e2e::contextSwitchesOver(s_.game.pid, restTime);
        sample_.switchesPerS[rest] = switches < 0 ? NAN : switches / std::chrono::duration<double>(restTime).count();
    }

    // A window of ours takes the focus in a chase; the game should stand still, and sleep.
    void countUnfocused() {
        const Window holder = e2e::showPanel(s_.x, 0, 0, 8, 8, e2e::Rgb{0, 0, 0});
        e2e::focusOn(s_.x, holder);
        std::this_thread::sleep_for(settle);
        Frame before;
        e2e::grab(s_.x, before, 0, 0, e2e::clientWidth, e2e::clientHeight);
        count(Rest::unfocused);
        e2e::waitForFrame(s_, [](const Frame&) { return true; });
        if (before.pixels != s_.last.pixels) complain("the game went on while another window had the focus");
        e2e::removePanel(s_.x, holder);
        e2e::focusOn(s_.x, s_.x.window);
    }

    // The walk left along the row, and the CPU of the game and of the X server meanwhile.
    void measureWalk(double seconds) {
        const double wall0 = support::monotonicNs() / 1e6;
        const double game0 = cpuMs(s_.game.pid);
        const double x0 = cpuMs(server_.server.pid);
        const double waited0 = e2e::waitedForProcessor(s_.game.pid);
        const e2e::Walk walk =
            e2e::watchWalk(s_, row, leftEnd, std::chrono::milliseconds(static_cast<int>(seconds * 1000)), readEvery);
        const double wall = (support::monotonicNs() / 1e6 - wall0) / 1e3;
        sample_.gameMsPerS = (cpuMs(s_.game.pid) - game0) / wall;
        sample_.xMsPerS = (cpuMs(server_.server.pid) - x0) / wall;
        sample_.waitedPercent = 100 * (e2e::waitedForProcessor(s_.game.pid) - waited0) / wall;
        if (walk.reads >= 10 && walk.seconds >= 0.5)
            sample_.pixelsPerSecond = walk.pixelsPerSecond;
        else
            complain("the walk was seen " + std::to_string(walk.reads) + " times in " + fixed(walk.seconds, 2) + " s");
    }

    const Session& server_;
    const int refreshHz_;
    const char* const renderer_;
    Session s_;
    Sample sample_;
    int errors_ = 0;
};

struct Series : SeriesOf<Sample> {
    double speed() const { return median(pick([](const Sample& s) { return s.pixelsPerSecond; })); }
    double waited() const { return median(pick([](const Sample& s) { return s.waitedPercent; })); }
    double game() const { return median(pick([](const Sample& s) { return s.gameMsPerS; })); }
    double x() const { return median(pick([](const Sample& s) { return s.xMsPerS; })); }
    double switches(Rest rest) const {
        return median(pick([rest](const Sample& s) {
            const auto found = s.switchesPerS.find(rest);
            return found != s.switchesPerS.end() ? found->second : NAN;
        }));
    }
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue)
            options.rounds = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else
            return false;
    }
    // The walk measured is 315 px: over 5 s at 60 px/s.
    return options.rounds >= 1 && options.seconds >= 1 && options.seconds <= 5;
}

bool resting(int hz) {
    for (const int rate : restingRates)
        if (rate == hz) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--seconds S (1 to 5)]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> command;
    const std::string error = e2e::programCommand(command);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const std::string loadBefore = loadAverage();
    // results[rate][renderer]
    std::map<int, std::map<std::string, Series>> results;
    for (int round = 0; round < options.rounds; ++round) {
        for (const int hz : rates) {
            std::fprintf(stderr, "round %d of %d: %d Hz\n", round + 1, options.rounds, hz);
            // One X server a rate, for both renderers' runs.
            Session server;
            e2e::SessionOptions own;
            own.refreshHz = hz;
            const std::string failed = e2e::startSession(server, own);
            if (!failed.empty()) {
                std::fprintf(stderr, "%d Hz: %s\n", hz, failed.c_str());
                continue;
            }
            for (std::size_t r = 0; r < std::size(renderers); ++r) {
                // Turn the order every round, so drift on a shared machine falls on both alike.
                const char* renderer = renderers[(r + round) % std::size(renderers)];
                results[hz][renderer].samples.push_back(Run(server, hz, renderer).measure(resting(hz), options));
            }
        }
    }
    const std::string loadAfter = loadAverage();

    std::printf("\nThe character's walk at the first level on displays of each rate (X.Org's dummy driver), "
                "read from the window's pixels over up to %.0f s (goal: %.0f to %.0f px/s, 60 steps a "
                "second), how long the game waited for a processor meanwhile (%% of the time: a busy machine "
                "costs it steps), and the CPU of the game and of the X server (ms per second); medians of "
                "%d round(s); load average %s before, %s after (2 shared cores).\n\n",
                options.seconds, goalSlowest, goalFastest, options.rounds, loadBefore.c_str(), loadAfter.c_str());
    std::printf("| %4s | %-8s | %6s | %-4s | %6s | %7s | %7s | %7s | %4s |\n", "Hz", "renderer", "px/s", "met",
                "waited", "game", "X", "sum", "good");
    rule({4, 8, 6, 4, 6, 7, 7, 7, 4}, {true, false, true, false, true, true, true, true, true});
    for (const int hz : rates) {
        for (const char* renderer : renderers) {
            const Series& series = results[hz][renderer];
            const double speed = series.speed();
            std::printf("| %4d | %-8s | %6s | %-4s | %4s %% | %7s | %7s | %7s | %4d |\n", hz, renderer,
                        fixed(speed, 1).c_str(), std::isfinite(speed) ? met(speed >= goalSlowest && speed <= goalFastest) : "",
                        fixed(series.waited(), 1).c_str(), fixed(series.game(), 1).c_str(), fixed(series.x(), 1).c_str(),
                        fixed(series.game() + series.x(), 1).c_str(), series.good());
        }
    }

    std::printf("\nContext switches a second of all the game's threads at rest, counted over %.0f s each "
                "(a loop that wakes every frame makes about the display's rate; one that waits for "
                "events, a few):\n\n",
                std::chrono::duration<double>(restTime).count());
    std::printf("| %4s | %-8s | %12s | %12s | %14s | %22s |\n", "Hz", "renderer", restName(Rest::menu),
                restName(Rest::quit), restName(Rest::play), restName(Rest::unfocused));
    rule({4, 8, 12, 12, 14, 22}, {true, false, true, true, true, true});
    for (const int hz : restingRates) {
        for (const char* renderer : renderers) {
            const Series& series = results[hz][renderer];
            std::printf("| %4d | %-8s |", hz, renderer);
            for (const Rest rest : rests) {
                const int width = rest == Rest::unfocused ? 22 : rest == Rest::play ? 14 : 12;
                std::printf(" %*s |", width, fixed(series.switches(rest), 1).c_str());
            }
            std::printf("\n");
        }
    }
    return 0;
}
