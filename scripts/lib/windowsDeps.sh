#!/usr/bin/env bash
# Cross-builds the game's libraries for 64-bit Windows, static, from Debian's source packages,
# once per set of versions: SDL2, FreeType, libpng, SDL2_ttf and GoogleTest (for the tests).
# zlib comes built from Debian's libz-mingw-w64-dev.
#
#   source scripts/lib/windowsDeps.sh
#   prefix=$(windowsDeps)    # e.g. ~/.cache/milfeda/windows-1a2b3c4d5e6f (in a subshell, as
#                            # here: a failed build returns without releasing its lock)
#   trees=$(windowsDepsLicenceTrees)   # NAME=TREE lines for packaging/licences.py
#
# The prefix's name is a hash of the source versions, the compiler's and zlib's package
# versions and this file, so any change builds a new one. A build goes to a temporary
# folder renamed into place at the end: a half build never looks done.

windowsDepsRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/lib/debianSource.sh
source "$windowsDepsRoot/scripts/lib/debianSource.sh"

windowsDepsPackages=(libsdl2 freetype libpng1.6 libsdl2-ttf googletest)
windowsDepsToolchain=$windowsDepsRoot/cmake/windows-toolchain.cmake
windowsDepsJobs=${MILFEDA_JOBS:-$(nproc)}

windowsDepsKey() {
    local package versions=""
    for package in "${windowsDepsPackages[@]}"; do
        versions+="$package=$(debianSourceVersion "$package") " || return 1
    done
    versions+="compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix) "
    versions+="runtime=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev) "
    versions+="zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) "
    versions+="recipe=$(sha256sum "${BASH_SOURCE[0]}" "$windowsDepsToolchain" | cut -c1-64 | tr '\n' ' ')"
    printf '%s' "$versions" | sha256sum | cut -c1-12
}

# Configures, builds and installs one CMake source tree into the prefix being built.
windowsDepsCmake() {
    local name=$1 source=$2
    shift 2
    local build=$windowsDepsWork/build-$name
    local started=$SECONDS
    echo "windows: building $name" >&2
    cmake -S "$source" -B "$build" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$windowsDepsToolchain" \
        -DMILFEDA_WINDOWS_DEPS="$windowsDepsStage" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$windowsDepsStage" \
        -DCMAKE_PREFIX_PATH="$windowsDepsStage" \
        -DBUILD_SHARED_LIBS=OFF \
        "$@" >"$windowsDepsWork/$name.log" 2>&1 &&
    cmake --build "$build" -j"$windowsDepsJobs" >>"$windowsDepsWork/$name.log" 2>&1 &&
    cmake --install "$build" >>"$windowsDepsWork/$name.log" 2>&1 || {
        tail -n 40 "$windowsDepsWork/$name.log" >&2
        echo "windows: building $name failed; its log is $windowsDepsWork/$name.log" >&2
        return 1
    }
    echo "windows: $name built in $((SECONDS - started)) s" >&2
}

windowsDepsBuild() {
    local zlibLibrary=/usr/x86_64-w64-mingw32/lib/libz.a
    local zlibInclude=/usr/x86_64-w64-mingw32/include
    local sdl freetype png ttf gtest
    sdl=$(debianSource libsdl2) && freetype=$(debianSource freetype) &&
        png=$(debianSource libpng1.6) && ttf=$(debianSource libsdl2-ttf) &&
        gtest=$(debianSource googletest) || return 1

    # The game draws and reads input only: no sound, so no audio drivers in the exe.
    windowsDepsCmake sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_AUDIO=OFF || return 1
    windowsDepsCmake libpng "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_LIBRARY="$zlibLibrary" -DZLIB_INCLUDE_DIR="$zlibInclude" || return 1
    # FT_REQUIRE_ZLIB: with zlib disabled FreeType compiles its own copy, whose symbols then
    # clash with libz.a in the game's link.
    windowsDepsCmake freetype "$freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$zlibLibrary" -DZLIB_INCLUDE_DIR="$zlibInclude" || return 1
    # Debian's source has no bundled copies: FreeType from above, and no HarfBuzz, which the
    # game's one-glyph-per-cell Japanese text does not need.
    windowsDepsCmake sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$windowsDepsStage/lib/cmake/SDL2" \
        -DZLIB_LIBRARY="$zlibLibrary" -DZLIB_INCLUDE_DIR="$zlibInclude" || return 1
    windowsDepsCmake googletest "$gtest" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON || return 1
}

# The source trees the licences of what the exe links are read from (packaging/licences.py), as
# COMPONENT=TREE lines: the libraries' own, and MinGW-w64's for its runtime and winpthreads,
# which the exe links statically. zlib comes built from libz-mingw-w64, whose source is zlib's
# of the same version; Debian's zlib source package holds the same licence.
windowsDepsLicenceTrees() {
    local pair tree
    for pair in SDL2:libsdl2 SDL2_ttf:libsdl2-ttf FreeType:freetype libpng:libpng1.6 zlib:zlib \
        MinGW-w64-runtime:mingw-w64 winpthreads:mingw-w64; do
        tree=$(debianSource "${pair#*:}") || return 1
        echo "${pair%%:*}=$tree"
    done
}

# Prints the prefix, building it first when this set of versions has none yet.
windowsDeps() {
    local key
    key=$(windowsDepsKey) || return 1
    local prefix=$milfedaCache/windows-$key
    # One build at a time: a second run waits, then finds the libraries done.
    mkdir -p "$milfedaCache"
    local lock
    exec {lock}>"$milfedaCache/windows.lock"
    flock "$lock"
    if [[ ! -f $prefix/.complete ]]; then
        # What a build cut short left behind is of no use to this one.
        rm -rf "$milfedaCache/windows-$key.partial-"*
        windowsDepsWork=$(mktemp -d "$milfedaCache/windows-$key.partial-XXXXXX") || return 1
        windowsDepsStage=$windowsDepsWork/prefix
        local started=$SECONDS
        windowsDepsBuild || return 1
        # Installed text files name the prefix they were built for; point them at the final one.
        grep -rlI --null "$windowsDepsStage" "$windowsDepsStage" |
            xargs -0 -r sed -i "s|$windowsDepsStage|$prefix|g"
        touch "$windowsDepsStage/.complete"
        rm -rf "$prefix"
        mv "$windowsDepsStage" "$prefix"
        rm -rf "$windowsDepsWork"
        echo "windows: libraries built in $((SECONDS - started)) s into $prefix" >&2
    fi
    exec {lock}>&-
    echo "$prefix"
}
