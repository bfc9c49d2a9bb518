#!/usr/bin/env bash
# Builds the game and its benchmarks and runs them all: the floor and the game side by side
# in one private Xvfb (ratios, pacing, latency, allocations), what each screen costs the game
# and the X server against the bare window, then the chase step and the text column alone.
# Prints figures only; docs/performance.md says what they mean.
# Usage: bash bench/run.sh [--reps N] [--seconds S] [--clicks N] [--no-callgrind]
#        bash bench/run.sh --scenes [--rounds N] [--seconds S] [--game LABEL=PATH]...
# --scenes runs the screens' costs alone (a few minutes); each --game adds a build to measure
# in the same rounds (paths from the repository's root), in place of the one built here.
# BUILD_DIR picks the build folder (default build-bench), JOBS the parallel compiles (default 2).
# The game measured is the one built here, unless MILFEDA_PROGRAM names another (and
# MILFEDA_PROGRAM_WRAPPER a command it runs under): see support/program.h.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=ON > /dev/null
export MILFEDA_PROGRAM="${MILFEDA_PROGRAM:-$(realpath "$build/milfeda")}"

if [ "${1:-}" = --scenes ]; then
    shift
    cmake --build "$build" -j"${JOBS:-2}" --target milfeda milfeda_scene_bench > /dev/null
    echo "== What each screen costs the game and the X server, against the bare window (takes a few minutes)"
    "$build/bench/milfeda_scene_bench" "$@"
    exit
fi

cmake --build "$build" -j"${JOBS:-2}" \
    --target milfeda milfeda_bench_runner milfeda_scene_bench chase_bench text_bench > /dev/null
echo "== The game against the floor (one Xvfb, runs in alternation; takes a few minutes)"
"$build/bench/milfeda_bench_runner" "$@"
echo
echo "== What each screen costs the game and the X server, against the bare window"
"$build/bench/milfeda_scene_bench"
echo
echo "== updateChase alone, through the fake platform"
"$build/bench/chase_bench" --benchmark_color=false
echo
echo "== The text column alone: cached lines against rasterising every frame"
"$build/bench/text_bench" --benchmark_color=false
