#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Each stage says its name as
# it starts and its time as it ends: the first run builds libraries for minutes on end.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
# Runs one stage: its name before, its time after, and the whole run's time so far.
stage() {
    local name=$1
    shift
    local from=$SECONDS
    echo "=== ${name}: started"
    "$@"
    echo "=== ${name}: done in $((SECONDS - from)) s (${SECONDS}s since the start)"
}

# Runs the builds named "name:command" side by side, each into a log of its own under
# build-logs/ (the last lines of a failed one are shown), and says when each ends. The builds
# of the game's three targets and of the sanitizers' tests share no folder, and the first
# run's library builds spend much of their time in one-process configure scripts and
# downloads, which leave a processor idle for the others. Those library builds are the
# longest path, so the plain compiles beside them run at a lower priority: they take the time
# the configure scripts leave.
sideBySide() {
    mkdir -p build-logs
    local entry name pids=() names=() failed=0 from=$SECONDS
    for entry in "$@"; do
        name=${entry%%:*}
        ( bash -c "${entry#*:}" >"build-logs/$name.log" 2>&1
          echo "=== ... $name: built in $((SECONDS - from)) s" ) &
        pids+=($!)
        names+=("$name")
    done
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            echo "=== ... ${names[$i]}: FAILED; the end of build-logs/${names[$i]}.log:"
            tail -n 60 "build-logs/${names[$i]}.log"
            failed=1
        fi
    done
    return $failed
}

# Every Debian package of every stage in one go: the game's, its tests', the Windows, web and
# Linux archive builds' and their tests'.
stage "set-up (Debian packages)" bash -c \
    'bash scripts/setup.sh --tests $(bash scripts/windows.sh --packages) $(bash scripts/web.sh --packages) $(bash scripts/linux-archive.sh --packages)'
# build/ is this command's own folder, every setting named: the other scripts build in it only
# when it is what they need, and never change it (scripts/lib/linuxBuild.sh). The Linux
# archive's first run makes three Debian chroots with debootstrap (downloads and dpkg, mostly
# waiting) and builds its libraries in one of them.
stage "builds (game, Windows, web, sanitizers, fuzzer, Linux archive)" sideBySide \
    "game:nice -n 10 bash -c 'cmake -S . -B build -DMILFEDA_TARGET=linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_SANITIZE=OFF -DMILFEDA_TESTS=ON -DMILFEDA_BENCH=ON && cmake --build build -j$(nproc)'" \
    "windows:bash scripts/windows.sh --build-tests" \
    "web:bash scripts/web.sh --build-tests" \
    "sanitizers:nice -n 10 bash scripts/sanitize.sh --build-only" \
    "fuzzer:nice -n 10 bash scripts/fuzz.sh --build-only" \
    "linux-archive:bash scripts/linux-archive.sh --build-tests"
# The tests one stage at a time: some of them look at the game's speed.
stage "tests (CTest)" ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Windows release's tests under Wine (the end-to-end tests above drive the Windows exe too).
stage "Windows: tests under Wine" bash scripts/windows.sh --test
# The portable Linux archive on bare Debian 11 and 13, and the .deb installed on Debian 13.
stage "Linux archive: tests on Debian 11 and 13" \
    bash tests/linux-archive/runTests.sh build-linux-archive/milfeda-linux-x86_64.tar.gz
# The web page's tests: Chromium, and the checks of play in Firefox ESR and WebKitGTK.
stage "web: tests in the browsers" bash scripts/web.sh --test
# Robustness: the tests again under the sanitizers, the PNG decoder fuzzed for a minute,
# and a played session of the game under valgrind.
stage "sanitizers" bash scripts/sanitize.sh
stage "fuzzing" bash scripts/fuzz.sh
stage "valgrind" bash scripts/memcheck.sh
echo "=== all tests passed in $((SECONDS - started)) s"
