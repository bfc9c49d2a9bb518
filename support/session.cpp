// Session start-up, polling for pixels and held input for the end-to-end tests.
#include "support/session.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/pngWrite.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
// How often every wait in this file looks again.
constexpr auto pollInterval = 10ms;
// Several frames at 60 Hz, with room for a loaded machine.
constexpr auto fewFrames = 120ms;

}  // namespace

// The error_code overload keeps a failed removal from throwing out of a destructor; a TempDir that
// was never made has an empty path and removes nothing.
TempDir::~TempDir() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// mkdtemp replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy of
// the pattern; an empty TMPDIR counts as unset.
std::string makeTempDir(TempDir& dir) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/milfeda-e2e-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return "cannot make a temp folder from " + pattern;
    dir.path = name.data();
    return "";
}

// Each step runs only while error is still empty, so the first fault is the one returned. A joined
// server keeps the caller's display, refreshHz above zero picks X.Org's dummy server and otherwise
// Xvfb starts.
std::string startSession(Session& session, const SessionOptions& options) {
    session.options = options;
    std::string error = makeTempDir(session.dir);
    // A server we only join keeps pid -1: it is not ours to end.
    if (error.empty() && !options.display.empty())
        session.server.display = options.display;
    else if (error.empty() && options.refreshHz > 0)
        error = startDummyXServer(session.server, session.dir.path, options.refreshHz, options.screen);
    else if (error.empty())
        error = startXServer(session.server, session.dir.path + "/xvfb.log", options.screen);
    // The window manager gets a home inside the temp folder, so it is removed with the session.
    if (error.empty() && options.windowManager) {
        const std::string home = session.dir.path + "/wm";
        std::error_code failed;
        std::filesystem::create_directories(home, failed);
        if (failed) return "cannot make " + home;
        error = startWindowManager(session.windowManager, session.server.display, home,
                                   session.dir.path + "/wm.log");
    }
    // The connection comes after the window manager has started, and both need the server's
    // display.
    if (error.empty()) error = connectX(session.x, session.server.display);
    if (error.empty() && options.refreshHz > 0) {
        const double rate = refreshRate(session.x);
        // The rate must match within 0.01 Hz: asking for 60 and reading 59.95 fails the session.
        if (std::abs(rate - options.refreshHz) > 0.01)
            return "the display runs at " + std::to_string(rate) + " Hz, not " + std::to_string(options.refreshHz);
    }
    if (error.empty() && options.windowManager) {
        // Starting openbox does not mean it has taken the screen; polling stops at patience with
        // its log as the fault.
        auto deadline = Clock::now() + patience;
        while (!windowManagerRunning(session.x)) {
            if (Clock::now() >= deadline)
                return "the window manager did not take the screen: " +
                       readLog(session.dir.path + "/wm.log");
            std::this_thread::sleep_for(pollInterval);
        }
    }
    return error;
}

// The render driver goes after the caller's variables, so both reach the game.
std::string launchGame(Session& session) {
    std::vector<std::string> environment = session.options.environment;
    if (!session.options.renderDriver.empty())
        environment.push_back("SDL_RENDER_DRIVER=" + session.options.renderDriver);
    std::string error = startGame(session.game, session.dir.path, session.server.display,
                                  session.dir.path + "/game.log", environment);
    if (!error.empty()) return error;
    auto deadline = Clock::now() + patience;
    // The window counts once it is found by title; a game that has already exited ends the wait at
    // once rather than at the deadline.
    while (Clock::now() < deadline) {
        session.x.window = findWindow(session.x, gameTitle);
        if (session.x.window != 0) return "";
        if (!gameRunning(session.game)) return "the game exited before its window appeared";
        std::this_thread::sleep_for(pollInterval);
    }
    return "no viewable window titled " + std::string(gameTitle) + " appeared";
}

// session.x.window is pointed at the box so that windowSize, grab and the key events act on it,
// and it is set back to the game's window on every path that finds the box.
std::string closePicturesMissingBox(Session& session, std::chrono::milliseconds timeout) {
    const Window gameWindow = session.x.window;
    const auto deadline = Clock::now() + timeout;
    Window box = 0;
    while ((box = findWindow(session.x, picturesMissingTitle)) == 0) {
        if (!gameRunning(session.game)) return "the game exited before its box showed";
        if (Clock::now() >= deadline) return "no box titled " + std::string(picturesMissingTitle) + " showed";
        std::this_thread::sleep_for(pollInterval);
    }
    session.x.window = box;
    std::string fault;
    // Drawn once it is mapped: text in a colour of its own over the box's background.
    for (;;) {
        int width = 0;
        int height = 0;
        windowSize(session.x, width, height);
        Frame frame;
        if (width > 0 && height > 0 && grab(session.x, frame, 0, 0, width, height)) {
            // The bottom-right corner is taken as the background; the box counts as drawn once
            // more than 200 pixels differ from it.
            const Rgb background = frame.at(width - 1, height - 1);
            int ink = 0;
            for (const Rgb& pixel : frame.pixels) ink += pixel != background;
            if (ink > 200) break;
        }
        if (Clock::now() >= deadline) {
            fault = "the box shows no text";
            break;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    if (fault.empty()) {
        int width = 0;
        int height = 0;
        windowSize(session.x, width, height);
        // The pointer is moved to the box's centre before Return is pressed.
        movePointer(session.x, width / 2, height / 2);
        // As a window manager gives a new dialog the keyboard.
        focusOn(session.x, box);
        // A press and a release in turn, as one keystroke; the box must then disappear before the
        // deadline.
        setKey(session.x, XK_Return, true);
        setKey(session.x, XK_Return, false);
        while (findWindow(session.x, picturesMissingTitle) != 0) {
            if (Clock::now() >= deadline) {
                fault = "Return did not close the box";
                break;
            }
            std::this_thread::sleep_for(pollInterval);
        }
    }
    // Restored even after a fault, so later reads go to the game's window.
    session.x.window = gameWindow;
    // The keyboard back to the game, as a window manager gives it back when a dialog closes.
    if (fault.empty()) focusOn(session.x, gameWindow);
    return fault;
}

// The grab is always the fixed 640 by 480 client area. check runs before the deadline test, so
// even a zero timeout looks once; an exited game ends the wait.
bool waitForFrame(Session& session, const std::function<bool(const Frame&)>& check,
                  std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!grab(session.x, session.last, 0, 0, clientWidth, clientHeight)) return false;
        if (check(session.last)) return true;
        if (Clock::now() >= deadline || !gameRunning(session.game)) return false;
        std::this_thread::sleep_for(pollInterval);
    }
}

// The size is read again on every pass, so a window resized between grabs is read whole; a size of
// zero fails at once.
bool waitForWholeWindow(Session& session, const std::function<bool(const Frame&)>& check,
                        std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int width = 0;
        int height = 0;
        windowSize(session.x, width, height);
        if (width < 1 || height < 1 || !grab(session.x, session.last, 0, 0, width, height))
            return false;
        if (check(session.last)) return true;
        if (Clock::now() >= deadline || !gameRunning(session.game)) return false;
        std::this_thread::sleep_for(pollInterval);
    }
}

// The key is released whatever the wait returns, so a failed check leaves no key held.
bool holdKeyUntil(Session& session, unsigned long keysym, const std::function<bool(const Frame&)>& check) {
    setKey(session.x, keysym, true);
    bool seen = waitForFrame(session, check);
    setKey(session.x, keysym, false);
    return seen;
}

bool holdClickUntil(Session& session, int x, int y, const std::function<bool(const Frame&)>& check) {
    movePointer(session.x, x, y);
    setButton(session.x, Button1, true);
    bool seen = waitForFrame(session, check);
    setButton(session.x, Button1, false);
    return seen;
}

void letFramesPass() { std::this_thread::sleep_for(fewFrames); }

// Only columns from columnLeft up to clientWidth are counted. All three channels must reach 200:
// (210, 205, 220) counts, (255, 255, 190) does not.
int whitePixels(const Frame& frame, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = columnLeft; x < clientWidth; ++x) {
            const Rgb p = frame.at(x, y);
            count += p.red >= 200 && p.green >= 200 && p.blue >= 200 ? 1 : 0;
        }
    }
    return count;
}

// Alpha is always 255. An empty frame returns false before writePng is called.
bool saveFrame(const Frame& frame, const std::string& path) {
    std::vector<unsigned char> rgba;
    rgba.reserve(frame.pixels.size() * 4);
    for (const Rgb& p : frame.pixels) {
        for (int v : {p.red, p.green, p.blue, 255}) rgba.push_back(static_cast<unsigned char>(v));
    }
    return !frame.pixels.empty() && support::writePng(path, frame.width, frame.height, rgba.data());
}

}  // namespace e2e
