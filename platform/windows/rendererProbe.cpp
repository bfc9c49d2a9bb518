// The OpenGL probe on Windows: OpenGL asked in a second copy of the game, started for that
// alone, whose answer is its exit code.
#include "platform/target.h"

#include <SDL_hints.h>
#include <windows.h>

#include <cwchar>

#include "platform/internal.h"
#include "platform/windows/displayAdapter.h"

namespace platform {

namespace {

// Set in the copy's environment; its presence makes the copy a probe (see openGlIsHardware).
constexpr const wchar_t* probeVariable = L"MILFEDA_OPENGL_PROBE";
constexpr UINT answerHardware = 72;  // "H", small enough to pass through Wine to a Unix parent
constexpr UINT answerSoftware = 83;  // "S"
constexpr DWORD probeTimeoutMs = 3000;

// As on Linux the question is asked in another process: an OpenGL driver, once loaded, stays
// for the life of the process (about 170 MB under Wine, whose OpenGL is the host's software
// rasteriser). Windows has no fork, so the exe is started again with the variable set.
// Any doubt (no answer in time, a crash, a missing driver) means software.
bool askOpenGlInCopy() {
    constexpr DWORD maxPathUnits = 4096;
    wchar_t program[maxPathUnits];
    const DWORD units = GetModuleFileNameW(nullptr, program, maxPathUnits);
    if (units == 0 || units >= maxPathUnits) return false;
    // CreateProcessW may write into the command line, so it is a copy: the path, quoted.
    wchar_t commandLine[maxPathUnits + 3] = L"\"";
    std::wcscat(commandLine, program);
    std::wcscat(commandLine, L"\"");

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION copy = {};
    // The copy inherits the environment; the variable is ours alone, so it is simply removed after.
    SetEnvironmentVariableW(probeVariable, L"1");
    const BOOL started = CreateProcessW(program, commandLine, nullptr, nullptr, FALSE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &copy);
    SetEnvironmentVariableW(probeVariable, nullptr);
    if (!started) return false;
    DWORD answer = answerSoftware;
    if (WaitForSingleObject(copy.hProcess, probeTimeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(copy.hProcess, &answer)) {
        TerminateProcess(copy.hProcess, answerSoftware);
        answer = answerSoftware;
    }
    CloseHandle(copy.hThread);
    CloseHandle(copy.hProcess);
    return answer == answerHardware;
}

// Without a graphics card there is no hardware OpenGL to find, and asking costs seconds under
// Wine (its OpenGL is the host's software rasteriser), so the question is only asked where
// the primary display hangs on a graphics maker's PCI device.
bool displayHasAGraphicsCard() {
    DISPLAY_DEVICEW device = {};
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i) {
        if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) return namesAGraphicsCard(device.DeviceID);
    }
    return false;
}

}  // namespace

bool openGlIsHardware() {
    // In the copy, init() comes here before anything is shown: it answers and ends.
    if (GetEnvironmentVariableW(probeVariable, nullptr, 0) != 0)
        ExitProcess(openGlDrawsInHardware() ? answerHardware : answerSoftware);
    if (!displayHasAGraphicsCard() || !askOpenGlInCopy()) return false;
    // SDL's first choice on Windows would be Direct3D; the answer is about OpenGL, so OpenGL
    // is what the accelerated renderer uses.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    return true;
}

}  // namespace platform
