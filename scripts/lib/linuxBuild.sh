#!/usr/bin/env bash
# The Linux build folder a script builds in, configured with the settings it needs, leaving
# build/, the test command's folder, as it is: a script that turned build/'s settings its own
# way would make the next scripts/test.sh build again what it had built.
#
#   source scripts/lib/linuxBuild.sh
#   build=$(linuxBuild NAME -DKEY=VALUE... [-- -DKEY=VALUE...])
#
# The settings before -- are the ones the script needs; those after it only start a new folder
# (tests off for a script that builds none). The folder is build/ when it is new, or when its
# configuration already has every needed setting; else build-NAME/. MILFEDA_LINUX_BUILD names
# another folder to use instead, to leave build/ to a run going on beside this one.
linuxBuild() {
    local name=$1 needed=() fresh=() setting key folder=build
    shift
    while [[ $# -gt 0 && $1 != -- ]]; do needed+=("$1"); shift; done
    [[ $# -gt 0 ]] && shift
    fresh=("$@")
    if [[ -n ${MILFEDA_LINUX_BUILD:-} ]]; then
        folder=$MILFEDA_LINUX_BUILD
    elif [[ -f build/CMakeCache.txt ]]; then
        for setting in "${needed[@]}"; do
            key=${setting#-D}
            key=${key%%=*}
            # The cache holds KEY:TYPE=VALUE.
            if [[ $(sed -n "s/^$key:[A-Z]*=//p" build/CMakeCache.txt) != "${setting#*=}" ]]; then
                folder=build-$name
                break
            fi
        done
    fi
    [[ -f $folder/CMakeCache.txt ]] && fresh=()
    echo "$name: building in $folder/" >&2
    cmake -S . -B "$folder" "${needed[@]}" ${fresh[@]+"${fresh[@]}"} >/dev/null || return 1
    echo "$folder"
}
