#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests and the check of the zip through
# CTest, and the Linux end-to-end tests driving the released exe, unzipped, under Wine.
#
#   bash tests/windows/runTests.sh BUILD_DIR E2E_TESTS   (scripts/windows.sh --test calls it)
#
# E2E_TESTS is the Linux build's end-to-end test program, used as it is.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?the Windows build folder}
build=$(cd "$build" && pwd)
e2eTests=$(realpath "${2:?the end-to-end test program of a Linux build}")
status=0

# The unit tests make windows (the session-end watcher), so Wine gets a display of its own.
# Wine takes the screen's size from the display its server started on, whatever display a
# program is later started on: a test that needs a larger screen than this one gets a server
# started on a display of that size (startWineSession again).
xvfb=
trap 'wineserver --kill 2>/dev/null || true; [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true' EXIT
startDisplay() {
    [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    rm -f "$build/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$build/xvfb.display" >"$build/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [[ -s $build/xvfb.display ]] && break; sleep 0.1; done
    [[ -s $build/xvfb.display ]] || { echo "windows: Xvfb did not start" >&2; cat "$build/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$build/xvfb.display")
}

# The server stays up between the tests' programs, which then start in a fraction of a second
# instead of several. Wine's own background programs (the desktop, its services) start with the
# first program and keep that program's output open for as long as they run, so they are
# started here, where that output goes nowhere, and not under CTest, which would wait on it.
startWineServer() {
    wineserver --persistent
    wine cmd /c exit >/dev/null 2>&1
}
startWineSession() {
    wineserver --kill 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
    startDisplay "$1"
    startWineServer
}

# One prefix for the whole run, made fresh so nothing from an earlier run (a registry key, a
# font) can make a test pass; 64-bit only, as the game is. A server left from an earlier run
# is stopped first: it would outlive the prefix it served.
export WINEPREFIX=$build/wine-prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -d $WINEPREFIX ]] && { wineserver --kill 2>/dev/null || true; }
rm -rf "$WINEPREFIX"
started=$SECONDS
startDisplay 800x600
wineboot --init >/dev/null 2>&1
wineserver --wait
startWineServer
echo "windows: Wine prefix made in $((SECONDS - started)) s"

# A build that listed no tests would pass with none run.
ctest --test-dir "$build" --output-on-failure --no-tests=error || status=1

# The release as a player gets it: unzipped, and started from its own folder's exe.
release=$build/release
rm -rf "$release"
mkdir -p "$release"
/usr/bin/python3 -m zipfile -e "$build/milfeda-windows-x64.zip" "$release"

# The end-to-end tests bring their own Xvfb for each test. Excluded: the POSIX signals, which
# a Windows program never receives (Wine itself would answer them); Windows asks its
# programs whether the session may end instead, which askToEndSession.exe does. Also the
# window-manager tests of the legacy title, the icon property, full screen and covering: they
# check what the Linux build does on X11 desktops, where Wine keeps its own window handling.
# The scaling tests' full screen by key, for the same reason, and the screen saver, which Wine
# never holds off; GDK_SCALE and the handheld's size, which a Windows frame around the window
# makes smaller there. The desktop's dpi is Wine's LogPixels instead of Xft.dpi.
# And the missing Image/ folder: the exe finds the release's pictures beside it. The cases of a
# copy of it started elsewhere, MILFEDA_LOOKS_BESIDE_PROGRAM, cover it (StartedElsewhere/Neither).
# The games started with no display come last, on their own: the shared Wine server they
# leave behind opens no window for a game started after them.
excluded='InterruptTerminateAndHangUp/Signal.*:DesktopEndToEnd.WindowManagersReadTheTitle*:FullScreen.*:Renderers/Inactive*:GameEndToEnd.MissingImageFolderStillRunsOnBlack'
excluded+=':Renderers/WholeScale.*:Renderers/SharpBilinear.*:ScreenSaver.*:Scales/OpeningSize.*/GdkScale2:Scales/OpeningSize.*/Dpi192OnAHandheld'

# How many tests a filter picks. Names are matched, so a renamed test would otherwise leave a
# run or an exclusion empty without a word.
picked() {
    "$e2eTests" --gtest_list_tests --gtest_filter="$1" | grep -c '^  ' || true
}

if [[ ! -x $e2eTests ]]; then
    echo "windows: no end-to-end tests at $e2eTests" >&2
    status=1
else
    IFS=: read -ra patterns <<< "$excluded"
    for pattern in "${patterns[@]}"; do
        [[ $(picked "$pattern") -gt 0 ]] || { echo "windows: the exclusion $pattern names no end-to-end test" >&2; status=1; }
    done
    # The window's opening size at 144 and 192 dpi wants a screen with room for 1280x960 (the
    # cases' own, 1600x1200).
    large='Scales/OpeningSize.*'
    for filter in "-$excluded:$large:Displays/NoDisplay.*" "$large-$excluded" "Displays/NoDisplay.*"; do
        if [[ $(picked "$filter") -eq 0 ]]; then
            echo "windows: the filter $filter picks no end-to-end test" >&2
            status=1
            continue
        fi
        [[ $filter == "$large-$excluded" ]] && startWineSession 1600x1200
        MILFEDA_LOOKS_BESIDE_PROGRAM=1 \
        MILFEDA_PROGRAM="$release/milfeda/milfeda.exe" \
        MILFEDA_PROGRAM_WRAPPER="$PWD/scripts/lib/wine.sh" \
        MILFEDA_END_SESSION_COMMAND="$PWD/scripts/lib/wine.sh $build/bin/askToEndSession.exe" \
        MILFEDA_DESKTOP_DPI_COMMAND="$PWD/scripts/lib/wine.sh reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /f /d" \
            "$e2eTests" --gtest_filter="$filter" || status=1
    done
fi

[[ $status -eq 0 ]] || { echo "windows: tests FAILED" >&2; exit 1; }
echo "windows: all tests passed"
