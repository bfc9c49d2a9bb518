// One session: a temp folder, a private X server, the running game and our X connection.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "game/hud.h"
#include "support/processes.h"
#include "support/xClient.h"

namespace e2e {

using namespace std::chrono_literals;

constexpr int clientWidth = 640;
constexpr int clientHeight = 480;
constexpr const char* gameTitle = "ミルフェダ";
// No wait in these tests should come near this unless the game is stuck.
constexpr std::chrono::milliseconds patience = 10s;
// The text column right of the field, laid out by the game's own table (hudLayout in
// game/hud.h), and how tall the glyphs of a line are.
constexpr int columnLeft = hudLayout::columnX;
constexpr int textHeight = 16;

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end.
struct TempDir {
    std::string path;
    TempDir() = default;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
};
std::string makeTempDir(TempDir& dir);

// What a session runs besides the game: by default a bare X server, no window manager.
struct SessionOptions {
    bool windowManager = false;
    std::string screen = defaultScreen;  // "WxH"
    // "" lets the game choose its renderer (software under Xvfb); otherwise SDL's render
    // driver by name, as "opengl" to draw through the accelerated path on Mesa's rasteriser.
    std::string renderDriver;
    // 0: Xvfb, which reports no refresh rate. Otherwise X.Org's dummy display at this rate,
    // which the session checks the server reports.
    int refreshHz = 0;
    // Variables the game starts with besides the display's ("NAME=value").
    std::vector<std::string> environment;
    // An X server already running (":N") to use instead of starting one, so that sessions in
    // turn share one server's start-up; refreshHz and screen must be what it was started with.
    std::string display;
};

// Members are torn down in reverse order: our connection closes before the game is
// killed, the game before its X server, and the folder last.
struct Session {
    SessionOptions options;  // as startSession was given them
    TempDir dir;
    XServer server;
    WindowManager windowManager;  // none unless asked for
    GameProcess game;
    XClient x;
    Frame last;  // the last frame read, kept to show what the screen held when a wait failed
};

// Makes the temp folder, starts the X server (and the window manager when asked, waiting
// until it has taken the screen) and connects to it. Returns "" or the fault.
std::string startSession(Session& session, const SessionOptions& options = {});
// Starts the game in the temp folder on the session's display and waits for its window.
std::string launchGame(Session& session);

// The box the game shows when not one picture could be loaded.
constexpr const char* picturesMissingTitle = "ミルフェダ：絵が見つかりません";

// Waits for that box, checks that it shows text (pixels of more than its background's colour),
// and closes it with Return once it has the keyboard, as a player would; the game's window is
// the one read again afterwards. Returns "" or the fault.
std::string closePicturesMissingBox(Session& session, std::chrono::milliseconds timeout = patience);

// Reads the client area, at the window's size now, until check holds. For a window whose
// size changes (full screen); otherwise as waitForFrame.
bool waitForWholeWindow(Session& session, const std::function<bool(const Frame&)>& check,
                        std::chrono::milliseconds timeout = patience);

// Reads the whole client area until check holds. False when patience runs out, the game
// exits or the window can no longer be read; session.last then holds the last frame seen.
bool waitForFrame(Session& session, const std::function<bool(const Frame&)>& check,
                  std::chrono::milliseconds timeout = patience);

// Holds a key, or the left button at a client position, until check holds, then releases.
bool holdKeyUntil(Session& session, unsigned long keysym, const std::function<bool(const Frame&)>& check);
bool holdClickUntil(Session& session, int x, int y, const std::function<bool(const Frame&)>& check);

// The game samples the keyboard once per frame, so a key released and pressed again
// within one frame would look held; this lets a few frames pass with the keys up.
void letFramesPass();

// How many pixels of the text column, rows top to bottom-1, are near white: the game's text
// is white, over the tests' dark backdrop.
int whitePixels(const Frame& frame, int top, int bottom);

// Saves a frame as a PNG. False on failure.
bool saveFrame(const Frame& frame, const std::string& path);

}  // namespace e2e
