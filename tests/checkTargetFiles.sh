#!/usr/bin/env bash
# What differs between targets stays in platform/<target>/ (or the folders several targets share,
# listed by their target.cmake): the shared platform files call no process, signal, sleep,
# character-set or font-lookup API of one system, test for no system, reach no window system
# under SDL (X11, Wayland, SDL_syswm), and include only "platform/..." headers of their own.
set -u
root=${1:?repository root}
shared=("$root"/platform/*.h "$root"/platform/*.cpp)
# A wrong root would find no files and so no faults: make sure the files are there.
[[ -f "$root/platform/platform.h" && -f "$root/platform/target.h" ]] || { echo "missing $root/platform"; exit 1; }
status=0
if grep -nE '\b(fork|clock_nanosleep|nanosleep|usleep|iconv(_open)?|signal|sigaction|pipe2?|waitpid|open|stat|fstat)\s*\(|\bFc[A-Z][A-Za-z]*\s*\(' "${shared[@]}"; then
    echo "platform/: a system call of one target in a shared file; it belongs in platform/<target>/"
    status=1
fi
if grep -nE '#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__EMSCRIPTEN__|__linux__|__unix__|__APPLE__)' "${shared[@]}"; then
    echo "platform/: a test for the system in a shared file; pick a per-target file in CMake instead"
    status=1
fi
if grep -nE '#include *<(unistd|fcntl|poll|signal|iconv|windows|emscripten[^>]*|fontconfig/[^>]*|sys/[^>]*)\.h>' "${shared[@]}"; then
    echo "platform/: a system header in a shared file"
    status=1
fi
if grep -nE '#include *<(SDL_syswm|X11/[^>]*|wayland-[^>]*|xkbcommon/[^>]*)\.h>' "${shared[@]}"; then
    echo "platform/: a window system's header in a shared file; SDL is the shared files' only window"
    status=1
fi
# A target's entry point includes the game's loop too (checkLayering.sh allows it nothing else).
if grep -rnE '#include *"' "$root"/platform | grep -vE '#include *"platform/' |
    grep -vE '^[^:]*/platform/[^/]+/main\.cpp:[0-9]+:#include "app/runGame\.h"$'; then
    echo "platform/: include the platform's own headers as \"platform/...\""
    status=1
fi
exit $status
