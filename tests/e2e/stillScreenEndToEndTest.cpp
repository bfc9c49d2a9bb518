// The real game left on its menu for minutes, as a player leaves it: its window is drawn into
// not once (X's DAMAGE extension reports every drawing into it), its pixels stay right, and
// the game still answers at the end. Slow by its nature, so it has an executable of its own
// that CTest starts first, beside the other tests.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "endToEnd.h"
// After gtest: X's headers define None, which gtest uses as a name.
#include <X11/extensions/Xdamage.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Our own connection to the session's X server, reporting drawing into the game's window.
class DamageWatch {
public:
    ~DamageWatch() {
        if (display_ == nullptr) return;
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }

    // Returns "" or the fault.
    std::string start(const std::string& displayName, Window window) {
        display_ = XOpenDisplay(displayName.c_str());
        if (display_ == nullptr) return "cannot connect to " + displayName;
        int error = 0;
        if (!XDamageQueryExtension(display_, &eventBase_, &error)) return "the X server has no DAMAGE extension";
        // One report each time the window's damaged region goes from empty to not; clear()
        // empties it again.
        damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
        XSync(display_, False);
        return "";
    }

    // Counts the reports that have arrived, and empties the damaged region.
    int take() {
        XSync(display_, False);
        int reports = 0;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == eventBase_ + XDamageNotify) ++reports;
        }
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        return reports;
    }

private:
    Display* display_ = nullptr;
    Damage damage_ = 0;
    int eventBase_ = 0;
};

TEST_F(GameEndToEnd, TheMenuStandsForTwoMinutesWithoutADrawAndStaysRight) {
    ASSERT_NO_FATAL_FAILURE(launch());
    DamageWatch watch;
    ASSERT_EQ(watch.start(s.server.display, s.x.window), "");
    ASSERT_TRUE(waitForFrame(s, showsMenu)) << "the menu never showed";
    // The pointer off the window: a cursor drawn in software would count as drawing there.
    int left = 0;
    int top = 0;
    windowPlace(s.x, left, top);
    movePointer(s.x, -left / 2, -top / 2);
    letFramesPass();
    EXPECT_GT(watch.take(), 0) << "the first frames were never reported: the watch sees nothing";

    constexpr auto still = 120s;
    constexpr auto look = 10s;
    const auto end = Clock::now() + still;
    int reports = 0;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(look);
        reports += watch.take();
        ASSERT_TRUE(waitForFrame(s, [](const Frame&) { return true; })) << "the window could not be read";
        EXPECT_TRUE(frameMatches(s.last, 0, 0, clientWidth, clientHeight, screenOver(menuColour)));
    }
    EXPECT_EQ(reports, 0) << "the still menu was drawn into";

    // Still a game: a key starts play, which is drawn.
    movePointer(s.x, 600, 300);
    ASSERT_TRUE(holdKeyUntil(s, XK_space, showsField)) << "a key did not start play";
    EXPECT_GT(watch.take(), 0);
    closeAndExpectZero();
}

}  // namespace
}  // namespace e2e
