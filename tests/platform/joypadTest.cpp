// Joypads through SDL's virtual joysticks: the any-input check as the game makes it, with pads
// plugged in, moved and pulled out between the platform's event steps. Joysticks need no
// display, so only SDL's joystick and controller parts are started, never the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/internal.h"
#include "platform/platform.h"

namespace {

enum class PadKind { controller, joystick };

// A pad as the player holds it: the test's own handle moves its controls.
struct VirtualPad {
    SDL_JoystickID id = -1;
    SDL_Joystick* handle = nullptr;
};

constexpr Sint16 axisRest = 0;
constexpr Sint16 triggerRest = SDL_JOYSTICK_AXIS_MIN;  // a real trigger reports its low end
// A stick and a throttle: SDL takes any pad of exactly two axes for one centred on 0.
constexpr int plainAxes = 3;
constexpr int throttleAxis = 2;
constexpr int plainButtons = 8;
constexpr int plainHats = 1;

class JoypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        platform::closeAllPads();
        SDL_Quit();  // detaches the virtual pads still plugged in
    }

    // One frame's events, as processMessages handles them.
    static void frame() {
        platform::handlePendingEvents();
        platform::takeInputSnapshot(true);
    }
    static int anyPad() { return platform::anyInput(platform::inputJoypad); }

    // Plugs in a pad; its controls rest until moved. A plain joystick's throttle may rest
    // elsewhere, as an unknown pad's trigger does.
    static VirtualPad plugIn(PadKind kind, Sint16 throttleRest = axisRest) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        if (kind == PadKind::controller) {
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            // Every control mapped in SDL's order, so index n is SDL_CONTROLLER_*(n).
            desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
            desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
            desc.name = "Virtual controller";
        } else {
            desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            desc.naxes = plainAxes;
            desc.nbuttons = plainButtons;
            desc.nhats = plainHats;
            desc.name = "Virtual joystick";
        }
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The path under test: a mapped pad is read as a controller, any other as a joystick.
        EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, kind == PadKind::controller);
        // The resting places are set through a first handle and read as the pad's state when
        // opened again, as a real pad reports them when it is first opened.
        SDL_Joystick* settingUp = SDL_JoystickOpen(index);
        EXPECT_NE(settingUp, nullptr) << SDL_GetError();
        if (kind == PadKind::controller) {
            SDL_JoystickSetVirtualAxis(settingUp, SDL_CONTROLLER_AXIS_TRIGGERLEFT, triggerRest);
            SDL_JoystickSetVirtualAxis(settingUp, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, triggerRest);
        } else {
            SDL_JoystickSetVirtualAxis(settingUp, throttleAxis, throttleRest);
        }
        SDL_JoystickClose(settingUp);
        VirtualPad pad{SDL_JoystickGetDeviceInstanceID(index), SDL_JoystickOpen(index)};
        EXPECT_NE(pad.handle, nullptr) << SDL_GetError();
        return pad;
    }

    static void pullOut(VirtualPad& pad) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == pad.id) {
                SDL_JoystickDetachVirtual(index);
                break;
            }
        }
        SDL_JoystickClose(pad.handle);
        pad = VirtualPad{};
    }
};

enum class Control { button, hat, axis };

struct Case {
    const char* name;
    PadKind kind;
    Control control;
    int index;
    int value;
    int expected;  // what anyInput(inputJoypad) gives while it is held
};

constexpr int counts = platform::inputJoypad;
constexpr int ignored = 0;
constexpr PadKind controller = PadKind::controller;
constexpr PadKind joystick = PadKind::joystick;

// The dead zone: a stick must leave the centre by more than 8000 of its 32767.
const Case moves[] = {
    {"controller A", controller, Control::button, SDL_CONTROLLER_BUTTON_A, 1, counts},
    {"controller Start", controller, Control::button, SDL_CONTROLLER_BUTTON_START, 1, counts},
    {"controller d-pad up", controller, Control::button, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, counts},
    {"controller stick right past the dead zone", controller, Control::axis,
     SDL_CONTROLLER_AXIS_LEFTX, 8001, counts},
    {"controller stick up past the dead zone", controller, Control::axis,
     SDL_CONTROLLER_AXIS_RIGHTY, -8001, counts},
    {"controller stick at the dead zone's edge", controller, Control::axis,
     SDL_CONTROLLER_AXIS_LEFTX, 8000, ignored},
    {"controller stick inside the dead zone", controller, Control::axis,
     SDL_CONTROLLER_AXIS_LEFTY, -5000, ignored},
    {"controller trigger pulled", controller, Control::axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
     SDL_JOYSTICK_AXIS_MAX, counts},
    {"joystick first button", joystick, Control::button, 0, 1, counts},
    {"joystick last button", joystick, Control::button, plainButtons - 1, 1, counts},
    {"joystick hat up", joystick, Control::hat, 0, SDL_HAT_UP, counts},
    {"joystick hat down-left", joystick, Control::hat, 0, SDL_HAT_LEFTDOWN, counts},
    {"joystick axis past the dead zone", joystick, Control::axis, 1, 8001, counts},
    {"joystick axis far left", joystick, Control::axis, 0, -20000, counts},
    {"joystick axis at the dead zone's edge", joystick, Control::axis, 0, -8000, ignored},
    {"joystick axis inside the dead zone", joystick, Control::axis, 1, 3000, ignored},
    {"joystick throttle pushed", joystick, Control::axis, throttleAxis, 12000, counts},
};

void setControl(SDL_Joystick* handle, Control control, int index, int value) {
    switch (control) {
    case Control::button:
        SDL_JoystickSetVirtualButton(handle, index, static_cast<Uint8>(value));
        break;
    case Control::hat:
        SDL_JoystickSetVirtualHat(handle, index, static_cast<Uint8>(value));
        break;
    case Control::axis:
        SDL_JoystickSetVirtualAxis(handle, index, static_cast<Sint16>(value));
        break;
    }
}

int restOf(const Case& c) {
    if (c.control != Control::axis) return 0;
    const bool trigger = c.kind == controller && (c.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                                  c.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return trigger ? triggerRest : axisRest;
}

TEST_F(JoypadTest, EachControlCountsWhileHeldAndOnlyThen) {
    for (const Case& c : moves) {
        SCOPED_TRACE(c.name);
        VirtualPad pad = plugIn(c.kind);
        frame();
        EXPECT_EQ(anyPad(), 0) << "at rest";
        setControl(pad.handle, c.control, c.index, c.value);
        frame();
        EXPECT_EQ(anyPad(), c.expected) << "held";
        // A pad is input only when the game asks for joypads.
        EXPECT_EQ(platform::anyInput(platform::inputKeyboard | platform::inputMouse), 0);
        setControl(pad.handle, c.control, c.index, restOf(c));
        frame();
        EXPECT_EQ(anyPad(), 0) << "let go";
        pullOut(pad);
        frame();
    }
}

// An unknown pad's trigger or throttle rests at one end: that is where it was when plugged in,
// not a direction; pushed to the other end it counts.
TEST_F(JoypadTest, AnAxisRestingAtOneEndIsNotInputUntilMoved) {
    VirtualPad pad = plugIn(PadKind::joystick, SDL_JOYSTICK_AXIS_MIN);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(anyPad(), 0);
    SDL_JoystickSetVirtualAxis(pad.handle, throttleAxis, SDL_JOYSTICK_AXIS_MAX);
    frame();
    EXPECT_EQ(anyPad(), counts);
    pullOut(pad);
}

TEST_F(JoypadTest, APadPluggedInAfterStartCounts) {
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(anyPad(), 0);
    for (PadKind kind : {PadKind::joystick, PadKind::controller}) {
        VirtualPad pad = plugIn(kind);
        SDL_JoystickSetVirtualButton(pad.handle, 0, 1);
        frame();
        EXPECT_EQ(anyPad(), counts);
        pullOut(pad);
        frame();
    }
}

TEST_F(JoypadTest, APadPulledOutWhileHeldStopsCounting) {
    VirtualPad held = plugIn(PadKind::controller);
    VirtualPad idle = plugIn(PadKind::joystick);
    frame();
    SDL_JoystickSetVirtualButton(held.handle, SDL_CONTROLLER_BUTTON_B, 1);
    frame();
    ASSERT_EQ(anyPad(), counts);
    pullOut(held);
    frame();
    EXPECT_EQ(anyPad(), 0);
    // The pad left in still counts.
    SDL_JoystickSetVirtualHat(idle.handle, 0, SDL_HAT_RIGHT);
    frame();
    EXPECT_EQ(anyPad(), counts);
    pullOut(idle);
}

// A pad pulled out gives its place back: plugging pads in and out all evening never leaves a
// new one unread.
TEST_F(JoypadTest, PadsPluggedInAndOutManyTimesEachCount) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        VirtualPad pad = plugIn(round % 2 == 0 ? PadKind::joystick : PadKind::controller);
        frame();
        SDL_JoystickSetVirtualButton(pad.handle, 1, 1);
        frame();
        EXPECT_EQ(anyPad(), counts);
        pullOut(pad);
        frame();
        EXPECT_EQ(anyPad(), 0);
    }
}

}  // namespace
