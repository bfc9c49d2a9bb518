// The real game on a native Wayland desktop: a headless sway at output scales 1, 1.5 and 2, the
// window read from swaymsg's tree, its pixels from grim's screenshots, input through sway's
// virtual keyboard and pointer, and the game asked to end by signals.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "support/pace.h"
#include "support/processes.h"
#include "support/program.h"
#include "support/session.h"
#include "support/sway.h"
#include "support/testPictures.h"
#include "tests/e2e/endToEnd.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* desktopEntry = "milfeda";  // packaging/milfeda.desktop

// An output's scale, and a mode that makes its layout 1280x720 in the desktop's units.
struct OutputScale {
    double scale;
    int width;
    int height;
};
constexpr OutputScale outputScales[] = {{1, 1280, 720}, {1.5, 1920, 1080}, {2, 2560, 1440}};

std::string scaleName(const ::testing::TestParamInfo<OutputScale>& info) {
    std::string name = "Scale" + std::to_string(info.param.scale);
    name.erase(name.find_last_not_of('0') + 1);
    if (name.back() == '.') name.pop_back();
    for (char& c : name) c = c == '.' ? '_' : c;
    return name;
}

// Where the character stands on the row it starts on; -1 when it is not on that row.
int characterXOnStartRow(const Frame& f) {
    for (int x = fieldMin; x <= clientWidth - characterSize; ++x)
        if (characterAt(f, x, characterStartY)) return x;
    return -1;
}

class WaylandEndToEnd : public ::testing::Test {
protected:
    void startDesktop(const OutputScale& output, int x = 0, int y = 0) {
        const std::string why = whySwayCannotRun();
        if (!why.empty()) GTEST_SKIP() << "no Wayland desktop to test on: " << why;
        scale = output.scale;
        ASSERT_EQ(makeTempDir(dir), "");
        ASSERT_EQ(startSway(sway, dir.path, SwayOptions{output.scale, output.width, output.height, x, y}), "");
        ASSERT_EQ(connectInput(input, sway), "");
    }

    // On failure, shows what the game and sway said and saves the last frame read.
    void TearDown() override {
        if (!HasFailure() || dir.path.empty()) return;
        std::cout << "--- game log ---\n" << readLog(dir.path + "/game.log") << "--- sway log ---\n"
                  << readLog(sway.log) << "--- end ---\n";
        if (last.pixels.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        std::error_code ignored;
        std::filesystem::create_directories(E2E_FAILURE_DIR, ignored);
        const std::string path = std::string(E2E_FAILURE_DIR) + "/" + name + ".png";
        if (saveFrame(last, path)) std::cout << "last frame read: " << path << "\n";
    }

    // Starts the game with the tests' pictures and waits for its window in the tree.
    void launch(const std::string& programPath = "") {
        ASSERT_EQ(writeTestPictures(dir.path), "");
        ASSERT_NO_FATAL_FAILURE(startGame(programPath));
    }

    // The game with its own pictures instead, whose detail (the column's letters, the grass,
    // the character's outline) shows any uneven pixel.
    void launchWithOwnPictures() {
        std::filesystem::copy(E2E_IMAGE_DIR, dir.path + "/Image",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // Starts the game on the pictures in the session's folder and waits for its window.
    void startGame(const std::string& programPath = "") {
        ASSERT_EQ(startGameOnSway(game, sway, dir.path, dir.path + "/game.log", {}, programPath), "");
        const auto deadline = Clock::now() + patience;
        while (!(window = findSwayWindow(sway, game.pid)).found || window.width == 0) {
            ASSERT_TRUE(gameRunning(game)) << "the game ended before its window showed";
            ASSERT_LT(Clock::now(), deadline) << "no window of the game in sway's tree";
            std::this_thread::sleep_for(20ms);
        }
    }

    // Reads the screen until check holds on the game's pixels. False when patience runs out
    // or the game ends; last then holds the last frame read.
    bool waitForScreen(const Check& check, std::chrono::milliseconds timeout = patience) {
        const auto deadline = Clock::now() + timeout;
        do {
            Screenshot shot;
            if (!takeScreenshot(sway, dir.path, shot).empty() || !gameRunning(game)) return false;
            window = findSwayWindow(sway, game.pid);
            if (!window.found || window.width != clientWidth || window.height != clientHeight) continue;
            last = gamePixels(shot, window, scale);
            lastShot = std::move(shot);
            if (check(last)) return true;
        } while (Clock::now() < deadline);
        return false;
    }

    // Holds a key until check holds.
    bool holdKeyUntil(unsigned keyCode, const Check& check) {
        setKeyCode(input, keyCode, true);
        const bool held = waitForScreen(check);
        setKeyCode(input, keyCode, false);
        return held;
    }

    // The pointer rests over the text column, away from anything the tests look at: the
    // headless output draws it into its pixels, so grim sees it.
    void restPointer() { pointerTo(input, window.x + 600, window.y + 300); }

    // A click at a point of the game's picture, then the pointer back at rest, until check
    // holds. The game reads the pointer once a frame: it stays put for a few.
    bool clickUntil(int x, int y, const Check& check) {
        pointerTo(input, window.x + x, window.y + y);
        setLeftButton(input, true);
        letFramesPass();
        setLeftButton(input, false);
        letFramesPass();
        restPointer();
        return waitForScreen(check);
    }

    void startPlaying() {
        ASSERT_TRUE(waitForScreen(showsMenu)) << "the menu never showed";
        restPointer();
        ASSERT_TRUE(holdKeyUntil(KEY_SPACE, showsField)) << "a key did not start play";
        letFramesPass();
    }

    // The window's device pixels on the output, all of them, from the last screenshot.
    Frame windowDevicePixels() const {
        Frame frame;
        const int left = static_cast<int>(std::lround(window.x * scale));
        const int top = static_cast<int>(std::lround(window.y * scale));
        frame.width = static_cast<int>(std::lround(window.width * scale));
        frame.height = static_cast<int>(std::lround(window.height * scale));
        frame.pixels.reserve(static_cast<size_t>(frame.width) * frame.height);
        for (int y = top; y < top + frame.height; ++y)
            for (int x = left; x < left + frame.width; ++x) frame.pixels.push_back(lastShot.at(x, y));
        return frame;
    }

    // The window's device pixels once two reads 200 ms apart agree and show more than black:
    // the game has drawn and stands still.
    Frame settledWindow() {
        const auto deadline = Clock::now() + patience;
        for (;;) {
            EXPECT_TRUE(waitForScreen([](const Frame&) { return true; })) << "no frame of the game read";
            const Frame before = windowDevicePixels();
            std::this_thread::sleep_for(200ms);
            EXPECT_TRUE(waitForScreen([](const Frame&) { return true; })) << "no frame of the game read";
            const Frame now = windowDevicePixels();
            const bool drawn =
                std::any_of(now.pixels.begin(), now.pixels.end(), [](const Rgb& p) { return p != black; });
            if (drawn && now.width == before.width && now.height == before.height && now.pixels == before.pixels)
                return now;
            if (HasFailure() || Clock::now() >= deadline) {
                ADD_FAILURE() << "the window never stood still";
                return now;
            }
        }
    }

    // Play with the game's own pictures, before any click, as the window's device pixels show
    // it: the field, the character standing and the column.
    Frame playWithOwnPictures() {
        // Off the window: the output draws the pointer into its pixels.
        pointerTo(input, 0, 0);
        launchWithOwnPictures();
        if (HasFatalFailure()) return {};
        settledWindow();
        const Frame menu = last;
        EXPECT_TRUE(holdKeyUntil(KEY_SPACE, [&menu](const Frame& f) { return f.pixels != menu.pixels; }))
            << "a key did not start play";
        return settledWindow();
    }

    std::optional<int> endWith(int signal) {
        kill(game.pid, signal);
        return waitForExit(game, 1s);
    }

    double scale = 1;
    TempDir dir;
    Sway sway;
    GameProcess game;
    VirtualInput input;
    SwayWindow window;
    Frame last;
    Screenshot lastShot;  // the whole output, when last was read
};

class AtEachScale : public WaylandEndToEnd, public ::testing::WithParamInterface<OutputScale> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startDesktop(GetParam())); }
};

class AtScaleOne : public WaylandEndToEnd {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startDesktop(outputScales[0])); }
};

// The output right of the layout's origin, as a second monitor is: SDL then places the window
// at the output's corner, which it takes for the window's place.
class OnAnOutputBesideTheOrigin : public WaylandEndToEnd {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startDesktop(outputScales[0], 1280, 0)); }
};

class AtScaleTwo : public WaylandEndToEnd {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startDesktop(outputScales[2])); }
};

// The window a player sees: 640x480 in the desktop's units at every scale, named as its
// desktop entry is, so the dock shows the entry's icon, and titled as under X11.
TEST_P(AtEachScale, TheWindowIs640x480InTheOutputsUnitsWithTheEntrysAppId) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForScreen(showsMenu)) << "the menu never showed";
    EXPECT_EQ(window.width, clientWidth);
    EXPECT_EQ(window.height, clientHeight);
    EXPECT_EQ(window.appId, desktopEntry);
    EXPECT_EQ(window.title, gameTitle);
    EXPECT_TRUE(window.focused);
}

// Play as under X11: the menu, a key to the field, a click placing the rice ball and the
// character walking to it and eating it, all read from the screen.
TEST_P(AtEachScale, MenuClickAndChaseShowOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForScreen([](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }))
        << "the character is not at its start";
    constexpr int targetX = 200;
    ASSERT_TRUE(clickUntil(targetX, characterStartY,
                               [](const Frame& f) { return riceBallAt(f, targetX, characterStartY); }))
        << "the click placed no rice ball where it was";
    ASSERT_TRUE(waitForScreen([](const Frame& f) { return characterAt(f, targetX, characterStartY); }))
        << "the character never reached the rice ball";
    EXPECT_FALSE(riceBallAt(last, targetX, characterStartY)) << "the eaten rice ball is still drawn";
    EXPECT_TRUE(gameRunning(game));
}

// At rest the game sleeps on the Wayland connection: no wake-ups but the one every 3 s that
// looks for joypads (the bound is wide: a frame loop makes 120 in 2 s). SIGTERM then ends it
// at once, with 0, where a wait on a timeout would first sleep it out.
TEST_P(AtEachScale, RestsWithoutWakeUpsAndEndsAtOnceOnSigterm) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForScreen(showsMenu)) << "the menu never showed";
    std::this_thread::sleep_for(500ms);
    const long before = contextSwitches(game.pid);
    std::this_thread::sleep_for(2s);
    const long switches = contextSwitches(game.pid) - before;
    std::cout << "context switches at rest over 2 s: " << switches << "\n";
    EXPECT_LE(switches, 4);
    const auto sent = Clock::now();
    const std::optional<int> status = endWith(SIGTERM);
    ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
    EXPECT_EQ(*status, 0);
    std::cout << "ended " << std::chrono::duration<double, std::milli>(Clock::now() - sent).count()
              << " ms after SIGTERM\n";
}

INSTANTIATE_TEST_SUITE_P(Sway, AtEachScale, ::testing::ValuesIn(outputScales), scaleName);

// At an output scale of 2 the window's 1280x960 device pixels show every game pixel as an even
// 2x2 square of its own colour, the column's letters included: nothing blurred, nothing uneven.
TEST_F(AtScaleTwo, EveryGamePixelIsAnEven2x2Square) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // Off the window: the output draws the pointer into its pixels.
    pointerTo(input, 0, 0);
    ASSERT_TRUE(waitForScreen(showsText)) << "the column was never drawn";
    const int left = window.x * 2;
    const int top = window.y * 2;
    int uneven = 0;
    std::string first;
    for (int y = 0; y < clientHeight; ++y) {
        for (int x = 0; x < clientWidth; ++x) {
            const Rgb pixel = last.at(x, y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (lastShot.at(left + 2 * x + dx, top + 2 * y + dy) != pixel && uneven++ == 0)
                        first = "game pixel (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(uneven, 0) << "device pixels unlike their game pixel; the first in " << first;
    // The column's text is there to be sharp: white letters over the dark backdrop.
    EXPECT_GT(whitePixels(last, 0, clientHeight), 100);
}

// At an output scale of 1.5 the window's 960x720 device pixels are too few for 2x and 1x keeps
// too little, so the output shows sharp bilinear: the picture enlarged twice, then resampled
// smoothly. Read with the game's own pictures, play matches that resample of the same screen at
// scale 1 (the 640x480 frame itself), which an uneven nearest-neighbour stretch does not.
TEST_F(AtScaleOne, AtOneAndAHalfTheOutputShowsTheSharpBilinearResampleOfTheFrame) {
    const Frame own = playWithOwnPictures();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(own.width, clientWidth);
    ASSERT_EQ(own.height, clientHeight);
    const std::optional<int> status = endWith(SIGTERM);
    ASSERT_TRUE(status.has_value()) << "still running a second after SIGTERM";
    ASSERT_EQ(*status, 0);

    // The same layout in the desktop's units, so the virtual pointer keeps its place.
    const OutputScale& oneAndAHalf = outputScales[1];
    ASSERT_EQ(setOutput(sway, SwayOptions{oneAndAHalf.scale, oneAndAHalf.width, oneAndAHalf.height}), "");
    scale = oneAndAHalf.scale;
    const Frame scaled = playWithOwnPictures();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(scaled.width, 960);
    ASSERT_EQ(scaled.height, 720);
    last = scaled;  // what a failure saves
    const PicturePlace place{0, 0, 960, 720, 2, true};
    // OpenGL's filtering rounds its weights: a level or two off.
    constexpr int tolerance = 3;
    EXPECT_TRUE(showsSharpBilinear(scaled, own, place, tolerance));
}

// The other requests to end cut the rest short too, each in a game of its own.
TEST_F(AtScaleOne, EndsAtOnceWithZeroOnSigintAndSighup) {
    for (int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_TRUE(waitForScreen(showsMenu)) << "the menu never showed";
        std::this_thread::sleep_for(500ms);
        const std::optional<int> status = endWith(signal);
        ASSERT_TRUE(status.has_value()) << "still running a second after the signal";
        EXPECT_EQ(*status, 0);
    }
}

// Wayland tells a window neither where it is nor where the pointer is outside it: a click
// lands where it was made, whatever SDL takes for the window's place.
TEST_F(OnAnOutputBesideTheOrigin, AClickLandsWhereItIsMade) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    for (const auto& [x, y] : {std::pair{200, 240}, std::pair{60, 400}}) {
        EXPECT_TRUE(clickUntil(x, y, [x = x, y = y](const Frame& f) { return riceBallAt(f, x, y); }))
            << "the click at " << x << "," << y << " placed no rice ball there";
    }
}

// A renamed copy of the program, which SDL would name the window after, keeps the entry's
// app id.
TEST_F(AtScaleOne, TheAppIdIsTheEntrysWhateverTheProgramFileIsCalled) {
    std::vector<std::string> command;
    ASSERT_EQ(programCommand(command), "");
    const std::string renamed = dir.path + "/renamed/game-1.0";
    std::filesystem::create_directories(dir.path + "/renamed");
    std::filesystem::copy_file(command.back(), renamed);
    ASSERT_NO_FATAL_FAILURE(launch(renamed));
    ASSERT_TRUE(waitForScreen(showsMenu)) << "the menu never showed";
    EXPECT_EQ(window.appId, desktopEntry);
}

// While another workspace has the focus the chase stands still and the game sleeps; back in
// it, the chase goes on from where it stood.
TEST_F(AtScaleOne, StandsStillWhileAnotherWindowIsActive) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // The far side of the field: 315 px at 60 px a second.
    ASSERT_TRUE(clickUntil(fieldMin, characterStartY,
                               [](const Frame& f) { return riceBallAt(f, fieldMin, characterStartY); }));
    int before = -1;
    ASSERT_TRUE(waitForScreen([&](const Frame& f) { return (before = characterXOnStartRow(f)) >= 0; }));
    std::string reply;
    ASSERT_EQ(swayMessage(sway, {"workspace", "away"}, reply), "");
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(findSwayWindow(sway, game.pid).focused);
    const long switchesBefore = contextSwitches(game.pid);
    std::this_thread::sleep_for(2s);
    const long switches = contextSwitches(game.pid) - switchesBefore;
    ASSERT_EQ(swayMessage(sway, {"workspace", "1"}, reply), "");
    int after = -1;
    ASSERT_TRUE(waitForScreen([&](const Frame& f) { return (after = characterXOnStartRow(f)) >= 0; }));
    std::cout << "character at x " << before << " before, " << after << " after 2.3 s away; "
              << switches << " context switches meanwhile\n";
    // Walking on, it would have gone 140 px; a few frames pass around the switches.
    EXPECT_LT(before - after, 40) << "the chase went on while the game was inactive";
    EXPECT_LE(switches, 4) << "the inactive game kept waking";
    ASSERT_TRUE(waitForScreen([&](const Frame& f) {
        const int x = characterXOnStartRow(f);
        return x >= 0 && x < after - 20;
    })) << "the chase did not go on once the game was active again";
}

}  // namespace
}  // namespace e2e
