#!/usr/bin/env bash
# The portable Linux archive's libraries, built static inside a Debian 11 (bullseye) chroot so
# that the program needs no newer C library than 2.31: zlib, libpng, FreeType, SDL2 and
# SDL2_ttf, from the same Debian source packages (bookworm's) as the Windows and web builds,
# once per set of versions (scripts/lib/linuxArchiveLibraries.sh is the recipe).
#
#   source scripts/lib/linuxArchiveDeps.sh
#   root=$(linuxArchiveChroot)       # the build chroot (scripts/lib/debianChroot.sh)
#   prefix=$(linuxArchiveDeps)       # e.g. ~/.cache/milfeda/linux-1a2b3c4d5e6f
#
# The prefix's name is a hash of the source versions, the chroot's name and this file. Inside
# the chroot it is seen as /deps, the path its CMake and pkg-config files name.

linuxArchiveDepsRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/lib/debianChroot.sh
source "$linuxArchiveDepsRoot/scripts/lib/debianChroot.sh"

linuxArchiveSuite=bullseye
linuxArchiveSources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf)
# The compiler, python3 for the sources the game's build writes (cmake/pictureFiles.py,
# cmake/sjisTable.py), and the headers SDL needs to build its X11, Wayland, OpenGL, sound, D-Bus
# and udev parts; SDL loads all of their libraries at run time, so none is linked. The
# fontconfig and Xlib headers are the game's own, for the same loading (loadedLibraries.cpp).
linuxArchiveChrootPackages=(build-essential cmake make pkg-config python3
    libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev
    libwayland-dev wayland-protocols libxkbcommon-dev libegl-dev libgl-dev libgles-dev
    libasound2-dev libpulse-dev libdbus-1-dev libudev-dev libfontconfig-dev)
linuxArchiveJobs=${MILFEDA_JOBS:-$(nproc)}

linuxArchiveChroot() {
    debianChroot "$linuxArchiveSuite" "${linuxArchiveChrootPackages[@]}"
}

linuxArchiveDepsKey() {
    local chroot=$1 package versions=""
    for package in "${linuxArchiveSources[@]}"; do
        versions+="$package=$(debianSourceVersion "$package") " || return 1
    done
    versions+="chroot=${chroot##*/} "
    versions+="recipe=$(sha256sum "${BASH_SOURCE[0]}" "$linuxArchiveDepsRoot/scripts/lib/linuxArchiveLibraries.sh" |
        cut -c1-64 | tr '\n' ' ')"
    printf '%s' "$versions" | sha256sum | cut -c1-12
}

# Prints the prefix, building it first when this set of versions has none yet.
linuxArchiveDeps() {
    local chroot key
    chroot=$(linuxArchiveChroot) || return 1
    key=$(linuxArchiveDepsKey "$chroot") || return 1
    local prefix=$milfedaCache/linux-$key
    mkdir -p "$milfedaCache"
    local lock
    exec {lock}>"$milfedaCache/linux.lock"
    flock "$lock"
    if [[ ! -f $prefix/.complete ]]; then
        rm -rf "$milfedaCache/linux-$key.partial-"*
        local work started=$SECONDS sources=() package
        work=$(mktemp -d "$milfedaCache/linux-$key.partial-XXXXXX") || return 1
        for package in "${linuxArchiveSources[@]}"; do
            sources+=("$(debianSource "$package")") || return 1
        done
        # Built for /deps inside the chroot, the path its CMake files and the game's build
        # name; the work folder is bound there.
        mkdir -p "$work/prefix"
        debianChrootRun "$chroot" --bind "$linuxArchiveDepsRoot" --bind "$milfedaCache" \
            --bind "$work/prefix:/deps" -- / \
            bash "$linuxArchiveDepsRoot/scripts/lib/linuxArchiveLibraries.sh" "$work" /deps \
            "${sources[@]}" || return 1
        touch "$work/prefix/.complete"
        rm -rf "$prefix"
        mv "$work/prefix" "$prefix"
        rm -rf "$work"
        echo "linux archive: libraries built in $((SECONDS - started)) s into $prefix" >&2
    fi
    exec {lock}>&-
    echo "$prefix"
}
