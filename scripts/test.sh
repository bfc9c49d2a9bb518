#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Each stage says its name as
# it starts and its time as it ends: the first run builds libraries for minutes on end.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
# Runs one stage: its name before, its time after, and the whole run's time so far.
stage() {
    local name=$1
    shift
    local from=$SECONDS
    echo "=== ${name}: started"
    "$@"
    echo "=== ${name}: done in $((SECONDS - from)) s (${SECONDS}s since the start)"
}

stage "set-up (Debian packages)" bash scripts/setup.sh --tests
stage "build" bash -c 'cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=ON -DMILFEDA_BENCH=ON &&
                      cmake --build build -j"$(nproc)"'
stage "tests (CTest)" ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Windows release, cross-built, with its tests under Wine (the end-to-end tests above
# drive the Windows exe too).
stage "Windows: build and tests under Wine" bash scripts/windows.sh --test
# The web page, built with Emscripten, and its tests in headless Chromium.
stage "web: build and tests in Chromium" bash scripts/web.sh --test
# Robustness: the tests again under the sanitizers, the PNG decoder fuzzed for a minute,
# and a played session of the game under valgrind.
stage "sanitizers" bash scripts/sanitize.sh
stage "fuzzing" bash scripts/fuzz.sh
stage "valgrind" bash scripts/memcheck.sh
echo "=== all tests passed in $((SECONDS - started)) s"
