// Start-up of builds of the game against each other: from the spawn to the menu on the screen,
// read back from the X server, in one Xvfb, the builds taking turns. Made for the portable
// archive's program (everything linked in, built on Debian 11) against the build the Debian
// package is made from, which the frame probe cannot time alike: the probe interposes SDL's
// calls, and the archive's SDL is inside the program.
//
//   milfeda_startup_bench --game LABEL=PATH --game LABEL=PATH [--rounds N]
//
// Each start runs in a folder with the tests' pictures, so every build finds the same ones.
// Prints each build's median and quartiles, and each one's median over the first's.
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/session.h"
#include "support/testPictures.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Build {
    std::string label;
    std::string program;
    std::vector<double> startMs;
};

// The menu's colour in the middle of the window: the first frame is on the screen.
bool menuOnScreen(e2e::XClient& x) {
    int left = 0;
    int top = 0;
    e2e::windowPlace(x, left, top);
    return e2e::screenPixel(x, left + 240, top + 240) == e2e::menuColour;
}

// One start: milliseconds from the spawn to the menu on the screen, or a negative number.
double timeOneStart(e2e::XClient& x, const std::string& folder, const std::string& display) {
    e2e::GameProcess game;
    const auto started = Clock::now();
    if (!e2e::startGame(game, folder, display, folder + "/game.log").empty()) return -1;
    const auto deadline = started + e2e::patience;
    x.window = 0;
    while (Clock::now() < deadline && e2e::gameRunning(game)) {
        if (x.window == 0) x.window = e2e::findWindow(x, e2e::gameTitle);
        if (x.window != 0 && menuOnScreen(x)) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            kill(game.pid, SIGTERM);
            e2e::waitForExit(game, e2e::patience);
            return ms;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return -1;
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * (values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Build> builds;
    int rounds = 21;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--game" && i + 1 < argc) {
            const std::string pair = argv[++i];
            const auto equals = pair.find('=');
            if (equals == std::string::npos) break;
            builds.push_back({pair.substr(0, equals), pair.substr(equals + 1), {}});
        } else if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            builds.clear();
            break;
        }
    }
    if (builds.size() < 2) {
        std::fprintf(stderr, "usage: %s --game LABEL=PATH --game LABEL=PATH... [--rounds N]\n", argv[0]);
        return 2;
    }

    e2e::TempDir folder;
    e2e::XServer server;
    e2e::XClient x;
    std::string error = e2e::makeTempDir(folder);
    if (error.empty()) error = e2e::writeTestPictures(folder.path);
    if (error.empty()) error = e2e::startXServer(server, folder.path + "/xvfb.log");
    if (error.empty()) error = e2e::connectX(x, server.display);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // One start of each first, unmeasured: the files are then in the page cache for all.
    for (Build& build : builds) {
        setenv("MILFEDA_PROGRAM", build.program.c_str(), 1);
        timeOneStart(x, folder.path, server.display);
    }
    // Turns alternate in order, so a slow spell of the shared machine falls on every build.
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t n = 0; n < builds.size(); ++n) {
            Build& build = builds[(round % 2 == 0) ? n : builds.size() - 1 - n];
            setenv("MILFEDA_PROGRAM", build.program.c_str(), 1);
            const double ms = timeOneStart(x, folder.path, server.display);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no menu on the screen; its log:\n%s\n", build.label.c_str(),
                             e2e::readLog(folder.path + "/game.log").c_str());
                return 1;
            }
            build.startMs.push_back(ms);
        }
    }

    std::printf("Spawn to the menu on the screen, %d starts each (ms):\n", rounds);
    std::printf("%-12s %8s %8s %8s %10s\n", "build", "p25", "median", "p75", "/ first");
    const double firstMedian = quantile(builds[0].startMs, 0.5);
    for (const Build& build : builds) {
        const double median = quantile(build.startMs, 0.5);
        std::printf("%-12s %8.1f %8.1f %8.1f %10.2f\n", build.label.c_str(), quantile(build.startMs, 0.25),
                    median, quantile(build.startMs, 0.75), median / firstMedian);
    }
    return 0;
}
