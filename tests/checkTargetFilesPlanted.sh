#!/usr/bin/env bash
# checkTargetFiles.sh must fail on each kind of fault it is there for: each line below is
# planted in turn in a copy of platform/window.cpp, and the check must refuse every copy.
set -u
root=${1:?repository root}
check="$(dirname "$0")/checkTargetFiles.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/milfeda-plant-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/platform" "$work/platform"
bash "$check" "$work" >/dev/null || { echo "the unplanted copy already fails"; exit 1; }

plants=(
    'const pid_t child = fork();'
    'while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}'
    'static iconv_t converter = iconv_open("UTF-8", "CP932");'
    'if (!FcInit()) return false;'
    'signal(SIGHUP, SIG_IGN);'
    'sigaction(SIGHUP, &action, nullptr);'
    'const int fd = open(path, O_RDONLY | O_CLOEXEC);'
    '#ifdef _WIN32'
    '#if defined(__EMSCRIPTEN__)'
    '#include <unistd.h>'
    '#include <fontconfig/fontconfig.h>'
    '#include "sjis.h"'
    '#include <X11/Xlib.h>'
    '#include <SDL_syswm.h>'
    '#include <wayland-client.h>'
)
status=0
for plant in "${plants[@]}"; do
    cp "$root/platform/window.cpp" "$work/platform/window.cpp"
    printf '%s\n' "$plant" >> "$work/platform/window.cpp"
    if bash "$check" "$work" >/dev/null; then
        echo "not caught: $plant"
        status=1
    fi
done
exit $status
