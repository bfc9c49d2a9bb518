#!/usr/bin/env bash
# The portable archive's libraries, static, built inside its Debian 11 chroot
# (scripts/lib/linuxArchiveDeps.sh enters it, with the repository and the cache bound at their
# own paths). Their licences ship from the same trees (packaging/licences.py).
#
#   linuxArchiveLibraries.sh WORK PREFIX ZLIB PNG FREETYPE SDL TTF
set -euo pipefail
jobs=${MILFEDA_JOBS:-$(nproc)}
# Code that goes into a position-independent program, optimised as the libraries' own
# release builds are.
export CFLAGS="-O2 -fPIC" CXXFLAGS="-O2 -fPIC"

# Configures, builds and installs one CMake tree, quietly unless it fails.
cmakeBuild() {
    local name=$1 source=$2
    shift 2
    local log=$work/$name.log started=$SECONDS
    echo "linux archive: building $name" >&2
    cmake -S "$source" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "linux archive: building $name failed; its log is $log" >&2
        return 1
    }
    echo "linux archive: $name built in $((SECONDS - started)) s" >&2
}

work=$1 prefix=$2 zlib=$3 png=$4 freetype=$5 sdl=$6 ttf=$7
# This CMake is older than ZLIB_USE_STATIC_LIBS, and the chroot has Debian's shared
# libraries' headers too (for fontconfig's): every library is named by its file.
zlibFiles=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
freetypeFiles=(-DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
               -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2")

# zlib's configure writes into its tree: a copy of it.
cp -a "$zlib" "$work/zlib"
(cd "$work/zlib" && ./configure --static --prefix="$prefix" && make -j"$jobs" libz.a &&
    make install) >"$work/zlib.log" 2>&1 || { tail -n 40 "$work/zlib.log" >&2; exit 1; }
cmakeBuild libpng "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON "${zlibFiles[@]}"
# Every font format FreeType reads, as the face may be any Japanese face the system has;
# zlib the one above (FreeType's own copy would clash with it in the link); no HarfBuzz,
# as the column draws one glyph per cell and shapes nothing.
cmakeBuild freetype "$freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "${zlibFiles[@]}"
# As SDL's own release is built: X11, Wayland, OpenGL, the sound servers, D-Bus and udev
# all loaded at run time when the system has them.
cmakeBuild sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF
cmakeBuild sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "${freetypeFiles[@]}" "${zlibFiles[@]}"
