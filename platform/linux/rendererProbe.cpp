// The OpenGL probe on Linux: a GPU device node (DRM's, or NVIDIA's own), then OpenGL asked in a
// child process.
#include "platform/target.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/internal.h"

namespace platform {

namespace {

// The probe runs in a child process: a software OpenGL driver, once loaded, stays mapped
// for the life of the process (about 60 MB), which is what choosing SDL's own software
// renderer is meant to save. Runs before SDL_Init: the child must not share our display
// connection. Any doubt (no answer within the time limit, a crash) means software.
bool askOpenGlInChild() {
    int answerPipe[2];
    if (pipe(answerPipe) != 0) return false;
    // Not inherited by anything the game starts later.
    fcntl(answerPipe[0], F_SETFD, FD_CLOEXEC);
    fcntl(answerPipe[1], F_SETFD, FD_CLOEXEC);
    const pid_t child = fork();
    if (child < 0) {
        close(answerPipe[0]);
        close(answerPipe[1]);
        return false;
    }
    if (child == 0) {
        close(answerPipe[0]);
        const char answer = openGlDrawsInHardware() ? 'h' : 's';
        if (write(answerPipe[1], &answer, 1) != 1) _exit(1);
        _exit(0);
    }
    close(answerPipe[1]);
    constexpr int probeTimeoutMs = 3000;
    pollfd readable = {answerPipe[0], POLLIN, 0};
    char answer = 's';
    if (poll(&readable, 1, probeTimeoutMs) != 1 || read(answerPipe[0], &answer, 1) != 1)
        answer = 's';
    close(answerPipe[0]);
    kill(child, SIGKILL);  // harmless once it has exited: it stays ours until reaped
    waitpid(child, nullptr, 0);
    return answer == 'h';
}

}  // namespace

bool openGlIsHardware() {
    // Without a GPU device node there is no hardware OpenGL to find, so the probe is skipped.
    const bool gpuDevice = access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
    return gpuDevice && askOpenGlInChild();
}

}  // namespace platform
