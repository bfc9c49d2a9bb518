// Windows asking the game to end: the session ending reaches the game's hidden window.
#include "platform/target.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Windows sends WM_QUERYENDSESSION to every top-level window; here only to the game's own.
HWND watcherWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (lstrcmpW(name, L"MilfedaSessionWatch") != 0) return TRUE;
            *reinterpret_cast<HWND*>(out) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(EndRequests, TheSessionEndingIsAgreedToAndEndsTheGameUnlessCalledOff) {
    platform::watchEndRequests();
    const HWND watcher = watcherWindow();
    ASSERT_NE(watcher, nullptr) << "no top-level window to be asked";
    EXPECT_FALSE(platform::endRequested());
    EXPECT_NE(SendMessageW(watcher, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0)
        << "the game must not hold up signing off";
    EXPECT_TRUE(platform::endRequested());
    SendMessageW(watcher, WM_ENDSESSION, FALSE, 0);  // another program refused
    EXPECT_FALSE(platform::endRequested());
    platform::stopWatchingEndRequests();
    EXPECT_EQ(watcherWindow(), nullptr);
    // A second start works as the first.
    platform::watchEndRequests();
    ASSERT_NE(watcherWindow(), nullptr);
    platform::stopWatchingEndRequests();
}

}  // namespace
