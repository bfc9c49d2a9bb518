#!/usr/bin/env bash
# Fetches and unpacks Debian source packages for cross builds, through a private deb-src
# list so that the machine's own apt set-up is left exactly as it was.
#
#   source scripts/lib/debianSource.sh
#   dir=$(debianSource libsdl2)          # unpacked tree, e.g. ~/.cache/milfeda/src/libsdl2-2.26.5+dfsg
#   ver=$(debianSourceVersion libsdl2)   # the version that would be fetched, for cache keys
#
# MILFEDA_CACHE (default ~/.cache/milfeda) holds the lists, the downloads and the trees; a
# tree already unpacked is reused. apt checks every download against the archive's signed
# index, and dpkg-source checks the parts against the .dsc.

milfedaCache=${MILFEDA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/milfeda}

# The archive and suite of the system's own Debian list: "URI SUITE".
debianArchive() {
    local uri="" suite=""
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
        uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
        suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    fi
    if [[ -z $uri && -f /etc/apt/sources.list ]]; then
        read -r uri suite < <(awk '$1 == "deb" && $2 !~ /security/ {print $2, $3; exit}' /etc/apt/sources.list)
    fi
    [[ -n $uri && -n $suite ]] || { echo "debianSource: no Debian archive in the apt set-up" >&2; return 1; }
    echo "$uri $suite"
}

# The archive alone, for other releases from the same mirror.
debianArchiveUri() {
    local archive
    archive=$(debianArchive) || return 1
    echo "${archive%% *}"
}

# That archive and suite as a deb-src entry.
debianSourceList() {
    local list=$milfedaCache/apt/sources.list
    [[ -s $list ]] && { echo "$list"; return; }
    mkdir -p "$milfedaCache/apt/lists/partial"
    local archive
    archive=$(debianArchive) || return 1
    printf 'deb-src %s main\n' "$archive" > "$list.tmp" && mv "$list.tmp" "$list"
    echo "$list"
}

debianAptOptions() {
    local list
    list=$(debianSourceList) || return 1
    printf '%s\n' -o "Dir::Etc::sourcelist=$list" -o Dir::Etc::sourceparts=- \
        -o "Dir::State::Lists=$milfedaCache/apt/lists" -o "Dir::Cache=$milfedaCache/apt/cache" \
        -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root
}

debianApt() {
    local options
    mapfile -t options < <(debianAptOptions) || return 1
    apt-get -qq "${options[@]}" "$@"
}

# Runs a command holding the cache's lock: builds side by side share the lists and the trees,
# and only one of them at a time may update or unpack them. Not to be nested.
debianSourceLocked() {
    mkdir -p "$milfedaCache"
    (flock 9 && "$@") 9>"$milfedaCache/source.lock"
}

debianSourceUpdate() {
    debianSourceLocked debianSourceUpdateNow
}

debianSourceUpdateNow() {
    local stamp=$milfedaCache/apt/updated
    # One update a day is plenty: the suite's versions barely move.
    if [[ ! -f $stamp || -n $(find "$stamp" -mmin +1440 2>/dev/null) ]]; then
        mkdir -p "$milfedaCache/apt/cache/archives/partial"
        debianApt update >&2 || return 1
        touch "$stamp"
    fi
}

# The newest version of a source package, epoch included.
debianSourceVersion() {
    debianSourceUpdate || return 1
    local options
    mapfile -t options < <(debianAptOptions) || return 1
    apt-cache "${options[@]}" showsrc "$1" 2>/dev/null |
        awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}

debianSource() {
    local package=$1 version
    version=$(debianSourceVersion "$package") || return 1
    [[ -n $version ]] || { echo "debianSource: no source for $package" >&2; return 1; }
    debianSourceLocked debianSourceUnpack "$package" "$version"
}

debianSourceUnpack() {
    local package=$1 version=$2 tree
    tree=$milfedaCache/src/$package-${version#*:}
    if [[ ! -f $tree/.unpacked ]]; then
        local work=$milfedaCache/src/download-$package
        rm -rf "$work" "$tree"
        mkdir -p "$work"
        (cd "$work" && debianApt source --download-only "$package=$version" >&2) || return 1
        dpkg-source -x "$work"/*.dsc "$tree" >&2 || return 1
        rm -rf "$work"
        touch "$tree/.unpacked"
    fi
    echo "$tree"
}
