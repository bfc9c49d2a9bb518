// The real game in a private Xvfb: real XTest input, real pixels read back, real exit codes.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "endToEnd.h"

namespace e2e {
namespace {

TEST_F(GameEndToEnd, MenuShowsTitleSizeAndPicturesComposed) {
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(windowTitle(s.x), gameTitle);
    int width = 0;
    int height = 0;
    windowSize(s.x, width, height);
    EXPECT_EQ(width, clientWidth);
    EXPECT_EQ(height, clientHeight);
    EXPECT_TRUE(acceptsDeleteWindow(s.x)) << "a window manager's close box would not reach the game";

    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    // Menu copied opaque over the field, the backdrop around it, and no text anywhere.
    EXPECT_TRUE(frameMatches(s.last, 0, 0, clientWidth, clientHeight, screenOver(menuColour)));

    // Esc on the menu goes straight to the quit question, and Esc there ends the game.
    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit));
    letFramesPass();
    pressEscapeToExit();
}

TEST_F(GameEndToEnd, PlayOpensOnTheFieldWithTheCharacterAloneAtItsStart) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    // Before any click: the field over the backdrop, the character alone at its start,
    // blended by its alpha: every pixel left of the text column as expected.
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }));
    auto playScene = [](int x, int y) {
        int cx = x - characterStartX;
        int cy = y - characterStartY;
        Rgb under = fieldOrBackdrop(x, y);
        if (!inSquare(cx, cy, 0, 0, characterSize)) return under;
        int d = std::min(std::min(cx, cy), std::min(characterSize - 1 - cx, characterSize - 1 - cy));
        if (d < characterRim) return under;
        if (d < characterRing) return blend(characterColour, characterHalfAlpha, under);
        return characterColour;
    };
    EXPECT_TRUE(frameMatches(s.last, 0, 0, columnLeft, clientHeight, playScene, 3));
    closeAndExpectZero();
}

// How fast the character walks is a rule of frames, checked frame by frame in
// tests/chaseTest.cpp; timing the walk here would measure the machine's load.
TEST_F(GameEndToEnd, ClickPlacesTheRiceBallAndTheCharacterWalksThereAndEatsIt) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }));

    constexpr int targetX = 200;
    constexpr int targetY = characterStartY;
    ASSERT_TRUE(holdClickUntil(s, targetX, targetY, [](const Frame& f) { return riceBallAt(f, targetX, targetY); }))
        << "the click placed no rice ball at (" << targetX << "," << targetY << ")";
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, targetX, targetY); }))
        << "the character never reached the rice ball";
    EXPECT_FALSE(riceBallAt(s.last, targetX, targetY)) << "the eaten rice ball is still drawn";
    closeAndExpectZero();
}

// The processor time a process has used so far, from /proc.
std::chrono::duration<double> processorTime(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis; user and system time are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::stol(field);
    return std::chrono::duration<double>(static_cast<double>(ticks) / sysconf(_SC_CLK_TCK));
}

// The most memory the process has held, from /proc, in MB.
long peakMemoryMb(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

// The frame rate read off the walk, a pixel a frame at the first level, and the game's share
// of a core over the same seconds: figures printed for the record. The bounds are wide on
// purpose, far from the load of a busy machine: they only catch a game that does not pace
// itself (hundreds of frames a second on a whole core) or one that crawls.
TEST_F(GameEndToEnd, WalksAtAboutTheDisplaysRateWithoutSpinningACore) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForFrame(s, [](const Frame& f) { return characterAt(f, characterStartX, characterStartY); }));
    // The far side of the field: 315 px, over five seconds at 60 frames a second.
    ASSERT_TRUE(holdClickUntil(s, fieldMin, characterStartY,
                               [](const Frame& f) { return riceBallAt(f, fieldMin, characterStartY); }));
    auto characterX = [](const Frame& f) {
        for (int x = fieldMin; x <= characterStartX; ++x)
            if (characterAt(f, x, characterStartY)) return x;
        return -1;
    };
    using Clock = std::chrono::steady_clock;
    int firstX = -1;
    ASSERT_TRUE(waitForFrame(s, [&](const Frame& f) { return (firstX = characterX(f)) >= 0; }));
    const Clock::time_point firstTime = Clock::now();
    const auto firstCpu = processorTime(s.game.pid);
    std::this_thread::sleep_for(2s);
    int lastX = -1;
    ASSERT_TRUE(waitForFrame(s, [&](const Frame& f) { return (lastX = characterX(f)) >= 0; }));
    const std::chrono::duration<double> seconds = Clock::now() - firstTime;
    const double cpuShare = (processorTime(s.game.pid) - firstCpu) / seconds;
    const double framesPerSecond = (firstX - lastX) / seconds.count();
    std::cout << "frame rate " << framesPerSecond << " frames/s, " << 100 * cpuShare
              << " % of a core, peak memory " << peakMemoryMb(s.game.pid) << " MB\n";
    EXPECT_GT(lastX, fieldMin) << "the walk was over within two seconds: frames far too fast";
    EXPECT_GT(framesPerSecond, 30);
    EXPECT_LT(framesPerSecond, 90);
    EXPECT_LT(cpuShare, 0.5) << "a core is kept busy: the game does not sleep between frames";
    closeAndExpectZero();
}

TEST_F(GameEndToEnd, PressesOutsideTheFieldPutTheRiceBallOnTheBound) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    // Inside the window but outside the field: the text column's corner, and the backdrop's rim.
    struct Clamp {
        int x, y, wantX, wantY;
    };
    for (Clamp c : {Clamp{600, 470, fieldMax, fieldMax}, Clamp{2, 2, fieldMin, fieldMin}}) {
        EXPECT_TRUE(holdClickUntil(s, c.x, c.y, [c](const Frame& f) { return riceBallAt(f, c.wantX, c.wantY); }))
            << "a click at (" << c.x << "," << c.y << ") did not put the rice ball at (" << c.wantX << ","
            << c.wantY << ")";
    }
    closeAndExpectZero();
}

TEST_F(GameEndToEnd, EscWhilePlayingAsksWithTheQuitPictureOpaqueAndNoText) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit)) << "Esc did not open the quit screen";
    EXPECT_TRUE(frameMatches(s.last, 0, 0, clientWidth, clientHeight, screenOver(quitColour)));
    closeAndExpectZero();
}

// The Esc that opened the question, still held, must not also answer it.
TEST_F(GameEndToEnd, AnEscHeldFromPlayIntoTheQuestionDoesNotEndTheGame) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());

    setKey(s.x, XK_Escape, true);
    ASSERT_TRUE(waitForFrame(s, showsQuit)) << "Esc did not open the quit screen";
    letFramesPass();
    setKey(s.x, XK_Escape, false);
    letFramesPass();
    ASSERT_TRUE(gameRunning(s.game)) << "an Esc held from play into the quit screen ended the game";
    ASSERT_TRUE(waitForFrame(s, showsQuit)) << "the question went away with the held Esc";
    closeAndExpectZero();
}

TEST_F(GameEndToEnd, AnotherKeyOnTheQuestionResumesPlayAndEscEscEnds) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit)) << "Esc did not open the quit screen";
    letFramesPass();

    ASSERT_TRUE(holdKeyUntil(s, XK_space, showsField)) << "a key on the quit screen did not resume play";
    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit)) << "Esc after resuming did not ask again";
    letFramesPass();
    pressEscapeToExit();
}

TEST_F(GameEndToEnd, ClickOnMenuStartsPlayAndPlacesRiceBall) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu));
    EXPECT_TRUE(holdClickUntil(s, 150, 100, [](const Frame& f) { return showsField(f) && riceBallAt(f, 150, 100); }));
    sendDeleteWindow(s.x);
    expectExit(0);
}

TEST_F(GameEndToEnd, CapsLockAndPressesOutsideTheWindowLeaveTheMenuAlone) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu));

    // The window as it is now, whatever it shows: the check is on what was read.
    auto anyFrame = [](const Frame&) { return true; };
    setKey(s.x, XK_Caps_Lock, true);
    letFramesPass();
    ASSERT_TRUE(waitForFrame(s, anyFrame));
    EXPECT_TRUE(showsMenu(s.last)) << "Caps Lock alone left the menu";
    setKey(s.x, XK_Caps_Lock, false);

    // Just beyond the bottom-right corner: the window's own pixel range ends at 639, 479.
    movePointer(s.x, clientWidth + 1, clientHeight + 1);
    setButton(s.x, Button1, true);
    letFramesPass();
    ASSERT_TRUE(waitForFrame(s, anyFrame));
    EXPECT_TRUE(showsMenu(s.last)) << "a press outside the window left the menu";
    setButton(s.x, Button1, false);
    letFramesPass();

    // The last pixel inside does count.
    EXPECT_TRUE(holdClickUntil(s, clientWidth - 1, clientHeight - 1, showsField));
    sendDeleteWindow(s.x);
    expectExit(0);
}

TEST_F(GameEndToEnd, TextColumnShowsOnlyWhilePlaying) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu));
    auto backdrop = [](int, int) { return backdropColour; };
    EXPECT_TRUE(frameMatches(s.last, columnLeft, 0, clientWidth, clientHeight, backdrop)) << "text on the menu";

    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_TRUE(waitForFrame(s, showsText)) << "no text in the column while playing";
    expectTextRows(s.last, backdropColour);

    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit));
    EXPECT_TRUE(frameMatches(s.last, columnLeft, 0, clientWidth, clientHeight, backdrop)) << "text on the quit screen";
    letFramesPass();
    pressEscapeToExit();
}

TEST_F(GameEndToEnd, MissingImageFolderStillRunsOnBlack) {
    ASSERT_NO_FATAL_FAILURE(launch(false));
    // The player is told once, and the game goes on as before once the box is closed.
    ASSERT_EQ(closePicturesMissingBox(s), "");
    const std::string said = readLog(s.dir.path + "/game.log");
    EXPECT_NE(said.find(s.dir.path + "/Image"), std::string::npos) << "the box did not name the folder looked in";
    auto allBlack = [](int, int) { return black; };
    // A window not yet drawn shows the test server's white root, so black is the game's own;
    // the text that comes with a key and goes with Esc shows that it draws on.
    EXPECT_TRUE(waitForFrame(s, [&](const Frame& f) {
        return frameMatches(f, 0, 0, clientWidth, clientHeight, allBlack);
    })) << "the menu without pictures is not black";

    movePointer(s.x, 600, 300);
    ASSERT_TRUE(holdKeyUntil(s, XK_space, showsText)) << "no text column after a key on the menu";
    EXPECT_TRUE(frameMatches(s.last, 0, 0, columnLeft, clientHeight, allBlack));
    expectTextRows(s.last, black);

    ASSERT_TRUE(holdKeyUntil(s, XK_Escape, [](const Frame& f) { return !showsText(f); }))
        << "the text stayed after Esc";
    EXPECT_TRUE(frameMatches(s.last, 0, 0, clientWidth, clientHeight, allBlack));
    letFramesPass();
    pressEscapeToExit();
}

// With its pictures there, the game asks nothing of the player before its menu.
TEST_F(GameEndToEnd, NoBoxWhenThePicturesAreThere) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(findWindow(s.x, picturesMissingTitle), 0u) << "a box showed though the pictures loaded";
    EXPECT_EQ(readLog(s.dir.path + "/game.log").find("Image"), std::string::npos);
    closeAndExpectZero();
}

// A window asks the compositor to step aside never: some switch compositing off for the whole
// desktop while such a window is open, and everything else flickers.
TEST_F(GameEndToEnd, TheWindowLeavesTheCompositorOn) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    EXPECT_EQ(cardinalProperty(s.x, "_NET_WM_BYPASS_COMPOSITOR", 0), 0) << "_NET_WM_BYPASS_COMPOSITOR asks it off";
    closeAndExpectZero();
}

enum class Screen { Menu, Playing, QuitConfirm };

class CloseWindow : public GameEndToEnd, public ::testing::WithParamInterface<Screen> {};

TEST_P(CloseWindow, ExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForFrame(s, showsMenu));
    if (GetParam() == Screen::Playing) {
        ASSERT_NO_FATAL_FAILURE(startPlaying());
    }
    if (GetParam() == Screen::QuitConfirm) {
        ASSERT_TRUE(holdKeyUntil(s, XK_Escape, showsQuit));
    }
    sendDeleteWindow(s.x);
    expectExit(0);
}

std::string screenName(const ::testing::TestParamInfo<Screen>& info) {
    switch (info.param) {
    case Screen::Menu:
        return "Menu";
    case Screen::Playing:
        return "Playing";
    case Screen::QuitConfirm:
        return "QuitConfirm";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(OnEachScreen, CloseWindow,
                         ::testing::Values(Screen::Menu, Screen::Playing, Screen::QuitConfirm), screenName);

class Signal : public GameEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(Signal, WhilePlayingExitsWithZero) {
    // As a player's terminal leaves it: a runner started under nohup would pass it on ignored.
    signal(GetParam(), SIG_DFL);
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_EQ(kill(s.game.pid, GetParam()), 0);
    expectExit(0);
}

// SIGHUP: the terminal that started the game was closed.
INSTANTIATE_TEST_SUITE_P(InterruptTerminateAndHangUp, Signal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "SIGINT"
                                                : info.param == SIGTERM ? "SIGTERM"
                                                                        : "SIGHUP");
                         });

// The user signing off or the machine shutting down, where the target's test run names a
// command that asks for it (MILFEDA_END_SESSION_COMMAND; for Windows, askToEndSession.exe
// under Wine, as tests/windows/runTests.sh sets it). On Linux the request is a signal, above.
TEST_F(GameEndToEnd, TheSessionEndingWhilePlayingExitsWithZero) {
    const char* endSession = std::getenv("MILFEDA_END_SESSION_COMMAND");
    if (endSession == nullptr) GTEST_SKIP() << "MILFEDA_END_SESSION_COMMAND is not set for this target";
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const std::string command = "DISPLAY=" + s.server.display + " " + endSession;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expectExit(0);
}

// No X server at all: the game must fail at once with -1, not run on an invisible driver.
class NoDisplay : public ::testing::TestWithParam<std::optional<std::string>> {};

TEST_P(NoDisplay, ExitsWith255Quickly) {
    TempDir dir;
    ASSERT_EQ(makeTempDir(dir), "");
    ASSERT_EQ(writeTestPictures(dir.path), "");
    GameProcess game;
    ASSERT_EQ(startGame(game, dir.path, GetParam(), dir.path + "/game.log"), "");
    std::optional<int> status = waitForExit(game, 5s);
    ASSERT_TRUE(status.has_value()) << "still running after 5 s without a display";
    EXPECT_EQ(*status, 255) << readLog(dir.path + "/game.log");
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         ::testing::Values(std::nullopt, std::optional<std::string>(""),
                                           std::optional<std::string>(":99999")),
                         [](const ::testing::TestParamInfo<std::optional<std::string>>& info) {
                             if (!info.param) return std::string("Unset");
                             return std::string(info.param->empty() ? "Empty" : "NoServer");
                         });

}  // namespace
}  // namespace e2e
