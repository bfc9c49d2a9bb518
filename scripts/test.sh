#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=ON -DMILFEDA_BENCH=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Windows release, cross-built, with its tests under Wine (the end-to-end tests above
# drive the Windows exe too).
bash scripts/windows.sh --test
# The web page, built with Emscripten, and its tests in headless Chromium.
bash scripts/web.sh --test
# Robustness: the tests again under the sanitizers, the PNG decoder fuzzed for a minute,
# and a played session of the game under valgrind.
bash scripts/sanitize.sh
bash scripts/fuzz.sh
bash scripts/memcheck.sh
