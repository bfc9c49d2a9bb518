#!/usr/bin/env bash
# The game code sees the machine only through platform.h, and the platform knows nothing of the game.
set -u
root=${1:?repository root}
status=0
# A wrong root would find no files and so no faults: make sure the files are there.
for file in app/runGame.cpp game/chase.cpp platform/platform.h; do
    [[ -f "$root/$file" ]] || { echo "missing $root/$file"; exit 1; }
done
if grep -nE '#include *[<"](SDL|png|pngconf|fontconfig|iconv)' "$root"/app/* "$root"/game/*; then
    echo "app/ and game/ must reach the machine only through platform/platform.h"
    status=1
fi
# A target's own entry point (platform/<target>/main.cpp, used in place of app/main.cpp) drives
# the loop, and so it alone may include app/runGame.h.
if grep -rnE '#include *"(app|game)/' "$root"/platform |
    grep -vE '^[^:]*/platform/[^/]+/main\.cpp:[0-9]+:#include "app/runGame\.h"'; then
    echo "platform/ must not include game headers"
    status=1
fi
exit $status
