#!/usr/bin/env bash
# Builds the 64-bit Windows release, build-windows/milfeda-windows-x64.zip, with Debian's
# MinGW-w64 cross compiler and static libraries built from Debian's sources (cached under
# ~/.cache/milfeda). With --test it also builds the Windows tests and runs them under Wine:
# the unit tests, a check of the zip, and the Linux end-to-end tests driving the released exe.
# --build-tests builds them only; --packages prints the Debian packages it and its tests need.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make pkg-config python3 python3-fonttools fonts-noto-cjk dpkg-dev
          g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev)
# Wine; --test also installs what building the Linux end-to-end tests needs (setup.sh --e2e).
testPackages=(wine wine64 xvfb)

# testing: 0 the release only, 1 with the tests built, 2 with the tests built and run.
testing=0
case "${1:-}" in
    "") ;;
    --build-tests) testing=1 ;;
    --test) testing=2 ;;
    --packages) printf '%s\n' "${packages[@]}" "${testPackages[@]}"; bash scripts/setup.sh --e2e --list; exit 0 ;;
    *) echo "usage: $0 [--build-tests | --test | --packages]" >&2; exit 2 ;;
esac
started=$SECONDS
build=build-windows
jobs="$(nproc)"

# --- What it needs from Debian ----------------------------------------------------------------
[[ $testing -ge 1 ]] && packages+=("${testPackages[@]}")
# shellcheck source=scripts/lib/debianPackages.sh
source scripts/lib/debianPackages.sh
installDebianPackages windows "${packages[@]}"

# --- The libraries, then the game ---------------------------------------------------------------
# shellcheck source=scripts/lib/windowsDeps.sh
source scripts/lib/windowsDeps.sh
deps=$(windowsDeps)
echo "windows: libraries in $deps ($((SECONDS - started)) s so far)"
licenceTrees=$(windowsDepsLicenceTrees | paste -sd ';')

# CMake keeps where it found each library; new libraries (another version, another compiler)
# mean finding them all again, or the build would go on with the old ones.
if [[ -f $build/CMakeCache.txt ]] &&
   grep -o "${deps%-*}-[0-9a-f]*" "$build/CMakeCache.txt" | grep -qvx "$deps"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows-toolchain.cmake" \
    -DMILFEDA_TARGET=windows -DMILFEDA_WINDOWS_DEPS="$deps" -DMILFEDA_LICENCE_TREES="$licenceTrees" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMILFEDA_TESTS=$([[ $testing -ge 1 ]] && echo ON || echo OFF) -DMILFEDA_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/lib/wine.sh" >/dev/null
cmake --build "$build" -j"$jobs"
echo "windows: $build/milfeda-windows-x64.zip ($(stat -c %s "$build/milfeda-windows-x64.zip") bytes)" \
     "in $((SECONDS - started)) s"
[[ $testing -eq 2 ]] || exit 0

# --- Tests under Wine ------------------------------------------------------------------------------
# The end-to-end tests are the Linux build's, driving the Windows exe under Wine: in build/ when
# that already has them (after scripts/test.sh nothing is built again), else in build-e2e/
# (scripts/lib/linuxBuild.sh).
bash scripts/setup.sh --e2e
source scripts/lib/linuxBuild.sh
e2eBuild=$(linuxBuild e2e -DMILFEDA_TARGET=linux -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMILFEDA_SANITIZE=OFF -DMILFEDA_TESTS=ON)
cmake --build "$e2eBuild" -j"$jobs" --target e2e_tests
bash tests/windows/runTests.sh "$build" "$e2eBuild/tests/e2e/e2e_tests"
echo "windows: built and tested in $((SECONDS - started)) s"
