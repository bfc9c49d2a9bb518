// Asks every top-level window whether the session may end, as Windows does first when the
// user signs off or shuts down (WM_QUERYENDSESSION), and nothing more: a program that heeds
// the question ends by itself. The end-to-end tests run it under Wine against the game.
#include <windows.h>

#include <cstdio>

int main() {
    int asked = 0;
    EnumWindows(
        [](HWND window, LPARAM count) -> BOOL {
            DWORD_PTR answer = 0;
            // A window that does not answer in time is skipped, as Windows would.
            if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                    SMTO_ABORTIFHUNG, 5000, &answer))
                ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&asked));
    std::printf("asked %d windows\n", asked);
    return asked > 0 ? 0 : 1;
}
