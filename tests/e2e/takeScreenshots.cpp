// Screenshots for the README: the real pictures played in a private Xvfb, saved as PNGs. With
// --scaled, those of the play screen at other scales instead, for docs/performance.md: the window
// on a desktop at 200 %, and a crop at 100 % of the column full screen on a handheld's 1280x800
// (1.67 times), each name ending in the suffix given, so another build's stand beside them.
// Usage: e2e_screenshots <folder holding Image/> <output folder>
//        e2e_screenshots --scaled <folder holding Image/> <output folder> [SUFFIX]
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "support/session.h"

namespace {

using namespace e2e;

constexpr int characterStartX = 320;
constexpr int characterStartY = 240;

// The real pictures' colours are unknown here, so a screen counts as drawn once it stops
// changing between reads, at the window's size now; a window not drawn yet shows one colour
// (the server's white or black), which no real screen does.
bool waitForSettledFrame(Session& s, Frame& frame) {
    Frame before;
    return waitForWholeWindow(s, [&](const Frame& f) {
        bool drawn = !f.pixels.empty() && std::any_of(f.pixels.begin(), f.pixels.end(),
                                                      [&f](const Rgb& p) { return p != f.pixels.front(); });
        bool same = drawn && f.width == before.width && f.height == before.height && f.pixels == before.pixels;
        before = f;
        if (same) frame = f;
        return same;
    });
}

bool save(const Frame& frame, const std::filesystem::path& out, const char* name) {
    std::string path = (out / name).string();
    if (!saveFrame(frame, path)) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << "wrote " << path << "\n";
    return true;
}

void holdKey(Session& s, unsigned long keysym) {
    setKey(s.x, keysym, true);
    letFramesPass();
    setKey(s.x, keysym, false);
    letFramesPass();
}

void click(Session& s, int x, int y) {
    movePointer(s.x, x, y);
    setButton(s.x, Button1, true);
    letFramesPass();
    setButton(s.x, Button1, false);
    // Back over the text column, out of the picture's way.
    movePointer(s.x, 600, 300);
}

int fail(const std::string& what) {
    std::cerr << what << "\n";
    return 1;
}

// Starts the session and the game on a copy of the pictures, so the game runs in a folder of its
// own exactly as in the tests; the desktop's X resources are set first, as a desktop's are before
// any program starts. Returns "" or what went wrong.
std::string startGame(Session& s, const std::filesystem::path& pictures, const SessionOptions& options,
                      const std::string& resources = "") {
    std::string error = startSession(s, options);
    if (!error.empty()) return error;
    std::error_code copyError;
    std::filesystem::copy(pictures, std::filesystem::path(s.dir.path) / "Image",
                          std::filesystem::copy_options::recursive, copyError);
    if (copyError) return "cannot copy the pictures: " + copyError.message();
    if (!resources.empty()) setXResources(s.x, resources);
    error = launchGame(s);
    if (!error.empty()) return error + "\n" + readLog(s.dir.path + "/game.log");
    return "";
}

// From the menu to play with no chase yet: the character standing and the whole column.
bool settleOnPlay(Session& s, Frame& frame) {
    movePointer(s.x, 0, 0);
    Frame menu;
    if (!waitForSettledFrame(s, menu)) return false;
    holdKey(s, XK_space);
    return waitForSettledFrame(s, frame) && frame.pixels != menu.pixels;
}

void closeGame(Session& s) {
    sendDeleteWindow(s.x);
    waitForExit(s.game, patience);
}

// The column's first lines and the field's edge, full screen at 1280x800: the picture is placed
// at x = 107, 1066x800, so game pixel x lies at 107 + x * 1066 / 640 (the game's fit rule).
constexpr int handheldCropLeft = 107 + 460 * 1066 / 640;
constexpr int handheldCropWidth = 180 * 1066 / 640;
constexpr int handheldCropHeight = 120 * 800 / 480;

int takeScaled(const std::filesystem::path& pictures, const std::filesystem::path& out, const std::string& suffix) {
    std::filesystem::create_directories(out);
    Frame frame;
    {
        // A desktop at 200 %: the window opens at the picture's size in the desktop's units.
        Session s;
        SessionOptions options;
        options.screen = "1600x1200";
        std::string error = startGame(s, pictures, options, "Xft.dpi:\t192\n");
        if (!error.empty()) return fail(error);
        if (!settleOnPlay(s, frame) || !save(frame, out, ("screenshot-scale-200" + suffix + ".png").c_str()))
            return fail("no screenshot at 200 %");
        closeGame(s);
    }
    {
        // Full screen on a handheld's screen, as a window manager makes it at the player's word.
        Session s;
        SessionOptions options;
        options.screen = "1280x800";
        options.windowManager = true;
        std::string error = startGame(s, pictures, options);
        if (!error.empty()) return fail(error);
        if (!settleOnPlay(s, frame)) return fail("no play screen on the handheld");
        requestFullScreen(s.x, true);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (int width = 0, height = 0; width != 1280 || height != 800; windowSize(s.x, width, height)) {
            if (std::chrono::steady_clock::now() >= deadline) return fail("the game did not go full screen");
            std::this_thread::sleep_for(10ms);
        }
        if (!waitForSettledFrame(s, frame) ||
            !grab(s.x, frame, handheldCropLeft, 0, handheldCropWidth, handheldCropHeight) ||
            !save(frame, out, ("screenshot-scale-1.67" + suffix + ".png").c_str()))
            return fail("no screenshot full screen at 1280x800");
        closeGame(s);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool scaled = argc >= 2 && std::string(argv[1]) == "--scaled";
    if (scaled ? argc != 4 && argc != 5 : argc != 3)
        return fail("usage: e2e_screenshots [--scaled] <folder holding Image/> <output folder> [SUFFIX]");
    std::filesystem::path pictures = std::filesystem::path(argv[scaled ? 2 : 1]) / "Image";
    std::filesystem::path out = argv[scaled ? 3 : 2];
    if (!std::filesystem::is_directory(pictures)) return fail("no picture folder at " + pictures.string());
    if (scaled) return takeScaled(pictures, out, argc == 5 ? argv[4] : "");

    Session s;
    std::string error = startGame(s, pictures, SessionOptions{});
    if (!error.empty()) return fail(error);
    std::filesystem::create_directories(out);

    Frame frame;
    // Pointer over the text column, out of the way of the field.
    movePointer(s.x, 600, 300);
    if (!waitForSettledFrame(s, frame) || !save(frame, out, "screenshot-menu.png"))
        return fail("no menu screenshot");

    holdKey(s, XK_space);
    // A first chase straight down, long enough to set a high score, then a second one
    // still under way, so the column shows the current chase beside a better best.
    click(s, characterStartX, characterStartY + 180);
    std::this_thread::sleep_for(3500ms);
    click(s, 110, 120);
    std::this_thread::sleep_for(1500ms);
    if (!grab(s.x, frame, 0, 0, clientWidth, clientHeight) || !save(frame, out, "screenshot-play.png"))
        return fail("no play screenshot");

    holdKey(s, XK_Escape);
    if (!waitForSettledFrame(s, frame) || !save(frame, out, "screenshot-quit.png"))
        return fail("no quit screenshot");

    setKey(s.x, XK_Escape, true);
    std::optional<int> status = waitForExit(s.game, patience);
    setKey(s.x, XK_Escape, false);
    if (status != 0) return fail("the game did not end with 0 after Esc on the quit screen");
    return 0;
}
