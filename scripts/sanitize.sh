#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit and end-to-end tests; any finding fails
# (on Wayland, any but a leak: see below).
# --build-only builds them only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests

# Its own build folder, configured every time, so whatever ran before does not matter.
build=build-asan
jobs="$(nproc)"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=ON -DMILFEDA_SANITIZE=ON -DMILFEDA_BENCH=OFF
# The build leaves out, by itself, the tests that replace malloc (AddressSanitizer must own it)
# and the install and package tests, which check where files go, not memory.
cmake --build "$build" -j"$jobs"
[[ "${1:-}" == --build-only ]] && exit 0

# Sanitizer runtimes read these in every process, the game started by the end-to-end tests
# included. An allocation over 512 MB would be a bound missing somewhere, so it is a finding too.
supp="$PWD/tests/sanitizers/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:max_allocation_size_mb=512:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
# The game the end-to-end tests start keeps the libraries it loads until it exits
# (tests/sanitizers/keepLoaded.c), after AddressSanitizer's runtime, which must come first.
cc -shared -fPIC -O2 -o "$build/keepLoaded.so" tests/sanitizers/keepLoaded.c
export MILFEDA_PROGRAM_WRAPPER="env LD_PRELOAD=$(cc -print-file-name=libasan.so):$PWD/$build/keepLoaded.so"
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE wayland
# SDL 2.26's Wayland backend leaves a few blocks of its own behind (about 900 bytes, in SDL and
# libwayland-client, with no frame of ours) when the game quits on a signal straight after a
# wait on the connection. So the Wayland tests run with every access and undefined behaviour
# checked, without the leak check, which the same game passes under X11.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --test-dir "$build" --output-on-failure -j"$jobs" -L wayland
