#!/usr/bin/env bash
# The layers run one way, app -> game -> platform: app/ and game/ see the machine only through
# platform/platform.h, game/ never reaches up into app/, and platform/ knows nothing of either.
set -u
root=${1:?repository root}
status=0
# A wrong root would find no files and so no faults: make sure the files are there.
for file in app/runGame.cpp game/chase.cpp platform/platform.h; do
    [[ -f "$root/$file" ]] || { echo "missing $root/$file"; exit 1; }
done

# Prints the includes of the files in a folder that no pattern allows.
disallowed() {
    local folder=$1
    shift
    grep -HnE '^\s*#\s*include' "$root/$folder"/* | while IFS= read -r line; do
        local included=${line#*include}
        included=${included//[[:space:]]/}
        local pattern allowed=0
        for pattern in "$@"; do
            [[ $included =~ ^$pattern$ ]] && { allowed=1; break; }
        done
        ((allowed)) || echo "${line#"$root/"}"
    done
}

# Standard C++ headers carry no extension and no folder; everything else is named.
standard='<[a-z_]+>'
for check in "app:$standard \"platform/platform\\.h\" \"app/[A-Za-z]+\\.h\" \"game/[A-Za-z]+\\.h\"" \
             "game:$standard \"platform/platform\\.h\" \"game/[A-Za-z]+\\.h\""; do
    folder=${check%%:*}
    read -ra patterns <<< "${check#*:}"
    found=$(disallowed "$folder" "${patterns[@]}")
    if [[ -n $found ]]; then
        echo "$found"
        echo "$folder/ may include only standard headers, platform/platform.h and the game's own headers" \
             "(game/ never includes app/)"
        status=1
    fi
done

# A target's own entry point (platform/<target>/main.cpp, built in place of app/main.cpp)
# drives the game's loop, and so it alone may include app/runGame.h.
if grep -rnE '#\s*include *"(app|game)/' "$root"/platform |
    grep -vE '^[^:]*/platform/[^/]+/main\.cpp:[0-9]+:#include "app/runGame\.h"$'; then
    echo "platform/ must not include game headers"
    status=1
fi
exit $status
