// Child processes for the harness: a private X server and the game itself.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A private X server on a display number it chose itself, so parallel runs never collide.
// Killed and reaped when this goes away.
struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();
};

// The screen most sessions have; a test that needs another shape (bars beside a picture
// scaled to fit) asks for its own.
constexpr const char* defaultScreen = "800x600";

// Starts `Xvfb -displayfd` with a screen of the given size ("WxH", 24 bits deep) and waits
// until it names its display. Its output goes to logPath. Returns "", or what went wrong.
std::string startXServer(XServer& server, const std::string& logPath,
                         const std::string& screen = defaultScreen);

// The same with X.Org's server and its dummy video driver, whose one output shows the screen
// at refreshHz as a monitor's mode would (Xvfb reports no rate; SDL reads this one through
// XRandR). Its config, config folder and log go into folder, its output to folder/xorg.out.
// X.Org's server opens a console even with no hardware behind it, so it needs root; it
// shares the console and never switches it, so several may run at once.
std::string startDummyXServer(XServer& server, const std::string& folder, int refreshHz,
                              const std::string& screen = defaultScreen);

// A window manager (openbox, from Debian) on a session's display, so that the game's window
// is framed, focused, covered, minimised and made full screen as on a desktop. It reads no
// one's own settings: its home and config folders are the session's. Killed and reaped when
// this goes away.
struct WindowManager {
    pid_t pid = -1;
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();
};

// Starts openbox on display with homeDir as its home; its output goes to logPath. Returns ""
// or what went wrong; the caller waits for it to take the screen (xClient.h).
std::string startWindowManager(WindowManager& manager, const std::string& display,
                               const std::string& homeDir, const std::string& logPath);

// The game binary, started in its own working directory. Killed and reaped if it is
// still running when this goes away, so no test leaves a game behind.
struct GameProcess {
    pid_t pid = -1;
    std::string logPath;
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess();
};

// Starts the game named by the program setting (support/program.h) with cwd = workDir.
// display: the DISPLAY to give it; nullopt leaves DISPLAY unset. Its stdout and stderr go to
// logPath. environment: NAME=value entries added to what it inherits. Returns "", or what
// went wrong.
std::string startGame(GameProcess& game, const std::string& workDir,
                      const std::optional<std::string>& display, const std::string& logPath,
                      const std::vector<std::string>& environment = {});

// True while the game has not exited.
bool gameRunning(GameProcess& game);

// Waits for the game to end and returns its exit status (0..255), or -N when signal N
// ended it. When the time runs out the game is killed and nullopt is returned.
std::optional<int> waitForExit(GameProcess& game, std::chrono::milliseconds timeout);

// The steps of a spawn, which the bench runner's probed programs use too.
// The argv/envp arrays for execve, built before fork: the child may only call
// async-signal-safe functions, so it must not allocate. They point into strings.
std::vector<char*> pointers(std::vector<std::string>& strings);

// Child side of a spawn: output to the log, no stdin, cwd = workDir unless null, then exec.
// Never returns: exit 126 when workDir is not there, 127 when the exec fails.
[[noreturn]] void execChild(const char* workDir, int logFd, char** argv, char** envp);

// Reaps the child, or only looks when block is false: its exit status, -signal, or nullopt
// while it runs. Once reaped, pid becomes -1 and usage (when given) holds its figures.
std::optional<int> reap(pid_t& pid, bool block, rusage* usage = nullptr);

// The first executable file named program in a folder of $PATH; "" when there is none.
// Looked up before fork, because the child may not allocate.
std::string findOnPath(const std::string& program);

// Reads a whole text file, for showing a child's log when a test fails.
std::string readLog(const std::string& path);

}  // namespace e2e
