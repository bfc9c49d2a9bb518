#!/usr/bin/env bash
# The layering check passes on the tree as it is and fails on each planted violation.
set -u
root=${1:?repository root}
check=$(dirname "$0")/checkLayering.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
copyTree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$root/app" "$root/game" "$root/platform" "$work/tree/"
}

copyTree
if ! bash "$check" "$work/tree" > "$work/out"; then
    echo "FAIL: the clean tree was refused:"; cat "$work/out"; failures=$((failures + 1))
fi

# file|line planted at its top
plants=(
    'game/chase.cpp|#include "platform/text.h"'
    'game/hud.cpp|#include "app/runGame.h"'
    'app/screens.cpp|#include "platform/framePacing.h"'
    'app/runGame.cpp|#include <SDL.h>'
    'game/chase.cpp|#include <png.h>'
    'app/main.cpp|#include <fontconfig/fontconfig.h>'
    'game/chase.h|  #  include "../platform/text.h"'
    'platform/platform.h|#include "game/chase.h"'
    'platform/web/main.cpp|#include "game/chase.h"'
    'platform/web/clock.cpp|#include "app/runGame.h"'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*}
    line=${plant#*|}
    copyTree
    { echo "$line"; cat "$work/tree/$file"; } > "$work/planted" && mv "$work/planted" "$work/tree/$file"
    if bash "$check" "$work/tree" > "$work/out"; then
        echo "FAIL: not caught: $line in $file"; failures=$((failures + 1))
    elif ! grep -qF "$file" "$work/out"; then
        echo "FAIL: caught, but the report does not name $file:"; cat "$work/out"; failures=$((failures + 1))
    fi
done
echo "$(( ${#plants[@]} + 1 - failures )) passed, $failures failed"
exit $((failures > 0))
