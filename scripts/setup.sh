#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and package (and, with --tests, to
# run every test; with --e2e, to build and run the end-to-end tests alone, as the Windows tests
# do), with any more packages named after the options, all in one go.
#
#   bash scripts/setup.sh [--tests | --e2e] [package...] [--list]
set -euo pipefail

# file and dpkg-dev: cpack -G DEB needs file and dpkg-shlibdeps to build the package.
# libx11-dev: the game writes its legacy window title through Xlib, and waits on the X
# connection or (libwayland-dev) the Wayland one.
# python3-fonttools and fonts-noto-cjk: the build cuts the game's own face, for systems without
# a Japanese face, from Noto Sans CJK (packaging/subsetFont.py).
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev
          libfontconfig-dev libx11-dev libwayland-dev fonts-ipafont-gothic file dpkg-dev
          python3 python3-fonttools fonts-noto-cjk)
# tests: 0 none, 1 the end-to-end tests, 2 every test.
tests=0
list=0
more=()
for argument in "$@"; do
    case $argument in
        --tests) tests=2 ;;
        --e2e) [[ $tests -eq 2 ]] || tests=1 ;;
        --list) list=1 ;;
        -*) echo "usage: bash scripts/setup.sh [--tests | --e2e] [package...] [--list]" >&2; exit 2 ;;
        *) more+=("$argument") ;;
    esac
done
if [[ $tests -ge 1 ]]; then
    # What building the Linux tests and running the end-to-end ones take. openbox: the window
    # manager some end-to-end tests run the game under. libxdamage-dev: an end-to-end test
    # watches the game's window for drawing through X's DAMAGE extension.
    packages+=(googletest libgtest-dev xvfb libxtst-dev libxdamage-dev openbox)
fi
if [[ $tests -eq 2 ]]; then
    packages+=(libbenchmark-dev valgrind desktop-file-utils lintian appstream git)
    # The fuzzer: a clang and the runtime of that same version (libFuzzer and the sanitizers
    # live in the runtime); scripts/fuzz.sh calls clang++-14 by name.
    packages+=(clang-14 libclang-rt-14-dev)
    # X.Org's dummy driver reports a refresh rate (Xvfb none): the game's speed at 30 to 240 Hz.
    packages+=(xserver-xorg-core xserver-xorg-video-dummy)
    # Native Wayland: a headless sway (its pixman renderer needs no GPU) and grim to read its
    # output back; the tests' own client types and clicks through sway's virtual keyboard and
    # pointer (wayland-scanner, xkbcommon's keymap) and reads swaymsg's JSON. The game's OpenGL
    # there is Mesa's, through EGL.
    packages+=(sway grim libwayland-bin libxkbcommon-dev nlohmann-json3-dev libegl-mesa0
               libgl1-mesa-dri)
fi
packages+=(${more[@]+"${more[@]}"})
# --list prints the packages instead of installing them.
if [[ $list -eq 1 ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

# shellcheck source=scripts/lib/debianPackages.sh
source "$(dirname "$0")/lib/debianPackages.sh"
installDebianPackages setup "${packages[@]}"
