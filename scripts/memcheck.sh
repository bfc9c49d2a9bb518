#!/usr/bin/env bash
# Plays the real game end to end under valgrind memcheck; any memory error or definite leak fails.
# Builds in build/ when that is new or already has the tests without sanitizers, which valgrind
# cannot run under (after scripts/test.sh, nothing is built again), else in build-memcheck/
# (scripts/lib/linuxBuild.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
source scripts/lib/linuxBuild.sh

build=$(linuxBuild memcheck -DMILFEDA_TARGET=linux -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMILFEDA_SANITIZE=OFF -DMILFEDA_TESTS=ON)
cmake --build "$build" -j"$(nproc)" --target milfeda e2e_tests

# The wrapper line is split on blanks, so the suppressions and logs go where no path has any.
logs="$(mktemp -d /tmp/milfeda-memcheck-XXXXXX)"
trap 'rm -rf "$logs"' EXIT
cp tests/sanitizers/valgrind.supp "$logs/"
# The game exits with 99 when valgrind found anything, which fails the test that played it.
export MILFEDA_PROGRAM="$(realpath "$build/milfeda")"
export MILFEDA_PROGRAM_WRAPPER="valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite
    --error-exitcode=99 --child-silent-after-fork=yes --num-callers=40 --gen-suppressions=all
    --suppressions=$logs/valgrind.supp --log-file=$logs/memcheck.%p.log"

# Two sessions, each started, played and quit with Esc Esc: one with every picture damaged,
# one where good and bad pictures load side by side. Their waits stretch under the wrapper.
status=0
"$build/tests/e2e/e2e_tests" --gtest_filter='BadPictures.*' || status=$?

shopt -s nullglob
reports=("$logs"/memcheck.*.log)
if [[ ${#reports[@]} -eq 0 ]]; then
    echo "memcheck: valgrind wrote no report: the game never ran under it" >&2
    exit 1
fi
for report in "${reports[@]}"; do
    summary="$(grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|suppressed:' "$report" | sed 's/^==[0-9]*== *//')"
    echo "memcheck: $(basename "$report"): $(echo "$summary" | tr '\n' ';' | tr -s ' ')"
    if ! grep -q 'ERROR SUMMARY: 0 errors' "$report"; then
        cat "$report"
        status=1
    fi
done
[[ $status -eq 0 ]] || { echo "memcheck: FAILED" >&2; exit 1; }
echo "memcheck: no memory error and no definite leak in ${#reports[@]} game run(s)"
