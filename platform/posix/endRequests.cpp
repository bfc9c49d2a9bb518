// Requests to end on POSIX systems: SIGINT, SIGTERM and SIGHUP (the terminal closed).
#include "platform/target.h"

#include <SDL_hints.h>
#include <signal.h>

namespace platform {

namespace {

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int endSignalCount = sizeof endSignals / sizeof endSignals[0];

volatile sig_atomic_t requested = 0;
struct sigaction previous[endSignalCount];
bool installed[endSignalCount] = {};

void noteRequest(int) { requested = 1; }

}  // namespace

void watchEndRequests() {
    // All three are handled here alike, so SDL is kept from installing its own for two of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    requested = 0;
    for (int i = 0; i < endSignalCount; ++i) {
        if (installed[i]) continue;
        struct sigaction action = {};
        action.sa_handler = noteRequest;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        // A signal already ignored stays ignored: under nohup the terminal closing must not end
        // the game.
        if (sigaction(endSignals[i], nullptr, &previous[i]) != 0 ||
            previous[i].sa_handler != SIG_DFL)
            continue;
        installed[i] = sigaction(endSignals[i], &action, nullptr) == 0;
    }
}

void stopWatchingEndRequests() {
    for (int i = 0; i < endSignalCount; ++i) {
        if (installed[i]) sigaction(endSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

bool endRequested() { return requested != 0; }

}  // namespace platform
