#!/usr/bin/env bash
# Writes tests/golden/session.trace anew from tests/golden/session.script, for a change to what
# the game does that is meant: review the trace's diff like code before committing it.
#
#   bash scripts/regenerateTrace.sh
#
# Builds in build/ when that is new or already has the tests without sanitizers (after
# scripts/test.sh, nothing is built again), else in build-trace/
# (scripts/lib/linuxBuild.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/linuxBuild.sh
build=$(linuxBuild trace -DMILFEDA_TARGET=linux -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMILFEDA_SANITIZE=OFF -DMILFEDA_TESTS=ON)
cmake --build "$build" -j"$(nproc)" --target game_tests
MILFEDA_REGENERATE_TRACE=1 "$build/tests/game_tests" --gtest_filter='GoldenTrace.*'
git --no-pager diff --stat -- tests/golden/session.trace
