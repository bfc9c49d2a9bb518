// A pause stops the chase's clock: on the quit question, with the window inactive and with a
// page hidden (no frames at all), the chase's time and level stand still, and on return the
// chase goes on from where it stood.
#include <cstdint>
#include <ostream>
#include <string>

#include "gameHarness.h"
#include "gameState.h"

namespace {

enum class PauseKind { quitQuestion, inactiveWindow, hiddenPage };

struct PauseCase {
    PauseKind kind;
    int pauseMs;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    const char* names[] = {"quit question", "inactive window", "hidden page"};
    *out << names[static_cast<int>(c.kind)] << " for " << c.pauseMs << " ms";
}

class Pause : public ::testing::TestWithParam<PauseCase> {
protected:
    void SetUp() override {
        resetGame();
        ASSERT_EQ(startGame(), 0);
        useDisplay(60);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(runFrame());
    }

    // Play, and a chase toward the far corner that lasts the whole test.
    void startChase() {
        aimLongChase();
        frames(1);
        fake.buttons = 0;
    }

    // The pause, however the game meets it; it comes back to play.
    void pause(const PauseCase& c) {
        const std::int64_t until = fake.nowNs + c.pauseMs * msNs;
        switch (c.kind) {
        case PauseKind::quitQuestion:
            fake.keys[platform::keyEscape] = 1;
            fake.anyInputResult = 1;
            frames(1);
            fake.keys[platform::keyEscape] = 0;
            fake.anyInputResult = 0;
            ASSERT_EQ(screen.state, QuitConfirm);
            while (fake.nowNs + fake.framePeriodNs < until) frames(1);
            fake.keys[spaceKey] = 1;
            fake.anyInputResult = 1;
            frames(1);
            fake.keys[spaceKey] = 0;
            fake.anyInputResult = 0;
            ASSERT_EQ(screen.state, Playing);
            break;
        case PauseKind::inactiveWindow:
            fake.active = false;
            while (fake.nowNs + fake.framePeriodNs < until) frames(1);
            fake.active = true;
            break;
        case PauseKind::hiddenPage:
            // A hidden page gets no frames at all: the next one simply comes late.
            fake.nowNs = until - fake.framePeriodNs;
            break;
        }
    }
};

// The chase's time and level after the pause are those before it plus the time played since:
// a pause past the next level's ten seconds does not bring it on, nor count as time played.
TEST_P(Pause, TheChasesTimeAndLevelStandStill) {
    const PauseCase c = GetParam();
    startChase();
    frames(4 * 60);  // four seconds of chase
    const ChaseState before = chase;
    ASSERT_EQ(before.chasing, 1);
    ASSERT_EQ(before.hungerLevel, 1);
    pause(c);
    const int playedSteps = 60;  // a second more of play
    int stepsRun = 0;
    while (stepsRun < playedSteps) {
        ASSERT_TRUE(runFrame());
        stepsRun += fake.stepsThisFrame;
    }
    ASSERT_EQ(chase.chasing, 1);
    // A tenth either way: the steps of the question itself, and where the tenths fall.
    EXPECT_NEAR(chase.elapsedTenths, before.elapsedTenths + 10, 1) << "it counted the pause";
    EXPECT_EQ(chase.hungerLevel, 1);
    EXPECT_EQ(chase.bestLevel, 1);
    EXPECT_EQ(chase.bestElapsedTenths, chase.elapsedTenths) << "the best time took in the pause";
}

std::string pauseCaseName(const ::testing::TestParamInfo<PauseCase>& info) {
    const char* names[] = {"QuitQuestion", "InactiveWindow", "HiddenPage"};
    return std::string(names[static_cast<int>(info.param.kind)]) + "For" + std::to_string(info.param.pauseMs) + "ms";
}

// Two seconds keeps the old clock short of the next level; twelve would have passed it.
INSTANTIATE_TEST_SUITE_P(Pauses, Pause,
                         ::testing::Values(PauseCase{PauseKind::quitQuestion, 2000}, PauseCase{PauseKind::quitQuestion, 12000},
                                           PauseCase{PauseKind::inactiveWindow, 2000},
                                           PauseCase{PauseKind::inactiveWindow, 12000},
                                           PauseCase{PauseKind::hiddenPage, 2000}, PauseCase{PauseKind::hiddenPage, 12000}),
                         pauseCaseName);

// The chase itself, against the same chase played without the pause: exactly the same place and
// time after the same steps of play.
TEST_P(Pause, TheChaseGoesOnExactlyAsWithoutIt) {
    const PauseCase c = GetParam();
    startChase();
    frames(4 * 60);
    pause(c);
    frames(60);
    const ChaseState paused = chase;

    SetUp();
    startChase();
    frames(4 * 60);
    // The steps the pause itself ran in play: the one that opened the question.
    if (c.kind == PauseKind::quitQuestion) frames(1);
    frames(60);
    EXPECT_EQ(paused.charX, chase.charX);
    EXPECT_EQ(paused.charY, chase.charY);
    EXPECT_EQ(paused.elapsedTenths, chase.elapsedTenths);
    EXPECT_EQ(paused.hungerLevel, chase.hungerLevel);
}

}  // namespace
