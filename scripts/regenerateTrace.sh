#!/usr/bin/env bash
# Writes tests/golden/session.trace anew from tests/golden/session.script, for a change to what
# the game does that is meant: review the trace's diff like code before committing it.
#
#   bash scripts/regenerateTrace.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -DMILFEDA_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target game_tests
MILFEDA_REGENERATE_TRACE=1 "$build/tests/game_tests" --gtest_filter='GoldenTrace.*'
git --no-pager diff --stat -- tests/golden/session.trace
