#!/usr/bin/env bash
# Builds the PNG decoder's fuzz target with clang and fuzzes it for a bounded time; fails on any finding.
# MILFEDA_FUZZ_SECONDS sets the time (default 60). A finding is kept in build-fuzz/findings/.
# --build-only builds it only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests

# The versioned compiler that setup.sh installs with its matching runtime (libclang-rt-14-dev):
# a plain clang++ may be another version, whose libFuzzer is not installed.
cxx=clang++-14
fuzzerRuntime="$("$cxx" -print-file-name=libclang_rt.fuzzer-x86_64.a)"
if [[ ! -f "$fuzzerRuntime" ]]; then
    echo "fuzz: $cxx has no libFuzzer runtime (Debian package libclang-rt-14-dev)" >&2
    exit 1
fi

seconds="${MILFEDA_FUZZ_SECONDS:-60}"
# Its own build folder, configured every time: the decoder and the file reading as the game's
# platform library builds them (fuzz/CMakeLists.txt), with libFuzzer's driver and both sanitizers.
build=build-fuzz
CC=${cxx/++/} CXX=$cxx cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_FUZZ=ON \
    -DMILFEDA_SANITIZE=ON -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target png_decode_fuzz
[[ "${1:-}" == --build-only ]] && exit 0
mkdir -p "$build/findings"

# libFuzzer adds what it finds to its corpus folder: it works on a copy, never on fuzz/corpus.
corpus="$(mktemp -d "${TMPDIR:-/tmp}/milfeda-fuzz-XXXXXX")"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/*.png "$corpus/"
log="$build/fuzz.log"

status=0
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
"$build/fuzz/png_decode_fuzz" "$corpus" \
    -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=5 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$build/findings/" >"$log" 2>&1 || status=$?

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
if [[ $status -ne 0 || -z "$executions" ]]; then
    tail -n 60 "$log"
    echo "fuzz: FAILED (status $status); the input that found it is in $build/findings/" >&2
    exit 1
fi
echo "fuzz: ${executions} executions in ${seconds} s, no crash, leak, out-of-memory or timeout" \
     "(corpus grew from $(ls fuzz/corpus | wc -l) to $(ls "$corpus" | wc -l) inputs)"
