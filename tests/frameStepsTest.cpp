// The real game over displays of other rates and through rests, with the platform's own step
// clock: 60 steps a second on any display, and a game that sleeps at rest ends up exactly
// where one that ran every step would.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <cstdint>
#include <vector>

#include "gameHarness.h"
#include "gameState.h"

namespace {

constexpr int characterStartX = 320;
constexpr int characterStartY = 240;

class FrameStepsTest : public GameTest {
protected:
    void runFor(std::int64_t ns) {
        const std::int64_t until = fake.nowNs + ns;
        while (fake.nowNs < until) ASSERT_TRUE(runFrame());
    }

    double walked(double fromX, double fromY) const { return std::hypot(chase.charX - fromX, chase.charY - fromY); }
};

class DisplayRate : public FrameStepsTest, public ::testing::WithParamInterface<double> {};

// Level 1 walks a pixel a step: 60 px a second however fast the frames come.
TEST_P(DisplayRate, LevelOneWalksSixtyPixelsASecond) {
    useDisplay(GetParam());
    fake.anyInputResult = 1;
    runFor(50 * msNs);
    fake.anyInputResult = 0;
    ASSERT_EQ(screen.state, Playing);
    // Held far from the character, so it walks for the whole five seconds.
    click(fieldMin, fieldMin);
    const double startX = chase.charX;
    const double startY = chase.charY;
    const int stepsBefore = fake.steps;
    // Only stepped frames are presented, and a frame of one step that draws the character on
    // another pixel than the last is. (It is drawn where it stood before its step.)
    int steppedFrames = 0;
    int presentedFrames = 0;
    int lastDrawnX = -1;
    int lastDrawnY = -1;
    for (const std::int64_t until = fake.nowNs + 5000 * msNs; fake.nowNs < until;) {
        const int presentsBefore = fake.presents;
        const int pixelX = static_cast<int>(chase.charX);
        const int pixelY = static_cast<int>(chase.charY);
        ASSERT_TRUE(runFrame());
        const bool presented = fake.presents > presentsBefore;
        steppedFrames += fake.stepsThisFrame > 0;
        presentedFrames += presented;
        if (fake.stepsThisFrame == 0) {
            EXPECT_FALSE(presented) << "a frame with no step at " << fake.nowNs / msNs << " ms";
        } else if (fake.stepsThisFrame == 1) {
            if (pixelX != lastDrawnX || pixelY != lastDrawnY) {
                EXPECT_TRUE(presented) << "the character moved at " << fake.nowNs / msNs << " ms";
            }
            lastDrawnX = pixelX;
            lastDrawnY = pixelY;
        } else {
            lastDrawnX = -1;  // drawn after a step this test does not see
        }
    }
    ASSERT_EQ(chase.chasing, 1);
    EXPECT_NEAR(walked(startX, startY), 300, 6) << GetParam() << " Hz";
    EXPECT_NEAR(fake.steps - stepsBefore, 300, 6);
    EXPECT_GT(presentedFrames * 2, steppedFrames) << "the walk shows in most stepped frames";
}

INSTANTIATE_TEST_SUITE_P(Rates, DisplayRate, ::testing::Values(30.0, 50.0, 60.0, 144.0, 240.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "hz" + std::to_string(static_cast<int>(info.param));
                         });

TEST_F(FrameStepsTest, AFrameOfTwoStepsShowsTheSecondAndCountsEscOnce) {
    useDisplay(30);
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    fake.anyInputResult = 0;
    ASSERT_EQ(screen.state, Playing);
    click(fieldMin, fieldMin);
    runFor(100 * msNs);
    fake.buttons = 0;
    ASSERT_EQ(fake.stepsThisFrame, 2);
    // Held over two steps of one frame: the count is 2, so Esc acted once, on the first.
    setEscape(true);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.keyPressCounts[platform::keyEscape], 2);
    EXPECT_EQ(screen.state, QuitConfirm);
    // The frame shows its last step, the quit picture, drawn once.
    EXPECT_EQ(countDraws(artwork.images.quitImage), 1);
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm) << "a held Esc ended the game";
}

TEST_F(FrameStepsTest, AChaseNeverRests) {
    useDisplay(60);
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    fake.anyInputResult = 0;
    click(fieldMin, fieldMin);
    ASSERT_TRUE(runFrame());
    fake.buttons = 0;
    const int stepsBefore = fake.steps;
    runFor(1000 * msNs);
    EXPECT_EQ(chase.chasing, 1);
    EXPECT_NEAR(fake.steps - stepsBefore, 60, 1);
}

TEST_F(FrameStepsTest, RestRunsNoStepsUntilAnInput) {
    useDisplay(60);
    ASSERT_TRUE(runFrame());
    ASSERT_EQ(fake.restCalls, 1) << "the menu with nothing held is at rest";
    const int stepsBefore = fake.steps;
    const int presentsBefore = fake.presents;
    runFor(10000 * msNs);
    EXPECT_EQ(fake.steps, stepsBefore) << "steps ran on the menu at rest";
    EXPECT_EQ(fake.presents, presentsBefore);
    // A key wakes it, and that very frame runs the step that reads it.
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    EXPECT_EQ(fake.stepsThisFrame, 1);
    EXPECT_EQ(screen.state, Playing);
}

// The step that catches the rice ball still draws it, under the character's last place but
// one; the rest begins only once a step has shown the ball eaten.
TEST_F(FrameStepsTest, TheCatchIsShownBeforeTheRest) {
    useDisplay(60);
    fake.anyInputResult = 1;
    ASSERT_TRUE(runFrame());
    fake.anyInputResult = 0;
    click(characterStartX - 20, characterStartY);
    ASSERT_TRUE(runFrame());
    fake.buttons = 0;
    runFor(1000 * msNs);
    ASSERT_EQ(chase.chasing, 0);
    EXPECT_GT(fake.restCalls, 0);
    EXPECT_EQ(countDraws(artwork.images.riceBallImage), 0) << "the last frame shown still has the rice ball";
    const PictureDraw eaten{characterStartX - 20, characterStartY, artwork.images.characterImage, 1};
    EXPECT_NE(std::find(fake.pictures.begin(), fake.pictures.end(), eaten), fake.pictures.end())
        << "the character is not shown where it ate";
}

// One frame of a script: how long after the last it comes, and the inputs it finds.
struct ScriptFrame {
    int afterMs;
    int anyInput;
    int buttons;
    int x;
    int y;
    bool escape;
};

// Plays the script on a 60 Hz display; the state after each scripted frame. In between, the
// game runs 60 frames a second with the inputs unchanged.
std::vector<GameState> play(const std::vector<ScriptFrame>& script, bool honoursRest, int& steps) {
    resetGame();
    EXPECT_EQ(startGame(), 0);
    useDisplay(60);
    fake.honoursRest = honoursRest;
    std::vector<GameState> seen;
    for (const ScriptFrame& frame : script) {
        const std::int64_t at = fake.nowNs + frame.afterMs * msNs;
        while (fake.nowNs + fake.framePeriodNs < at) EXPECT_TRUE(runFrame());
        fake.anyInputResult = frame.anyInput;
        fake.buttons = frame.buttons;
        fake.pointerX = frame.x;
        fake.pointerY = frame.y;
        fake.keys[platform::keyEscape] = frame.escape ? 1 : 0;
        EXPECT_TRUE(runFrame());
        seen.push_back(currentState());
    }
    steps = fake.steps;
    return seen;
}

// A long session with long still spells: on the menu, in play with no chase, between chases
// and on the quit question in the middle of a chase. Whatever the rests skip, the chase's
// start, its times and levels, the best values, the key counts and the screens come out the
// same as when every step runs.
TEST(RestTest, WakesToExactlyTheStateOfRunningEveryStep) {
    const std::vector<ScriptFrame> script = {
        {5000, 0, 0, 0, 0, false},     // the menu, still
        {20, 1, 0, 0, 0, false},       // a key: play
        {17, 0, 0, 0, 0, false},
        {61234, 0, 0, 0, 0, false},    // a minute of play with no chase
        {3, 1, 1, 5, 443, false},      // a click: the chase starts from this very moment
        {17, 1, 1, 5, 443, false},
        {17, 0, 0, 5, 443, false},
        {4000, 1, 1, 443, 5, false},   // turned before it is caught, to last past ten seconds
        {17, 0, 0, 443, 5, false},
        {5400, 0, 0, 0, 0, false},
        {17, 1, 0, 0, 0, true},        // Esc: the quit question, mid-chase
        {50, 1, 0, 0, 0, true},        // still held
        {17, 0, 0, 0, 0, false},
        {700, 0, 0, 0, 0, false},      // the question stands while the chase's clock runs on
        {17, 1, 1, 5, 443, false},     // a click: back to the chase, the pause counted in
        {17, 1, 1, 5, 443, false},
        {17, 0, 0, 5, 443, false},
        {20000, 0, 0, 0, 0, false},    // caught by now; then still again
        {17, 1, 1, 420, 60, false},    // a second chase
        {17, 0, 0, 420, 60, false},
        {30000, 0, 0, 0, 0, false},
        {17, 1, 0, 0, 0, true},        // Esc: the quit question, and it stands
        {17, 0, 0, 0, 0, false},
        {4000, 0, 0, 0, 0, false},
    };
    int restedSteps = 0;
    int everySteps = 0;
    const std::vector<GameState> rested = play(script, true, restedSteps);
    const std::vector<GameState> every = play(script, false, everySteps);
    ASSERT_EQ(rested.size(), every.size());
    for (std::size_t i = 0; i < rested.size(); ++i)
        EXPECT_EQ(rested[i], every[i]) << "after scripted frame " << i;
    // The script reached what it is about: a level gained, a catch, the quit question.
    EXPECT_GE(every.back().chase.bestLevel, 2);
    EXPECT_EQ(every.back().chase.chasing, 0);
    EXPECT_EQ(every.back().screen.state, QuitConfirm);
    // And the rests skipped most of its steps.
    EXPECT_LT(restedSteps * 2, everySteps);
}

// What ends a rest, and the rest it ends.
enum class Waker { clickAfterCatch, keyOnQuitQuestion, clickOnMenu };

struct WakeCase {
    Waker waker;
    int restMs;
};

void PrintTo(const WakeCase& c, std::ostream* out) {
    const char* names[] = {"clickAfterCatch", "keyOnQuitQuestion", "clickOnMenu"};
    *out << names[static_cast<int>(c.waker)] << " after " << c.restMs << " ms";
}

// The frame that ends a rest, and the frames after it.
struct Woken {
    int wakingSteps = 0;
    std::vector<GameState> states;  // from the waking frame on
};

// Plays on a 60 Hz display up to the rest the case's input ends, stands there restMs (the
// rested run stands still; the other runs every step), wakes, and plays half a second more.
Woken playThroughRest(const WakeCase& c, bool honoursRest) {
    resetGame();
    EXPECT_EQ(startGame(), 0);
    useDisplay(60);
    fake.honoursRest = honoursRest;
    const auto frame = [] { EXPECT_TRUE(runFrame()); };
    const auto release = [] {
        fake.anyInputResult = 0;
        fake.buttons = 0;
        fake.keys[platform::keyEscape] = 0;
        fake.keys[spaceKey] = 0;
    };
    if (c.waker != Waker::clickOnMenu) {
        fake.anyInputResult = 1;  // a key on the menu: play
        frame();
        release();
        frame();
        // Caught after 20 steps, or far enough to be on when the question comes.
        fake.buttons = platform::mouseLeft;
        fake.pointerX = c.waker == Waker::clickAfterCatch ? characterStartX - 20 : fieldMin;
        fake.pointerY = c.waker == Waker::clickAfterCatch ? characterStartY : fieldMax;
        frame();
        release();
        for (int i = 0; i < 10; ++i) frame();
        if (c.waker == Waker::keyOnQuitQuestion) {
            fake.keys[platform::keyEscape] = 1;
            fake.anyInputResult = 1;
            frame();
            release();
            EXPECT_EQ(screen.state, QuitConfirm);
        }
    }
    for (int i = 0; i < 120 && !screenAtRest(); ++i) frame();
    EXPECT_TRUE(screenAtRest()) << "never came to rest";
    const std::int64_t wakeAt = fake.nowNs + c.restMs * msNs;
    while (fake.nowNs + fake.framePeriodNs < wakeAt) frame();
    if (c.waker == Waker::keyOnQuitQuestion) {
        fake.keys[spaceKey] = 1;
    } else {
        fake.buttons = platform::mouseLeft;
        fake.pointerX = 100;
        fake.pointerY = 400;
    }
    fake.anyInputResult = 1;
    Woken woken;
    frame();
    woken.wakingSteps = fake.stepsThisFrame;
    woken.states.push_back(currentState());
    // Held into the next frame, as a click usually is: the click that leaves the menu places
    // the rice ball there.
    for (int i = 0; i < 30; ++i) {
        if (i == 1) release();
        frame();
        woken.states.push_back(currentState());
    }
    return woken;
}

class WakingFrame : public ::testing::TestWithParam<WakeCase> {};

// However short the rest, the frame that ends it runs one step, as after any wait, and the game
// goes on exactly as one that ran every step through the rest.
TEST_P(WakingFrame, RunsOneStepAndGoesOnAsIfEveryStepHadRun) {
    const Woken rested = playThroughRest(GetParam(), true);
    const Woken every = playThroughRest(GetParam(), false);
    EXPECT_EQ(rested.wakingSteps, 1);
    EXPECT_EQ(every.wakingSteps, 1);
    ASSERT_EQ(rested.states.size(), every.states.size());
    for (std::size_t i = 0; i < rested.states.size(); ++i)
        EXPECT_EQ(rested.states[i], every.states[i]) << "frame " << i << " after waking";
    EXPECT_EQ(rested.states.back().screen.state, Playing);
    EXPECT_EQ(rested.states.back().chase.chasing, 1) << "the wake did not reach the chase";
}

std::vector<WakeCase> wakeCases() {
    std::vector<WakeCase> cases;
    for (const Waker waker : {Waker::clickAfterCatch, Waker::keyOnQuitQuestion, Waker::clickOnMenu})
        for (const int restMs : {20, 40, 100, 200}) cases.push_back({waker, restMs});
    return cases;
}

std::string wakeCaseName(const ::testing::TestParamInfo<WakeCase>& info) {
    const char* names[] = {"ClickAfterCatch", "KeyOnQuitQuestion", "ClickOnMenu"};
    return std::string(names[static_cast<int>(info.param.waker)]) + "After" + std::to_string(info.param.restMs) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Rests, WakingFrame, ::testing::ValuesIn(wakeCases()), wakeCaseName);

// A chase on a 60 Hz display, with the window's focus lost for lostMs after a second of it
// (0: never); the state at each frame from the one that runs the first step after.
std::vector<GameState> chaseWithFocusLost(int lostMs, int& firstStepsBack) {
    resetGame();
    EXPECT_EQ(startGame(), 0);
    useDisplay(60);
    aimLongChase();
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(runFrame());
    fake.buttons = 0;
    EXPECT_TRUE(runFrame());
    if (lostMs > 0) {
        fake.active = false;
        const std::int64_t back = fake.nowNs + lostMs * msNs;
        while (fake.nowNs + fake.framePeriodNs < back) {
            EXPECT_TRUE(runFrame());
            EXPECT_EQ(fake.stepsThisFrame, 0) << "a step while the window was inactive";
        }
        fake.active = true;
    }
    std::vector<GameState> states;
    EXPECT_TRUE(runFrame());
    firstStepsBack = fake.stepsThisFrame;
    states.push_back(currentState());
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(runFrame());
        states.push_back(currentState());
    }
    return states;
}

// The window away mid-chase: the game stood still, and the frame that has it back runs one
// step and takes the chase up where it stood, its time included.
TEST(FocusLost, TheChaseTakesUpWhereItStood) {
    int stepsUnbroken = 0;
    const std::vector<GameState> unbroken = chaseWithFocusLost(0, stepsUnbroken);
    for (const int lostMs : {50, 150, 240}) {
        int stepsBack = 0;
        const std::vector<GameState> back = chaseWithFocusLost(lostMs, stepsBack);
        EXPECT_EQ(stepsBack, 1) << "focus lost for " << lostMs << " ms";
        ASSERT_EQ(back.size(), unbroken.size());
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i], unbroken[i]) << "frame " << i << " after " << lostMs << " ms away";
    }
    EXPECT_EQ(unbroken.back().chase.chasing, 1);
}

// A key tapped and let go between two frames of a fast display, the first of which runs no
// step, is still read by the next step.
TEST_F(FrameStepsTest, ATapIsKeptUntilAStepReadsIt) {
    useDisplay(144);
    fake.anyInputResult = 1;
    runFor(50 * msNs);
    fake.anyInputResult = 0;
    click(fieldMin, fieldMin);
    runFor(100 * msNs);
    fake.buttons = 0;
    while (fake.stepsThisFrame == 0) ASSERT_TRUE(runFrame());
    fake.tappedKeys[platform::keyEscape] = 1;
    ASSERT_TRUE(runFrame());
    ASSERT_EQ(fake.stepsThisFrame, 0) << "144 Hz runs a step every 2.4 frames";
    EXPECT_EQ(screen.state, Playing);
    while (fake.stepsThisFrame == 0) ASSERT_TRUE(runFrame());
    EXPECT_EQ(screen.state, QuitConfirm) << "the tap was lost in a frame with no step";
}

}  // namespace
