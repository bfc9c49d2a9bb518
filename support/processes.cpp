// Starting, watching and ending the X server and game child processes.
#include "support/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/program.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

}  // namespace

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

void execChild(const char* workDir, int logFd, char** argv, char** envp) {
    int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd >= 0) dup2(nullFd, STDIN_FILENO);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    if (workDir != nullptr && chdir(workDir) != 0) _exit(126);
    execve(argv[0], argv, envp);
    _exit(127);
}

std::optional<int> reap(pid_t& pid, bool block, rusage* usage) {
    if (pid <= 0) return std::nullopt;
    int status = 0;
    pid_t done;
    do {
        done = wait4(pid, &status, block ? 0 : WNOHANG, usage);
    } while (done < 0 && errno == EINTR);
    if (done != pid) return std::nullopt;
    pid = -1;
    // Without WUNTRACED a reaped child has either exited or been killed by a signal.
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

namespace {

std::optional<int> waitUntil(pid_t& pid, Clock::time_point deadline) {
    for (;;) {
        if (auto status = reap(pid, false)) return status;
        if (pid <= 0 || Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

// Asks politely first so an X server removes its lock file, then insists.
void stopChild(pid_t& pid, int firstSignal) {
    if (pid <= 0) return;
    kill(pid, firstSignal);
    if (waitUntil(pid, Clock::now() + 3s)) return;
    kill(pid, SIGKILL);
    reap(pid, true);
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

XServer::~XServer() { stopChild(pid, SIGTERM); }

namespace {

// Starts the X server args[0] with args, adding -displayfd, and waits until it names its
// display. Its output goes to logPath. Returns "", or what went wrong.
std::string startDisplayServer(XServer& server, std::vector<std::string> args, const std::string& logPath) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errnoText("pipe");
    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) {
        close(fds[0]);
        close(fds[1]);
        return errnoText("open X server log");
    }
    args.insert(args.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    auto argv = pointers(args);
    pid_t pid = fork();
    if (pid == 0) {
        // Only the display fd has to survive exec; everything else is close-on-exec.
        fcntl(fds[1], F_SETFD, 0);
        execChild(nullptr, logFd, argv.data(), environ);
    }
    close(fds[1]);
    close(logFd);
    if (pid < 0) {
        close(fds[0]);
        return errnoText("fork");
    }
    server.pid = pid;

    // The server writes the display number once it is listening, so it is ready then.
    std::string number;
    auto deadline = Clock::now() + 15s;
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[32];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        stopChild(server.pid, SIGTERM);
        return args[0] + " did not report a display: " + readLog(logPath);
    }
    number.pop_back();
    server.display = ":" + number;
    return "";
}

// A mode whose totals are multiples of 40 and 25 makes a whole number of kHz for its clock at
// any whole rate, so the server reports the rate exactly (144.00, not 143.99).
std::string modeline(int width, int height, int refreshHz) {
    const int hTotal = (width + width / 4 + 39) / 40 * 40;
    const int vTotal = (height + 25 + 24) / 25 * 25;
    const long clockKHz = static_cast<long>(hTotal) * vTotal * refreshHz / 1000;
    char text[160];
    std::snprintf(text, sizeof text, "\"mode\" %ld.%03ld %d %d %d %d %d %d %d %d", clockKHz / 1000,
                  clockKHz % 1000, width, width + 16, width + 48, hTotal, height, height + 1,
                  height + 4, vTotal);
    return text;
}

}  // namespace

std::string startXServer(XServer& server, const std::string& logPath, const std::string& screen) {
    std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) return "Xvfb is not installed (Debian package xvfb)";
    // A white root: a window shows it until its program first draws, so a test that waits for
    // the game's black cannot pass on a window the game never drew.
    return startDisplayServer(server, {xvfb, "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset", "-wr"},
                              logPath);
}

std::string startDummyXServer(XServer& server, const std::string& folder, int refreshHz,
                              const std::string& screen) {
    std::string xorg = findOnPath("Xorg");
    if (xorg.empty())
        return "the X.Org server is not installed (Debian packages xserver-xorg-core, xserver-xorg-video-dummy)";
    int width = 0;
    int height = 0;
    if (std::sscanf(screen.c_str(), "%dx%d", &width, &height) != 2 || refreshHz < 1)
        return "no such display: " + screen + " at " + std::to_string(refreshHz) + " Hz";
    // No input devices: XTest's own are all the tests use. The monitor takes any rate.
    std::ofstream config(folder + "/xorg.conf");
    config << "Section \"ServerFlags\"\n"
              "    Option \"AutoAddDevices\" \"false\"\n"
              "    Option \"DontVTSwitch\" \"true\"\n"
              "EndSection\n"
              "Section \"Device\"\n"
              "    Identifier \"card\"\n"
              "    Driver \"dummy\"\n"
              "    VideoRam 65536\n"
              "EndSection\n"
              "Section \"Monitor\"\n"
              "    Identifier \"monitor\"\n"
              "    HorizSync 1.0-1000.0\n"
              "    VertRefresh 1.0-1000.0\n"
              "    Modeline " << modeline(width, height, refreshHz) << "\n"
              "EndSection\n"
              "Section \"Screen\"\n"
              "    Identifier \"screen\"\n"
              "    Device \"card\"\n"
              "    Monitor \"monitor\"\n"
              "    DefaultDepth 24\n"
              "    SubSection \"Display\"\n"
              "        Depth 24\n"
              "        Modes \"mode\"\n"
              "        Virtual " << width << " " << height << "\n"
              "    EndSubSection\n"
              "EndSection\n";
    // The server reads a config folder only when it holds a .conf file, else it takes the
    // machine's; the machine's folder of defaults (only quirks of input devices) it reads anyway.
    const std::string configDir = folder + "/xorg.conf.d";
    std::error_code failed;
    std::filesystem::create_directories(configDir, failed);
    std::ofstream(configDir + "/none.conf") << "# Nothing of the machine's own settings.\n";
    if (failed || !config.flush()) return "cannot write the X.Org config in " + folder;
    // -sharevts -novtswitch: the console stays as it is, whoever else runs one.
    // -keeptty: the server stays in our process group, so an interrupted run ends it too.
    return startDisplayServer(server,
                              {xorg, "-config", folder + "/xorg.conf", "-configdir", configDir,
                               "-logfile", folder + "/xorg.log", "-nolisten", "tcp", "-noreset",
                               "-sharevts", "-novtswitch", "-keeptty"},
                              folder + "/xorg.out");
}

WindowManager::~WindowManager() { stopChild(pid, SIGTERM); }

std::string startWindowManager(WindowManager& manager, const std::string& display,
                               const std::string& homeDir, const std::string& logPath) {
    std::string openbox = findOnPath("openbox");
    if (openbox.empty()) return "openbox is not installed (Debian package openbox)";
    std::vector<std::string> args = {openbox, "--sm-disable"};
    // Debian's own settings (XDG_CONFIG_DIRS) and nothing of the user's.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const char* name : {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                                 "XDG_DATA_HOME=", "XDG_CONFIG_DIRS="})
            replaced = replaced || entry.rfind(name, 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& setting :
         {"DISPLAY=" + display, "HOME=" + homeDir, "XDG_CONFIG_HOME=" + homeDir + "/config",
          "XDG_CACHE_HOME=" + homeDir + "/cache", "XDG_DATA_HOME=" + homeDir + "/data",
          std::string("XDG_CONFIG_DIRS=/etc/xdg")})
        env.push_back(setting);
    auto argv = pointers(args);
    auto envp = pointers(env);

    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) return errnoText("open window manager log");
    pid_t pid = fork();
    if (pid == 0) execChild(homeDir.c_str(), logFd, argv.data(), envp.data());
    close(logFd);
    if (pid < 0) return errnoText("fork");
    manager.pid = pid;
    return "";
}

GameProcess::~GameProcess() { stopChild(pid, SIGKILL); }

std::string startGame(GameProcess& game, const std::string& workDir,
                      const std::optional<std::string>& display, const std::string& logPath,
                      const std::vector<std::string>& environment) {
    std::vector<std::string> args;
    std::string error = programCommand(args);
    if (!error.empty()) return error;
    // The runner's own display and driver choices must not leak into the game.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool ours = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                    entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_RENDER_DRIVER=", 0) == 0;
        if (!ours) env.push_back(entry);
    }
    if (display) env.push_back("DISPLAY=" + *display);
    env.insert(env.end(), environment.begin(), environment.end());
    auto argv = pointers(args);
    auto envp = pointers(env);

    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) return errnoText("open game log");
    pid_t pid = fork();
    if (pid == 0) execChild(workDir.c_str(), logFd, argv.data(), envp.data());
    close(logFd);
    if (pid < 0) return errnoText("fork");
    game.pid = pid;
    game.logPath = logPath;
    return "";
}

bool gameRunning(GameProcess& game) {
    if (game.pid <= 0) return false;
    // Peek without reaping, so waitForExit can still collect the status.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(game.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

std::optional<int> waitForExit(GameProcess& game, std::chrono::milliseconds timeout) {
    if (auto status = waitUntil(game.pid, Clock::now() + timeout)) return status;
    stopChild(game.pid, SIGKILL);
    return std::nullopt;
}

std::string readLog(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e
