// Sway, grim, swaymsg and our own virtual keyboard and pointer for the Wayland tests.
#include "support/sway.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/input-event-codes.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/program.h"
#include "virtualInput-client-protocol.h"

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads errno at once, so call it right after the failing call.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// The effective user id decides, as it is what chown, setpriv and useradd need.
bool runningAsRoot() { return geteuid() == 0; }

// The command that runs argv as the account: setpriv from util-linux when we are root (it
// leaves the environment as it is), else argv itself.
std::string asAccount(const Account& account, std::vector<std::string>& argv) {
    // Run unchanged when we are not root (we cannot switch) or when the account is root itself; ""
    // with argv untouched is then success.
    if (!runningAsRoot() || account.uid == 0) return "";
    const std::string setpriv = findOnPath("setpriv");
    if (setpriv.empty()) return "setpriv is not installed (Debian package util-linux)";
    // Prepended before the command: user and group set to the account's, supplementary groups
    // dropped, and "--" ends setpriv's options so the command's own are not taken as setpriv's.
    argv.insert(argv.begin(), {setpriv, "--reuid=" + std::to_string(account.uid),
                               "--regid=" + std::to_string(account.gid), "--clear-groups", "--"});
    return "";
}

// Starts argv with envp, its output to logPath, in workDir (nullptr: ours). Returns "" or the
// fault; pid is the child's.
std::string spawn(std::vector<std::string> argv, std::vector<std::string> env,
                  const std::string& logPath, const char* workDir, pid_t& pid) {
    // O_CLOEXEC keeps this descriptor from reaching the program as an extra open file; execChild
    // gives the child the log as its output. The parent closes its copy after the fork.
    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0) return errnoText("open " + logPath);
    // Built before fork because the child may not allocate; they point into argv and env, which
    // live until this returns.
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid = fork();
    if (pid == 0) execChild(workDir, logFd, args.data(), envp.data());
    close(logFd);
    if (pid < 0) return errnoText("fork");
    return "";
}

// Runs argv to its end (at most timeout) with env added to ours; its output goes to
// outputPath. Returns "" when it exits with 0, else the fault and its output.
std::string run(const std::vector<std::string>& argv, const std::vector<std::string>& added,
                const std::string& outputPath, std::chrono::milliseconds timeout = 10s) {
    // The child gets our whole environment followed by the added entries.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    env.insert(env.end(), added.begin(), added.end());
    pid_t pid = -1;
    std::string error = spawn(argv, env, outputPath, nullptr, pid);
    if (!error.empty()) return error;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Non-blocking reap each 2 ms; a status is the exit code, or minus the signal that ended
        // it.
        if (auto status = reap(pid, false)) {
            if (*status == 0) return "";
            return argv[0] + " ended with " + std::to_string(*status) + ": " + readLog(outputPath);
        }
        // On timeout the child is killed and then reaped with a blocking wait, so no zombie is
        // left.
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            reap(pid, true);
            return argv[0] + " did not end within its time";
        }
        std::this_thread::sleep_for(2ms);
    }
}

// Ends a child we started: politely, then for good.
void stop(pid_t& pid) {
    // A pid of zero or less means nothing to stop; reap sets pid to -1 once the child is reaped.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // SIGTERM gets 3 s, checked each 5 ms, before SIGKILL and a blocking reap.
    const auto deadline = Clock::now() + 3s;
    while (!reap(pid, false)) {
        if (pid <= 0) return;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            reap(pid, true);
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// chmod always; chown only as root, since otherwise the path is already ours and the account is
// us.
std::string ownedBy(const std::string& path, const Account& account, mode_t mode) {
    if (chmod(path.c_str(), mode) != 0) return errnoText("chmod " + path);
    if (runningAsRoot() && chown(path.c_str(), account.uid, account.gid) != 0)
        return errnoText("chown " + path);
    return "";
}

// Whether anyone may run the program at path: every folder on the way open to others, the file
// executable by them.
bool othersCanRun(const fs::path& path) {
    // The file itself must carry the others' execute bit.
    struct stat status{};
    if (stat(path.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
    // Every folder above it needs the others' search bit too, or the account cannot reach the
    // file. The loop stops at the root explicitly, as the root's parent path is itself and would
    // never be empty.
    for (fs::path folder = fs::absolute(path).parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
        if (folder == folder.root_path()) break;
    }
    return true;
}

// Monotonic milliseconds cut to 32 bits, so the value wraps; it stamps the virtual input events.
std::uint32_t milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

// Not as root we cannot switch users, so the account is simply ours. As root a dedicated system
// account is used, created the first time through useradd.
std::string testAccount(Account& account) {
    if (!runningAsRoot()) {
        account = Account{geteuid(), getegid()};
        return "";
    }
    if (getpwnam(testAccountName) == nullptr) {
        // A system account of its own, with no home and no login, made once for every run.
        const std::string useradd = findOnPath("useradd");
        if (useradd.empty()) return "useradd is not installed (Debian package passwd)";
        const std::string log = "/tmp/milfeda-useradd.log";
        std::string error = run({useradd, "--system", "--user-group", "--no-create-home",
                                 "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
                                 testAccountName},
                                {}, log);
        // Another test may have made it meanwhile.
        if (!error.empty() && getpwnam(testAccountName) == nullptr) return error;
    }
    // Looked up again after the creation, whoever made it.
    const passwd* entry = getpwnam(testAccountName);
    if (entry == nullptr) return std::string("no account ") + testAccountName;
    account = Account{entry->pw_uid, entry->pw_gid};
    return "";
}

// Names the first missing tool of sway, swaymsg and grim in that order; "" when all three are on
// PATH.
std::string whySwayCannotRun() {
    if (findOnPath("sway").empty()) return "sway is not installed (Debian package sway)";
    if (findOnPath("swaymsg").empty()) return "swaymsg is not installed (Debian package sway)";
    if (findOnPath("grim").empty()) return "grim is not installed (Debian package grim)";
    return "";
}

namespace {

// The headless output as get_outputs tells it; found false while sway tells none.
struct HeadlessOutput {
    // Set only when the rect has a positive width and height.
    bool found = false;
    double scale = 0;
    int modeWidth = 0;  // device pixels
    int modeHeight = 0;
    int x = 0;  // on the layout, in the desktop's units
    int y = 0;
    int width = 0;
    int height = 0;
};

// Parsed without exceptions: a failed swaymsg or unreadable JSON leaves found false. Should
// HEADLESS-1 appear more than once, the last entry wins.
HeadlessOutput readOutput(const Sway& sway) {
    HeadlessOutput found;
    std::string reply;
    if (!swayMessage(sway, {"-t", "get_outputs"}, reply).empty()) return found;
    const auto outputs = nlohmann::json::parse(reply, nullptr, false);
    for (const auto& output : outputs.is_array() ? outputs : nlohmann::json::array()) {
        if (output.value("name", "") != "HEADLESS-1" || !output.contains("rect")) continue;
        found.scale = output.value("scale", 0.0);
        if (output.contains("current_mode")) {
            found.modeWidth = output["current_mode"].value("width", 0);
            found.modeHeight = output["current_mode"].value("height", 0);
        }
        found.x = output["rect"].value("x", 0);
        found.y = output["rect"].value("y", 0);
        found.width = output["rect"].value("width", 0);
        found.height = output["rect"].value("height", 0);
        found.found = found.width > 0 && found.height > 0;
    }
    return found;
}

// %g writes the shortest form, 2 as "2" and 1.5 as "1.5", for both the config and the messages.
std::string scaleText(double scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// Takes the output's place for the session's once it is what options ask for. "" or how it
// differs.
std::string takeOutput(Sway& sway, const HeadlessOutput& output, const SwayOptions& options) {
    // The scale, the mode in device pixels and the position must all match options. Only then are
    // options and the output's layout rect stored, and the rect is in the desktop's units, so
    // 1600x1200 at scale 2 gives 800x600.
    if (std::abs(output.scale - options.scale) > 1e-6)
        return "sway's output has scale " + scaleText(output.scale) + " instead of " + scaleText(options.scale);
    if (output.modeWidth != options.width || output.modeHeight != options.height)
        return "sway's output is " + std::to_string(output.modeWidth) + "x" + std::to_string(output.modeHeight);
    if (output.x != options.x || output.y != options.y)
        return "sway's output is at " + std::to_string(output.x) + "," + std::to_string(output.y);
    sway.options = options;
    sway.layoutX = output.x;
    sway.layoutY = output.y;
    sway.layoutWidth = output.width;
    sway.layoutHeight = output.height;
    return "";
}

}  // namespace

// Stops sway politely first, then with SIGKILL, as stop does for every child here.
Sway::~Sway() { stop(pid); }

// Order matters: the account, folders it owns, a config, sway started as the account, then a wait
// for its sockets and its output.
std::string startSway(Sway& sway, const std::string& folder, const SwayOptions& options) {
    sway.options = options;
    std::string error = testAccount(sway.account);
    if (!error.empty()) return error;
    // The account reads its config here and works in folders of its own below.
    if (chmod(folder.c_str(), 0755) != 0) return errnoText("chmod " + folder);
    sway.runtimeDir = folder + "/runtime";
    sway.home = folder + "/home";
    std::error_code failed;
    fs::create_directories(sway.runtimeDir, failed);
    fs::create_directories(sway.home, failed);
    if (failed) return "cannot make the folders of sway in " + folder;
    // The runtime folder is the account's alone (0700), as XDG_RUNTIME_DIR is expected to be; the
    // home may be read by others.
    error = ownedBy(sway.runtimeDir, sway.account, 0700);
    if (error.empty()) error = ownedBy(sway.home, sway.account, 0755);
    if (!error.empty()) return error;

    // Every window floats at the size it asks for, as on a stacking desktop, without a frame;
    // the headless output shows it at the scale asked for. No X server, no bar.
    const std::string config = folder + "/sway.conf";
    std::ofstream(config) << "xwayland disable\n"
                          << "output HEADLESS-1 resolution " << options.width << "x" << options.height
                          << " position " << options.x << " " << options.y
                          << " scale " << scaleText(options.scale) << "\n"
                          << "default_border none\n"
                          << "default_floating_border none\n"
                          << "focus_follows_mouse no\n"
                          << "for_window [app_id=\".*\"] floating enable\n";
    // The config must be readable by the account; a chmod failure here also means the file was not
    // written.
    if (chmod(config.c_str(), 0644) != 0) return errnoText("write " + config);

    const std::string swayPath = findOnPath("sway");
    if (swayPath.empty()) return "sway is not installed (Debian package sway)";
    std::vector<std::string> argv = {swayPath, "--config", config};
    error = asAccount(sway.account, argv);
    if (!error.empty()) return error;
    // Nothing of ours: no display, no desktop session; wlroots' headless output and its
    // renderer without a GPU, and no input devices but those the tests make.
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + sway.home,
                                    "XDG_RUNTIME_DIR=" + sway.runtimeDir, "WLR_BACKENDS=headless",
                                    "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
    // sway starts in its home folder with only the variables above.
    sway.log = folder + "/sway.log";
    error = spawn(argv, env, sway.log, sway.home.c_str(), sway.pid);
    if (!error.empty()) return error;

    // Ready once its two sockets are there and it tells its output.
    const auto deadline = Clock::now() + 15s;
    for (;;) {
        // A non-blocking reap that yields a status means sway has already ended.
        if (sway.pid <= 0 || reap(sway.pid, false)) return "sway ended: " + readLog(sway.log);
        // Both socket paths are found afresh on each pass, so a name seen early but gone later
        // does not count.
        sway.socket.clear();
        sway.ipcSocket.clear();
        for (const auto& entry : fs::directory_iterator(sway.runtimeDir, failed)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_socket()) continue;
            // rfind from position 0 tests for a prefix: wayland-N for clients, sway-ipc.* for
            // swaymsg.
            if (name.rfind("wayland-", 0) == 0) sway.socket = entry.path().string();
            if (name.rfind("sway-ipc.", 0) == 0) sway.ipcSocket = entry.path().string();
        }
        if (!sway.socket.empty() && !sway.ipcSocket.empty()) {
            const HeadlessOutput output = readOutput(sway);
            // Once the output is reported, any mismatch with options is returned at once rather
            // than waited out.
            if (output.found) return takeOutput(sway, output, options);
        }
        if (Clock::now() >= deadline) return "sway did not start: " + readLog(sway.log);
        std::this_thread::sleep_for(20ms);
    }
}

// --raw asks for unformatted JSON. The reply is read even when swaymsg fails, so a caller can show
// it.
std::string swayMessage(const Sway& sway, const std::vector<std::string>& arguments, std::string& reply) {
    const std::string swaymsg = findOnPath("swaymsg");
    if (swaymsg.empty()) return "swaymsg is not installed (Debian package sway)";
    std::vector<std::string> argv = {swaymsg, "--socket", sway.ipcSocket, "--raw"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The runtime folder's parent is the session's folder; every call writes over the same file.
    const std::string output = fs::path(sway.runtimeDir).parent_path().string() + "/swaymsg.out";
    std::string error = run(argv, {}, output);
    reply = readLog(output);
    return error;
}

// Sends the whole output line at once, then polls get_outputs every 20 ms for up to 5 s until
// takeOutput accepts it; after the deadline its last mismatch is the fault.
std::string setOutput(Sway& sway, const SwayOptions& options) {
    std::string reply;
    std::string error = swayMessage(
        sway, {"output", "HEADLESS-1", "resolution", std::to_string(options.width) + "x" + std::to_string(options.height),
               "position", std::to_string(options.x), std::to_string(options.y), "scale", scaleText(options.scale)},
        reply);
    if (!error.empty()) return error;
    // sway may answer before the output has the new mode: until get_outputs tells it.
    const auto deadline = Clock::now() + 5s;
    for (;;) {
        error = takeOutput(sway, readOutput(sway), options);
        if (error.empty() || Clock::now() >= deadline) return error;
        std::this_thread::sleep_for(20ms);
    }
}

// A depth-first walk of get_tree through both tiled and floating children; the first node with the
// pid and a rect wins, and walk returns at once after that.
SwayWindow findSwayWindow(const Sway& sway, pid_t pid) {
    SwayWindow window;
    std::string reply;
    if (!swayMessage(sway, {"-t", "get_tree"}, reply).empty()) return window;
    const auto tree = nlohmann::json::parse(reply, nullptr, false);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (window.found || !node.is_object()) return;
        if (node.value("pid", -1) == pid && node.contains("rect")) {
            const auto& rect = node["rect"];
            const auto& inner = node["window_rect"];
            window.found = true;
            window.appId = node["app_id"].is_string() ? node["app_id"].get<std::string>() : "";
            window.title = node["name"].is_string() ? node["name"].get<std::string>() : "";
            // rect is the container on the layout and window_rect the client area's offset inside
            // it. Subtracting the output's origin gives a position on the output: a container at
            // 110,60 with a window_rect at 0,0 on an output at 100,50 gives 10,10.
            window.x = rect.value("x", 0) + inner.value("x", 0) - sway.layoutX;
            window.y = rect.value("y", 0) + inner.value("y", 0) - sway.layoutY;
            // The size is the client area's, not the container's.
            window.width = inner.value("width", 0);
            window.height = inner.value("height", 0);
            window.focused = node.value("focused", false);
            window.visible = node.value("visible", false);
            return;
        }
        for (const char* children : {"nodes", "floating_nodes"})
            if (node.contains(children))
                for (const auto& child : node[children]) walk(child);
    };
    walk(tree);
    return window;
}

// grim connects to sway on its own, by the socket's full path, and writes a binary PPM.
std::string takeScreenshot(const Sway& sway, const std::string& folder, Screenshot& shot) {
    const std::string grim = findOnPath("grim");
    if (grim.empty()) return "grim is not installed (Debian package grim)";
    const std::string path = folder + "/screenshot.ppm";
    // Its own client of sway's socket, by its path.
    std::string error = run({grim, "-t", "ppm", path}, {"WAYLAND_DISPLAY=" + sway.socket},
                            folder + "/grim.log");
    if (!error.empty()) return error;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    // The header is magic, width, height and maximum; get() swallows the single whitespace byte
    // that separates it from the pixel bytes.
    file >> magic >> shot.width >> shot.height >> maximum;
    file.get();
    // Only 8-bit P6 with a positive size is read.
    if (!file || magic != "P6" || maximum != 255 || shot.width <= 0 || shot.height <= 0)
        return "grim wrote no picture we read: " + path;
    std::vector<unsigned char> bytes(static_cast<size_t>(shot.width) * shot.height * 3);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return "grim's picture is cut short: " + path;
    // Three bytes per pixel, rows in order, as the file holds them.
    shot.pixels.resize(bytes.size() / 3);
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return "";
}

// Samples a screenshot in device pixels back onto the window's own units by each unit pixel's
// centre. At scale 1.5 with window.x of 10, left is 15, so x 0 reads device column 15 and x 1
// reads 17. Reads past the screenshot's right or bottom edge are clamped to the last pixel.
Frame gamePixels(const Screenshot& shot, const SwayWindow& window, double scale) {
    Frame frame;
    frame.width = window.width;
    frame.height = window.height;
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    // The client area's top-left device pixel.
    const int left = static_cast<int>(std::lround(window.x * scale));
    const int top = static_cast<int>(std::lround(window.y * scale));
    for (int y = 0; y < frame.height; ++y) {
        const int deviceY = std::min(shot.height - 1, top + static_cast<int>((y + 0.5) * scale));
        for (int x = 0; x < frame.width; ++x) {
            const int deviceX = std::min(shot.width - 1, left + static_cast<int>((x + 0.5) * scale));
            frame.pixels[static_cast<size_t>(y * frame.width + x)] = shot.at(deviceX, deviceY);
        }
    }
    return frame;
}

namespace {

// Binds the first seat at version 1 and both virtual-device managers; any other global is ignored.
void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto& input = *static_cast<VirtualInput*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && input.seat == nullptr)
        input.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        input.keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        input.pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void onGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

// A US keymap as the compositor maps it: xkbcommon's text of it in a memory file.
std::string sendKeymap(zwp_virtual_keyboard_v1* keyboard) {
    // A US pc105 keymap from the evdev rules, so key codes map as on a plain desktop.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr) return "xkbcommon has no context";
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    std::string error;
    if (text == nullptr) error = "xkbcommon made no US keymap (Debian package xkb-data)";
    // The size counts the terminating NUL, which the keymap text is sent with.
    const size_t size = text != nullptr ? std::strlen(text) + 1 : 0;
    const int fd = error.empty() ? memfd_create("milfeda-keymap", MFD_CLOEXEC) : -1;
    if (error.empty() && (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)))
        error = errnoText("write the keymap");
    // The request carries a copy of the descriptor.
    if (error.empty())
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
    // Each cleanup call is reached on every path; the descriptor is closed only when one was
    // opened.
    if (fd >= 0) close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return error;
}

}  // namespace

// Devices go before their managers, managers before the seat and the registry; the flush sends
// those destroy requests before the connection closes.
VirtualInput::~VirtualInput() {
    if (display == nullptr) return;
    if (keyboard != nullptr) zwp_virtual_keyboard_v1_destroy(keyboard);
    if (pointer != nullptr) zwlr_virtual_pointer_v1_destroy(pointer);
    if (pointerManager != nullptr) zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
    // The keyboard manager has no request to end it, nor the seat at version 1: only our
    // proxies of them go.
    if (keyboardManager != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyboardManager));
    if (seat != nullptr) wl_seat_destroy(seat);
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
}

std::string connectInput(VirtualInput& input, const Sway& sway) {
    input.layoutWidth = sway.layoutWidth;
    input.layoutHeight = sway.layoutHeight;
    // Connects by the socket's full path, not through WAYLAND_DISPLAY.
    input.display = wl_display_connect(sway.socket.c_str());
    if (input.display == nullptr) return errnoText("connect to " + sway.socket);
    input.registry = wl_display_get_registry(input.display);
    wl_registry_add_listener(input.registry, &registryListener, &input);
    // One roundtrip makes sure every global sway announces has reached onGlobal before the checks
    // below.
    wl_display_roundtrip(input.display);
    if (input.seat == nullptr) return "sway offers no seat";
    if (input.keyboardManager == nullptr) return "sway offers no virtual keyboards";
    if (input.pointerManager == nullptr) return "sway offers no virtual pointers";
    input.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(input.keyboardManager, input.seat);
    input.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(input.pointerManager, input.seat);
    // The keymap must be sent before any key event can be understood.
    std::string error = sendKeymap(input.keyboard);
    if (!error.empty()) return error;
    // A roundtrip fails once sway has ended the connection, so a device it rejected shows up here.
    if (wl_display_roundtrip(input.display) < 0) return "sway refused the virtual devices";
    return "";
}

// x and y are in the desktop's units; sway maps them against the layout's extent, so 400,300 on an
// 800 by 600 layout is the middle. Each roundtrip waits until sway has taken the event.
void pointerTo(VirtualInput& input, int x, int y) {
    zwlr_virtual_pointer_v1_motion_absolute(input.pointer, milliseconds(), static_cast<std::uint32_t>(x),
                                            static_cast<std::uint32_t>(y),
                                            static_cast<std::uint32_t>(input.layoutWidth),
                                            static_cast<std::uint32_t>(input.layoutHeight));
    zwlr_virtual_pointer_v1_frame(input.pointer);
    wl_display_roundtrip(input.display);
}

// BTN_LEFT, a pointer button code from linux/input-event-codes.h, in a frame of its own.
void setLeftButton(VirtualInput& input, bool down) {
    zwlr_virtual_pointer_v1_button(input.pointer, milliseconds(), BTN_LEFT,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(input.pointer);
    wl_display_roundtrip(input.display);
}

// keyCode counts as wl_keyboard counts keys, in evdev codes.
void setKeyCode(VirtualInput& input, unsigned keyCode, bool down) {
    zwp_virtual_keyboard_v1_key(input.keyboard, milliseconds(), keyCode,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(input.display);
}

// Uses the same command as the X sessions, wrapper words first. A given programPath replaces only
// the program's path at the end.
std::string startGameOnSway(GameProcess& game, const Sway& sway, const std::string& workDir,
                            const std::string& logPath, const std::vector<std::string>& environment,
                            const std::string& programPath) {
    std::vector<std::string> argv;
    std::string error = programCommand(argv);
    if (!error.empty()) return error;
    if (!programPath.empty()) argv.back() = programPath;
    // The account must reach the program, the pictures and its working folder: a build it
    // cannot reach (under a home folder of 0700) is run from a copy in the session's folder.
    if (programPath.empty() && runningAsRoot() && !othersCanRun(argv.back())) {
        const fs::path copy = fs::path(workDir) / "program" / fs::path(argv.back()).filename();
        std::error_code failed;
        fs::create_directories(copy.parent_path(), failed);
        fs::copy_file(argv.back(), copy, fs::copy_options::overwrite_existing, failed);
        if (failed) return "cannot copy the program to " + copy.string() + ": " + failed.message();
        argv.back() = copy.string();
    }
    // setpriv goes before the wrapper too, so the whole command runs as the account.
    error = asAccount(sway.account, argv);
    if (!error.empty()) return error;
    // The account needs to enter its working folder.
    if (chmod(workDir.c_str(), 0755) != 0) return errnoText("chmod " + workDir);
    // Nothing of the runner's display: sway's socket alone, asked for by SDL's driver name.
    std::vector<std::string> env;
    // Any display, video driver, render driver, runtime folder or home of ours is dropped, so the
    // game can only find sway.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool ours = false;
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=",
                                 "XDG_RUNTIME_DIR=", "HOME="})
            ours = ours || entry.rfind(name, 0) == 0;
        if (!ours) env.push_back(entry);
    }
    // WAYLAND_DISPLAY is the socket's bare name, which libwayland looks up inside XDG_RUNTIME_DIR.
    for (const std::string& setting :
         {"XDG_RUNTIME_DIR=" + sway.runtimeDir, "WAYLAND_DISPLAY=" + fs::path(sway.socket).filename().string(),
          "HOME=" + sway.home, std::string("SDL_VIDEODRIVER=wayland")})
        env.push_back(setting);
    env.insert(env.end(), environment.begin(), environment.end());
    error = spawn(argv, env, logPath, workDir.c_str(), game.pid);
    if (!error.empty()) return error;
    // logPath is kept in the GameProcess once the game has started.
    game.logPath = logPath;
    return "";
}

}  // namespace e2e
