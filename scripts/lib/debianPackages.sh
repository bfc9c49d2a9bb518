#!/usr/bin/env bash
# Installs the Debian packages a script needs that are not installed yet, in one apt-get (as root,
# or through sudo), waiting for another apt-get that holds the lock rather than failing.
#
#   source scripts/lib/debianPackages.sh
#   installDebianPackages LABEL PACKAGE...     # LABEL names the script in what it prints

installDebianPackages() {
    local label=$1 package missing=()
    shift
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "$label: installing ${missing[*]}"
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}"
}
