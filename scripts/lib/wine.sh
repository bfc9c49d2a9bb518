#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the test run's own prefix: CTest's emulator
# for the Windows build's tests, and the wrapper the end-to-end tests start the game with.
#
#   scripts/lib/wine.sh PROGRAM.exe ARGS...
#
# WINEPREFIX must name a prefix made for this run (scripts/windows.sh --test makes one).
set -euo pipefail
: "${WINEPREFIX:?must name the Wine prefix made for this test run}"
export WINEPREFIX
# No debugging chatter, and no offer to download Mono or Gecko for a program that needs neither.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
