// Requests to end on Windows: the user signing off or the machine shutting down.
#include "platform/target.h"

#include <SDL.h>
#include <windows.h>

namespace platform {

namespace {

constexpr const wchar_t* watcherClass = L"MilfedaSessionWatch";

HWND watcher = nullptr;
bool requested = false;

// Windows asks every top-level window, hidden ones included, with WM_QUERYENDSESSION, and
// sends it rather than posting it, so it reaches a window procedure and never a message hook;
// SDL's own window procedure lets it pass. Agreeing ends the game at its next frame, which
// is how it leaves when the window is closed. Once WM_ENDSESSION confirms, Windows may end
// the process as soon as the message returns, so the game leaves there and then, with 0.
LRESULT CALLBACK watchSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION: {
        requested = true;
        // A game waiting for events would not see the request until its wait ran out: a
        // message sent to a window does not end a wait for SDL's events, one of them does.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
        return TRUE;
    }
    case WM_ENDSESSION:
        if (wParam) ExitProcess(0);
        requested = false;  // another program refused: play on
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

void watchEndRequests() {
    requested = false;
    if (watcher != nullptr) return;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = watchSession;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = watcherClass;
    RegisterClassW(&windowClass);  // fails harmlessly when a second init registers it again
    // Never shown, no title; a message-only window would not be asked.
    watcher = CreateWindowExW(WS_EX_TOOLWINDOW, watcherClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
}

void stopWatchingEndRequests() {
    if (watcher != nullptr) DestroyWindow(watcher);
    watcher = nullptr;
    UnregisterClassW(watcherClass, GetModuleHandleW(nullptr));
}

bool endRequested() { return requested; }

}  // namespace platform
