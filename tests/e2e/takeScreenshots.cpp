// Screenshots for the README: the real pictures played in a private Xvfb, saved as PNGs.
// Usage: e2e_screenshots <folder holding Image/> <output folder>
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "support/session.h"

namespace {

using namespace e2e;

constexpr int characterStartX = 320;
constexpr int characterStartY = 240;

// The real pictures' colours are unknown here, so a screen counts as drawn once it stops
// changing between reads; a window not drawn yet is black, which no real screen is.
bool waitForSettledFrame(Session& s, Frame& frame) {
    Frame before;
    return waitForFrame(s, [&](const Frame& f) {
        bool drawn = std::any_of(f.pixels.begin(), f.pixels.end(), [](const Rgb& p) { return p != Rgb{}; });
        bool same = drawn && !before.pixels.empty() && f.pixels == before.pixels;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: e2e_screenshots <folder holding Image/> <output folder>");
    std::filesystem::path pictures = std::filesystem::path(argv[1]) / "Image";
    std::filesystem::path out = argv[2];
    if (!std::filesystem::is_directory(pictures)) return fail("no picture folder at " + pictures.string());

    Session s;
    std::string error = startSession(s);
    if (!error.empty()) return fail(error);
    // A copy, so the game runs in a folder of its own exactly as in the tests.
    std::error_code copyError;
    std::filesystem::copy(pictures, std::filesystem::path(s.dir.path) / "Image",
                          std::filesystem::copy_options::recursive, copyError);
    if (copyError) return fail("cannot copy the pictures: " + copyError.message());
    error = launchGame(s);
    if (!error.empty()) return fail(error + "\n" + readLog(s.dir.path + "/game.log"));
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
