#!/usr/bin/env bash
# Builds the game and its benchmarks and runs them all: the floor and the game side by side
# in one private Xvfb (ratios, pacing, latency, allocations), what each screen costs the game
# and the X server against the bare window, the game on displays of 30 to 240 Hz, then the
# chase step and the text column alone.
# Prints figures only; docs/performance.md says what they mean.
# Usage: bash bench/run.sh [--reps N] [--seconds S] [--clicks N] [--no-callgrind]
#        bash bench/run.sh --scenes [--rounds N] [--seconds S] [--game LABEL=PATH]...
#        bash bench/run.sh --sizes [--rounds N] [--seconds S] [--game LABEL=PATH]...
#        bash bench/run.sh --rates [--rounds N] [--seconds S]
#        bash bench/run.sh --wayland [--rounds N] [--seconds S]
#        bash bench/run.sh --startup [ARCHIVE] [--rounds N]
# --scenes runs the screens' costs alone (a few minutes); each --game adds a build to measure
# in the same rounds (paths from the repository's root), in place of the one built here.
# --sizes runs a chase at level 1 and the still menu with the game full screen on screens of
# 640x480, 1280x960, 1920x1080, 3840x2160 and 1280x800 (sharp bilinear), in turn in the same
# rounds (about seven minutes a round for two builds); --game as for --scenes.
# --rates runs the game on displays of 30 to 240 Hz alone (X.Org's dummy driver; two minutes a
# round): its walking speed, its CPU and the X server's in a chase, and its wake-ups at rest.
# --wayland runs the game on a headless sway alone (about nine minutes with the defaults): its
# wake-ups at rest and a chase's CPU at output scales 1, 1.5 and 2.
# --startup times the portable Linux archive's program (default
# build-linux-archive/milfeda-linux-x86_64.tar.gz, unpacked here) to the menu on the screen
# against the build made here, the one the Debian package is made from.
# BUILD_DIR picks the build folder (default build-bench), JOBS the parallel compiles (default:
# one a processor).
# The game measured is the one built here, unless MILFEDA_PROGRAM names another (and
# MILFEDA_PROGRAM_WRAPPER a command it runs under): see support/program.h.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=ON > /dev/null
export MILFEDA_PROGRAM="${MILFEDA_PROGRAM:-$(realpath "$build/milfeda")}"

# One benchmark alone: its program, its heading, then the options it takes.
alone() {
    local program=$1 heading=$2
    shift 2
    cmake --build "$build" -j"${JOBS:-$(nproc)}" --target milfeda "$program" > /dev/null
    echo "== $heading (takes a few minutes)"
    "$build/bench/$program" "$@"
    exit
}
case "${1:-}" in
--scenes) shift; alone milfeda_scene_bench "What each screen costs the game and the X server, against the bare window" "$@" ;;
--sizes)
    shift
    alone milfeda_scene_bench "What the window's size costs the game and the X server" \
        --size 640x480 --size 1280x960 --size 1920x1080 --size 3840x2160 --size 1280x800 "$@" ;;
--rates) shift; alone milfeda_rate_bench "The game on displays of 30 to 240 Hz, on either renderer" "$@" ;;
--wayland) shift; alone milfeda_wayland_bench "The game on a native Wayland desktop (a headless sway)" "$@" ;;
--startup)
    shift
    archive=build-linux-archive/milfeda-linux-x86_64.tar.gz
    [[ -n ${1:-} && $1 != --* ]] && { archive=$1; shift; }
    rm -rf "$build/archive" && mkdir -p "$build/archive" && tar -xzf "$archive" -C "$build/archive"
    alone milfeda_startup_bench "Start-up: the portable archive against the Debian package's build" \
        --game "deb=$MILFEDA_PROGRAM" --game "archive=$PWD/$build/archive/milfeda/milfeda" "$@" ;;
esac

cmake --build "$build" -j"${JOBS:-$(nproc)}" \
    --target milfeda milfeda_bench_runner milfeda_scene_bench milfeda_rate_bench milfeda_wayland_bench \
    chase_bench text_bench > /dev/null
echo "== The game against the floor (one Xvfb, runs in alternation; takes a few minutes)"
"$build/bench/milfeda_bench_runner" "$@"
echo
echo "== What each screen costs the game and the X server, against the bare window"
"$build/bench/milfeda_scene_bench"
echo
echo "== The game on displays of 30 to 240 Hz, on either renderer"
"$build/bench/milfeda_rate_bench"
echo
echo "== The game on a native Wayland desktop (a headless sway)"
"$build/bench/milfeda_wayland_bench"
echo
echo "== updateChase alone, through the fake platform"
"$build/bench/chase_bench" --benchmark_color=false
echo
echo "== The text column alone: cached lines against rasterising every frame"
"$build/bench/text_bench" --benchmark_color=false
