#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository's root. It builds
# in build/ when that is new or already an optimised Linux build without sanitizers (the test
# command's is), else in build-play/ (scripts/lib/linuxBuild.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/lib/linuxBuild.sh
build=$(linuxBuild play -DMILFEDA_TARGET=linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_SANITIZE=OFF \
    -- -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=OFF)
cmake --build "$build" -j"$(nproc)" --target milfeda
exec "$build/milfeda"
