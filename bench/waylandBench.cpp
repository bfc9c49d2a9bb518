// The game on a native Wayland desktop (a headless sway, support/sway.h) at output scales 1, 1.5
// and 2: how often its threads wake while it rests (on the menu, on the quit picture, in play
// with no chase, and in a chase while another workspace has the focus), and its CPU and sway's
// over a chase at the first level, for the record. The game is the one the program setting
// names (support/program.h), on the tests' own pictures.
// Usage: milfeda_wayland_bench [--rounds N] [--seconds S]
#include <linux/input-event-codes.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "support/pace.h"
#include "support/session.h"
#include "support/sway.h"
#include "support/testPictures.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Frame;

struct OutputScale {
    double scale;
    int width;
    int height;
};
// Each a layout of 1280x720 in the desktop's units; at 1.5 the picture is sharp bilinear.
constexpr OutputScale scales[] = {{1, 1280, 720}, {1.5, 1920, 1080}, {2, 2560, 1440}};
const char* const rests[] = {"menu", "quit picture", "play, no chase", "chase, other workspace"};
// What input leaves behind is over by then.
constexpr auto settle = 500ms;

struct Figures {
    std::map<std::string, std::vector<double>> wakeUps;  // per second, by rest
    std::vector<double> chaseGameCpu;                     // ms per second
    std::vector<double> chaseSwayCpu;
};

// One game on one sway: the rests in turn, then the chase. "" or the fault.
class Round {
public:
    Round(const OutputScale& output, std::chrono::seconds seconds) : output_(output), seconds_(seconds) {}

    std::string run(Figures& figures) {
        std::string error = e2e::makeTempDir(dir_);
        if (error.empty())
            error = e2e::startSway(sway_, dir_.path, {output_.scale, output_.width, output_.height});
        if (error.empty()) error = e2e::connectInput(input_, sway_);
        if (error.empty()) error = e2e::writeTestPictures(dir_.path);
        if (error.empty()) error = e2e::startGameOnSway(game_, sway_, dir_.path, dir_.path + "/game.log");
        if (!error.empty()) return error;
        if (!waitFor(e2e::showsMenu)) return "the menu never showed: " + e2e::readLog(dir_.path + "/game.log");
        e2e::pointerTo(input_, window_.x + 600, window_.y + 300);
        note(figures, rests[0]);
        if (!press(KEY_SPACE, e2e::showsField)) return "a key did not start play";
        std::this_thread::sleep_for(100ms);
        if (!press(KEY_ESC, e2e::showsQuit)) return "Esc did not ask to quit";
        note(figures, rests[1]);
        if (!press(KEY_SPACE, e2e::showsField)) return "a key did not go back to play";
        note(figures, rests[2]);

        // The far end of the field's row: 315 px at 60 px a second.
        click(e2e::rowLeftEnd, 240);
        std::string reply;
        error = e2e::swayMessage(sway_, {"workspace", "away"}, reply);
        if (!error.empty()) return error;
        note(figures, rests[3]);
        error = e2e::swayMessage(sway_, {"workspace", "1"}, reply);
        if (!error.empty()) return error;

        // The chase: from one end of the row to the other and back, the ball always out.
        const double gameBefore = cpuMs(game_.pid);
        const double swayBefore = cpuMs(sway_.pid);
        const auto start = Clock::now();
        for (int i = 0; Clock::now() - start < seconds_; ++i) {
            click(i % 2 == 0 ? e2e::rowRightEnd : e2e::rowLeftEnd, 240);
            std::this_thread::sleep_for(1500ms);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        figures.chaseGameCpu.push_back((cpuMs(game_.pid) - gameBefore) / wall);
        figures.chaseSwayCpu.push_back((cpuMs(sway_.pid) - swayBefore) / wall);
        if (!e2e::gameRunning(game_)) return "the game ended during the chase";
        return "";
    }

private:
    bool waitFor(const std::function<bool(const Frame&)>& check) {
        const auto deadline = Clock::now() + e2e::patience;
        while (Clock::now() < deadline && e2e::gameRunning(game_)) {
            e2e::Screenshot shot;
            if (!e2e::takeScreenshot(sway_, dir_.path, shot).empty()) return false;
            window_ = e2e::findSwayWindow(sway_, game_.pid);
            if (window_.found && window_.width == e2e::clientWidth &&
                check(e2e::gamePixels(shot, window_, output_.scale)))
                return true;
        }
        return false;
    }

    bool press(unsigned key, const std::function<bool(const Frame&)>& check) {
        e2e::setKeyCode(input_, key, true);
        const bool seen = waitFor(check);
        e2e::setKeyCode(input_, key, false);
        return seen;
    }

    void click(int x, int y) {
        e2e::pointerTo(input_, window_.x + x, window_.y + y);
        e2e::setLeftButton(input_, true);
        std::this_thread::sleep_for(100ms);
        e2e::setLeftButton(input_, false);
        e2e::pointerTo(input_, window_.x + 600, window_.y + 300);
    }

    void note(Figures& figures, const char* rest) {
        std::this_thread::sleep_for(settle);
        const long switches =
            e2e::contextSwitchesOver(game_.pid, std::chrono::duration_cast<std::chrono::milliseconds>(seconds_));
        figures.wakeUps[rest].push_back(static_cast<double>(switches) / seconds_.count());
    }

    OutputScale output_;
    std::chrono::seconds seconds_;
    e2e::TempDir dir_;
    e2e::Sway sway_;
    e2e::GameProcess game_;
    e2e::VirtualInput input_;
    e2e::SwayWindow window_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    int seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    }
    if (rounds < 1 || seconds < 1) {
        std::fprintf(stderr, "usage: milfeda_wayland_bench [--rounds N] [--seconds S]\n");
        return 2;
    }
    const std::string why = e2e::whySwayCannotRun();
    if (!why.empty()) {
        std::fprintf(stderr, "no Wayland desktop to measure on: %s\n", why.c_str());
        return 1;
    }
    std::printf("Each rest and the chase measured for %d s, median of %d rounds (goal at rest: at most 1 "
                "wake-up a second)\n\n",
                seconds, rounds);
    std::printf("| scale | %-24s | wake-ups/s | goal met |\n|------:|%s|-----------:|----------|\n", "screen",
                std::string(26, '-').c_str());
    std::vector<std::string> chaseLines;
    for (const OutputScale& output : scales) {
        Figures figures;
        for (int round = 0; round < rounds; ++round) {
            Round measured(output, std::chrono::seconds(seconds));
            const std::string error = measured.run(figures);
            if (!error.empty()) {
                std::fprintf(stderr, "scale %g, round %d: %s\n", output.scale, round + 1, error.c_str());
                return 1;
            }
        }
        for (const char* rest : rests) {
            const double wakeUps = median(figures.wakeUps[rest]);
            std::printf("| %5g | %-24s | %10.1f | %-8s |\n", output.scale, rest, wakeUps,
                        wakeUps <= 1 ? "yes" : "no");
        }
        char line[160];
        std::snprintf(line, sizeof line, "| %5g | %13.1f | %12.1f |", output.scale, median(figures.chaseGameCpu),
                      median(figures.chaseSwayCpu));
        chaseLines.push_back(line);
    }
    std::printf("\nA chase at level 1, CPU in ms a second:\n\n| scale | game          | sway         |\n"
                "|------:|--------------:|-------------:|\n");
    for (const std::string& line : chaseLines) std::printf("%s\n", line.c_str());
    return 0;
}
