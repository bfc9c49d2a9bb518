// A private Wayland desktop for the tests: a headless sway (no GPU, its pixman renderer) run by
// an unprivileged account in a folder of the session's own, the game started in it as that
// account, its window read from swaymsg's tree, its pixels from grim, and input typed and
// clicked through sway's virtual keyboard and pointer by a client of our own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/processes.h"
#include "support/xClient.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace e2e {

// Sway refuses to run as root: the account it runs under. Run as root, the tests make a system
// account of their own (testAccountName) when there is none; run by anyone else, it is they.
constexpr const char* testAccountName = "milfeda-tests";
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};
std::string testAccount(Account& account);

// Why sway cannot run here at all (not installed), for a test to skip with; "" when it can.
std::string whySwayCannotRun();

struct SwayOptions {
    double scale = 1;             // the output's scale
    int width = 1280;             // the output's mode, in its device pixels
    int height = 720;
    int x = 0;                    // its place on the layout, in the desktop's units
    int y = 0;
};

// Sway on a headless output. Killed and reaped when this goes away.
struct Sway {
    SwayOptions options;
    Account account;
    std::string runtimeDir;  // its XDG_RUNTIME_DIR (mode 0700, the account's)
    std::string home;
    std::string socket;      // the Wayland socket's absolute path
    std::string ipcSocket;   // swaymsg's
    std::string log;
    int layoutX = 0;         // the output on the layout, in the desktop's units
    int layoutY = 0;
    int layoutWidth = 0;
    int layoutHeight = 0;
    pid_t pid = -1;
    Sway() = default;
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;
    ~Sway();
};

// Starts sway with folder (which it makes readable to the account) as its home's parent, and
// waits until it answers swaymsg with its output. Every window floats at the size it asks for,
// as on a stacking desktop, without a border. Returns "" or the fault.
std::string startSway(Sway& sway, const std::string& folder, const SwayOptions& options);

// Gives the running sway's output another mode, place and scale, as a player changing the
// display's settings does, and waits until sway tells it. Windows open after it see the new
// scale. A VirtualInput connected before keeps the layout's old size. "" or the fault.
std::string setOutput(Sway& sway, const SwayOptions& options);

// Runs swaymsg with arguments against this sway; its output goes to reply. "" or the fault.
std::string swayMessage(const Sway& sway, const std::vector<std::string>& arguments, std::string& reply);

// A window of the tree, in the desktop's units.
struct SwayWindow {
    bool found = false;
    std::string appId;
    std::string title;
    int x = 0;  // the client area's place on the output and its size
    int y = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
    bool visible = false;
};
// The window of process pid, as swaymsg's tree gives it; found false while it has none.
SwayWindow findSwayWindow(const Sway& sway, pid_t pid);

// The whole output as grim reads it, in device pixels.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
std::string takeScreenshot(const Sway& sway, const std::string& folder, Screenshot& shot);

// The game's 640x480 pixels as the window shows them: each one read from the device pixel
// at its middle (wholly its own at any scale of 1 or more, whatever the fit's filtering at
// the edges). window's place must be from the same moment.
Frame gamePixels(const Screenshot& shot, const SwayWindow& window, double scale);

// A client of our own holding a virtual keyboard (a US keymap) and a virtual pointer on sway's
// seat, for as long as the session: the seat has no other devices, and a device the game has
// not yet seen would lose what it sends. Disconnects when this goes away.
struct VirtualInput {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;
    int layoutWidth = 0;
    int layoutHeight = 0;
    VirtualInput() = default;
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;
    ~VirtualInput();
};
std::string connectInput(VirtualInput& input, const Sway& sway);
// Each returns once sway has taken it in. Positions are on the output, in the desktop's units;
// keys are evdev key codes (linux/input-event-codes.h).
void pointerTo(VirtualInput& input, int x, int y);
void setLeftButton(VirtualInput& input, bool down);
void setKeyCode(VirtualInput& input, unsigned keyCode, bool down);

// Starts the game (support/program.h) as the account, in workDir (made readable to it), on
// sway's socket with SDL_VIDEODRIVER=wayland and no DISPLAY. environment: NAME=value entries
// added. programPath: another copy of the program to run in place of the one named.
std::string startGameOnSway(GameProcess& game, const Sway& sway, const std::string& workDir,
                            const std::string& logPath,
                            const std::vector<std::string>& environment = {},
                            const std::string& programPath = "");

}  // namespace e2e
