#!/usr/bin/env bash
# Builds the PNG decoder's fuzz target with clang and fuzzes it for a bounded time; fails on any finding.
# MILFEDA_FUZZ_SECONDS sets the time (default 60). A finding is kept in build-fuzz/findings/.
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
build=build-fuzz
mkdir -p "$build/findings"

# The decoder exactly as the game builds it, with libFuzzer's driver and both sanitizers.
# shellcheck disable=SC2046  # pkg-config prints several words on purpose
"$cxx" -std=c++17 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
    -I. fuzz/pngDecodeFuzz.cpp platform/pngDecode.cpp platform/posix/fileRead.cpp platform/linux/sjis.cpp \
    $(pkg-config --cflags --libs libpng zlib) -o "$build/pngDecodeFuzz"

# libFuzzer adds what it finds to its corpus folder: it works on a copy, never on fuzz/corpus.
corpus="$(mktemp -d "${TMPDIR:-/tmp}/milfeda-fuzz-XXXXXX")"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/*.png "$corpus/"
log="$build/fuzz.log"

status=0
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
"$build/pngDecodeFuzz" "$corpus" \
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
