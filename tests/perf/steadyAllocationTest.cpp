// The real game under Xvfb allocates nothing per frame once warm, on every screen.
// The frame probe, preloaded into it, counts heap allocations between two frame numbers.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "support/probeSession.h"
#include "support/processes.h"
#include "support/program.h"
#include "support/session.h"
#include "support/testPictures.h"
#include "support/xClient.h"

namespace {

using namespace std::chrono_literals;

struct Game {
    e2e::TempDir dir;
    e2e::XServer server;
    e2e::XClient x;
    probe::Probed program;
};

std::int64_t frameNow(Game& game) { return game.program.block->frames.load(); }

void letFrames(Game& game, int frames) {
    probe::waitForFrames(game.program, frameNow(game) + frames, 5s);
}

void tapKey(Game& game, unsigned long keysym) {
    e2e::setKey(game.x, keysym, true);
    letFrames(game, 3);
    e2e::setKey(game.x, keysym, false);
    letFrames(game, 3);
}

void click(Game& game, int x, int y) {
    e2e::movePointer(game.x, x, y);
    e2e::setButton(game.x, Button1, true);
    letFrames(game, 2);
    e2e::setButton(game.x, Button1, false);
}

e2e::Rgb pixelAt(Game& game, int x, int y) {
    e2e::Frame frame;
    if (!e2e::grab(game.x, frame, x, y, 1, 1)) return {-1, -1, -1};
    return frame.at(x, y);
}

// Counts over `frames` frames while `during` runs about once a frame with the frame number
// reached; returns the window's figures.
probe::Window countWindow(Game& game, std::int64_t frames,
                          const std::function<void(std::int64_t)>& during) {
    if (!probe::armWindow(game.program, 5, frames)) return {};
    const std::int64_t first = frameNow(game);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(frames * 50 + 10000);
    while (!probe::windowFinished(game.program) && std::chrono::steady_clock::now() < deadline) {
        during(frameNow(game) - first);
        std::this_thread::sleep_for(10ms);
    }
    return probe::readWindow(game.program);
}

void expectNoAllocation(const probe::Window& window, std::int64_t frames, const char* screen) {
    SCOPED_TRACE(screen);
    ASSERT_EQ(window.frames, frames) << "the window was not counted";
    // The X client libraries' own bookkeeping for each request that waits for a reply (the
    // present ends with one) is theirs, made and freed inside their calls; the bare program
    // that only clears and presents shows the same. Everything else must be zero.
    std::string callers;
    for (const std::string& stack : window.strayStacks) callers += "\nallocated from:\n" + stack;
    EXPECT_EQ(window.allocations - window.xAllocations, 0) << callers;
    std::printf("%s: %lld frames, %lld allocations by the X client libraries (%.2f a frame), "
                "%lld elsewhere\n",
                screen, static_cast<long long>(window.frames),
                static_cast<long long>(window.xAllocations),
                static_cast<double>(window.xAllocations) / static_cast<double>(window.frames),
                static_cast<long long>(window.allocations - window.xAllocations));
}

TEST(SteadyAllocationTest, NoScreenAllocatesPerFrameOnceWarm) {
    Game game;
    std::string error = e2e::makeTempDir(game.dir);
    if (error.empty()) error = e2e::writeTestPictures(game.dir.path);
    if (error.empty()) error = e2e::startXServer(game.server, game.dir.path + "/xvfb.log");
    if (error.empty()) error = e2e::connectX(game.x, game.server.display);
    ASSERT_EQ(error, "");
    probe::Launch launch;
    ASSERT_EQ(e2e::programCommand(launch.argv), "");
    launch.workDir = game.dir.path;
    launch.display = game.server.display;
    launch.probeLibrary = MILFEDA_PROBE_LIBRARY;
    launch.blockPath = game.dir.path + "/probe-block";
    launch.logPath = game.dir.path + "/game.log";
    ASSERT_EQ(probe::start(game.program, launch), "");
    ASSERT_TRUE(probe::waitForFrames(game.program, 1, 30s)) << e2e::readLog(launch.logPath);
    for (int tries = 0; tries < 500 && game.x.window == 0; ++tries) {
        game.x.window = e2e::findWindow(game.x, e2e::gameTitle);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(game.x.window, 0u);
    // Start-up allocates plenty: proof that the probe's counter is in the game at all.
    ASSERT_GT(game.program.block->allocations.load(), 1000);

    // At rest a screen runs no frames at all. Caps Lock held is no input to the game, yet a
    // key held keeps the frames running, so the still screens' frames can be counted.
    constexpr std::int64_t shortWindow = 120;
    e2e::setKey(game.x, XK_Caps_Lock, true);
    letFrames(game, 30);
    ASSERT_EQ(pixelAt(game, 100, 50), e2e::menuColour);
    expectNoAllocation(countWindow(game, shortWindow, [](std::int64_t) {}), shortWindow, "menu");
    e2e::setKey(game.x, XK_Caps_Lock, false);

    // A chase under clicks and a drag: its timer's digits have all been drawn within a second,
    // so the column's glyphs are warm, and the window runs past the level's first rise at 10 s.
    tapKey(game, XK_space);
    click(game, 440, 440);
    letFrames(game, 70);
    ASSERT_EQ(pixelAt(game, 450, 450), e2e::riceBallColour);
    constexpr std::int64_t playWindow = 720;
    bool draggedOnce = false;
    const probe::Window play = countWindow(game, playWindow, [&](std::int64_t frame) {
        if (frame % 90 < 2) click(game, frame % 180 < 90 ? 20 : 440, frame % 180 < 90 ? 20 : 440);
        if (!draggedOnce && frame > 300) {
            draggedOnce = true;
            e2e::movePointer(game.x, 100, 100);
            e2e::setButton(game.x, Button1, true);
            for (int step = 0; step < 20; ++step) {
                e2e::movePointer(game.x, 100 + step * 10, 100 + step * 5);
                letFrames(game, 1);
            }
            e2e::setButton(game.x, Button1, false);
        }
    });
    expectNoAllocation(play, playWindow, "playing");

    tapKey(game, XK_Escape);
    e2e::setKey(game.x, XK_Caps_Lock, true);
    letFrames(game, 10);
    ASSERT_EQ(pixelAt(game, 100, 50), e2e::quitColour);
    expectNoAllocation(countWindow(game, shortWindow, [](std::int64_t) {}), shortWindow,
                       "quit question");
    e2e::setKey(game.x, XK_Caps_Lock, false);

    tapKey(game, XK_Escape);
    EXPECT_TRUE(probe::waitForExit(game.program, 10s));
    EXPECT_EQ(game.program.exitStatus, 0);
}

}  // namespace
