// The real game on X.Org's dummy display at refresh rates other than 60 Hz, on either renderer:
// the character walks as fast on each (60 game steps a second, a pixel a step at the first
// level), read from the window's pixels, and the game sleeps while nothing moves, counted in
// its threads' context switches. One X server per rate, shared by that rate's cases: CTest
// runs each rate as a process of its own (tests/e2e/CMakeLists.txt names the rates too).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "endToEnd.h"
#include "support/pace.h"
#include "support/program.h"

namespace e2e {
namespace {

struct DisplayCase {
    int refreshHz;
    const char* renderDriver;
};

const DisplayCase displays[] = {{144, "software"}, {144, "opengl"}, {50, "software"}, {50, "opengl"}};

std::string displayName(const ::testing::TestParamInfo<DisplayCase>& info) {
    return "At" + std::to_string(info.param.refreshHz) + "Hz_" + info.param.renderDriver;
}
void PrintTo(const DisplayCase& display, std::ostream* out) {
    *out << display.refreshHz << " Hz, " << display.renderDriver;
}

// Wide on purpose: a game tied to the display's rate walks 50 or 144 px/s here.
constexpr double slowest = 54;
constexpr double fastest = 66;
// The share of a walk's time the game waited for a processor past which a busy machine may
// have cost it steps.
constexpr double busy = 0.05;
// A loop that wakes every frame switches 100 times or more in 2 s; one that waits for events
// only a few times (a clock on the screen may tick).
constexpr auto restTime = 2s;
constexpr long mostSwitchesAtRest = 10;
// What input leaves behind (the frames it shows, the key's release) is over by then.
constexpr auto settle = 500ms;

class RefreshRate : public GameEndToEnd, public ::testing::WithParamInterface<DisplayCase> {
protected:
    void SetUp() override {
        if (programWrapped()) GTEST_SKIP() << "a wrapped program (valgrind, Wine) keeps a pace of its own";
        std::unique_ptr<Session>& server = servers()[GetParam().refreshHz];
        if (!server) {
            server = std::make_unique<Session>();
            SessionOptions own;
            own.refreshHz = GetParam().refreshHz;
            const std::string error = startSession(*server, own);
            if (!error.empty()) {
                server.reset();
                FAIL() << error;
            }
        }
        options.refreshHz = GetParam().refreshHz;
        options.display = server->server.display;
        options.renderDriver = GetParam().renderDriver;
        GameEndToEnd::SetUp();
    }

    static void TearDownTestSuite() { servers().clear(); }

    // Each rate's X server, started by the first case at that rate and kept to the end.
    static std::map<int, std::unique_ptr<Session>>& servers() {
        static std::map<int, std::unique_ptr<Session>> running;
        return running;
    }

    void waitForTheCharacterAtItsStart() {
        ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }))
            << "the character is not at its start";
    }

    // A rice ball at an end of the character's row, 315 px to walk from its start.
    void startAChase(int end = fieldMin) {
        ASSERT_TRUE(holdClickUntil(s, end, characterStartY,
                                   [end](const Frame& f) { return riceBallAt(f, end, characterStartY); }))
            << "the click placed no rice ball";
        movePointer(s.x, 600, 300);
    }

    std::string where() const {
        return std::to_string(GetParam().refreshHz) + " Hz, " + GetParam().renderDriver + " renderer";
    }
};

TEST_P(RefreshRate, TheCharacterWalksSixtyPixelsASecond) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(waitForTheCharacterAtItsStart());
    // A machine too busy to run the game when its frames are due costs it steps, which it drops
    // rather than run in a burst. So a walk out of bounds while the game waited long for a
    // processor is timed again, toward the other end of the row: at most three walks, all
    // within the chase's first ten seconds, at the first level.
    int end = fieldMin;
    for (int walks = 1;; ++walks) {
        ASSERT_NO_FATAL_FAILURE(startAChase(end));
        const double waitedBefore = waitedForProcessor(s.game.pid);
        const Walk walk = watchWalk(s, characterStartY, end, 2s);
        const double waited = (waitedForProcessor(s.game.pid) - waitedBefore) / walk.seconds;
        std::cout << where() << ": " << walk.pixelsPerSecond << " px/s, from x=" << walk.firstX << " to "
                  << walk.lastX << " in " << walk.seconds << " s, " << walk.reads
                  << " reads; the game waited for a processor " << 100 * waited << " % of the time\n";
        ASSERT_GE(walk.reads, 20) << "the walking character was seldom seen";
        ASSERT_GE(walk.seconds, 1.0) << "the character was seen walking too briefly to time";
        const bool inBounds = walk.pixelsPerSecond >= slowest && walk.pixelsPerSecond <= fastest;
        if (inBounds || waited < busy || walks == 3) {
            EXPECT_GE(walk.pixelsPerSecond, slowest);
            EXPECT_LE(walk.pixelsPerSecond, fastest);
            break;
        }
        end = end == fieldMin ? fieldMax : fieldMin;
    }
    closeAndExpectZero();
}

TEST_P(RefreshRate, SleepsOnTheMenuAndInPlayWithNoChaseYetStillAnswers) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    // The pointer rests over the text column, moved before counting: a move is an event.
    movePointer(s.x, 600, 300);
    std::this_thread::sleep_for(settle);
    const long onTheMenu = contextSwitchesOver(s.game.pid, restTime);
    ASSERT_TRUE(holdKeyUntil(s, XK_space, showsField)) << "a key after the rest did not start play";

    ASSERT_NO_FATAL_FAILURE(waitForTheCharacterAtItsStart());
    std::this_thread::sleep_for(settle);
    const long inPlay = contextSwitchesOver(s.game.pid, restTime);
    ASSERT_NO_FATAL_FAILURE(startAChase());
    EXPECT_TRUE(waitForFrame(s, [](const Frame& f) { return !characterAt(f, characterStartX, characterStartY); }))
        << "the character did not set off after the rest";

    std::cout << where() << ": " << onTheMenu << " context switches in 2 s on the menu, " << inPlay
              << " in play with no chase\n";
    EXPECT_TRUE(onTheMenu >= 0 && inPlay >= 0) << "the game's threads could not be read";
    EXPECT_LE(onTheMenu, mostSwitchesAtRest) << "the game keeps waking on the menu";
    EXPECT_LE(inPlay, mostSwitchesAtRest) << "the game keeps waking in play with no chase";
    closeAndExpectZero();
}

INSTANTIATE_TEST_SUITE_P(Displays, RefreshRate, ::testing::ValuesIn(displays), displayName);

}  // namespace
}  // namespace e2e
