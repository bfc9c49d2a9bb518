#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository's root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=OFF
cmake --build build -j"$(nproc)" --target milfeda
exec ./build/milfeda
