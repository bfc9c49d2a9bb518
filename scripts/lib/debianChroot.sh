#!/usr/bin/env bash
# Debian systems of other releases, made once with debootstrap and kept in the cache, for
# building the portable Linux archive on an old C library and trying it on bare systems.
#
#   source scripts/lib/debianChroot.sh
#   root=$(debianChroot bullseye libx11-6 libxext6)   # minbase plus those packages, e.g.
#                                                     # ~/.cache/milfeda/chroot-bullseye-1a2b3c4d5e6f
#   debianChrootRun "$root" --bind "$PWD" -- "$PWD" make   # a command in it, mounts and all
#
# A chroot's name is a hash of its suite, its packages, debootstrap's and the keyring's versions
# and the recipe that makes it (debianChrootMake), so any change there makes a new one; it is
# made in a temporary folder renamed into place at the end, under a lock. Nothing is ever left
# mounted in it: its mounts are made in a mount namespace of the run's own, which the kernel
# takes down with the last process in it, however the run ends.

debianChrootRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=scripts/lib/debianSource.sh
source "$debianChrootRoot/scripts/lib/debianSource.sh"

debianChrootKey() {
    local suite=$1
    shift
    local packages
    packages=$(printf '%s\n' "$@" | sort -u | tr '\n' ' ')
    printf '%s' "suite=$suite packages=$packages" \
        "debootstrap=$(dpkg-query -W -f='${Version}' debootstrap)" \
        "keyring=$(dpkg-query -W -f='${Version}' debian-archive-keyring)" \
        "recipe=$(declare -f debianChrootMake | sha256sum | cut -c1-64)" | sha256sum | cut -c1-12
}

# Prints the chroot's folder, making it first when there is none for this recipe.
debianChroot() {
    local suite=$1
    shift
    local key
    key=$(debianChrootKey "$suite" "$@") || return 1
    local root=$milfedaCache/chroot-$suite-$key
    mkdir -p "$milfedaCache"
    local lock
    exec {lock}>"$milfedaCache/chroot-$suite-$key.lock"
    flock "$lock"
    if [[ ! -f $root/.complete ]]; then
        rm -rf "$milfedaCache/chroot-$suite-$key.partial-"*
        local work started=$SECONDS
        work=$(mktemp -d "$milfedaCache/chroot-$suite-$key.partial-XXXXXX") || return 1
        debianChrootMake "$work" "$suite" "$@" || return 1
        touch "$work/root/.complete"
        rm -rf "$root"
        mv "$work/root" "$root"
        rm -rf "$work"
        echo "chroot: $suite made in $((SECONDS - started)) s in $root" >&2
    fi
    exec {lock}>&-
    echo "$root"
}

# debootstrap into work/root: minbase and the packages named.
debianChrootMake() {
    local work=$1 suite=$2
    shift 2
    local uri
    uri=$(debianArchiveUri) || return 1
    local include=()
    [[ $# -gt 0 ]] && include=(--include="$(IFS=,; echo "$*")")
    echo "chroot: making $suite (minbase${*:+ plus $*}) from $uri" >&2
    if ! debootstrap --variant=minbase "${include[@]}" "$suite" "$work/root" "$uri" \
            >"$work/debootstrap.log" 2>&1; then
        tail -n 30 "$work/debootstrap.log" >&2
        echo "chroot: debootstrap of $suite failed; its log is $work/debootstrap.log" >&2
        return 1
    fi
    # The downloaded packages are of no more use; the lists stay for apt inside.
    rm -f "$work/root/var/cache/apt/archives/"*.deb
}

# In a mount namespace of the caller's own (unshare --mount --propagation private): mounts
# root on itself, read-only unless --writable, then /proc, /dev, an empty /tmp and each --bind
# DIR (or SOURCE:TARGET) at the same path inside (/tmp among them, in place of the empty one).
# The mounts go with the namespace.
debianChrootMount() {
    local root=$1
    shift
    local writable=0 bind
    [[ $(readlink /proc/self/ns/mnt) != "$(readlink /proc/1/ns/mnt)" ]] ||
        { echo "debianChrootMount: not in a mount namespace of its own" >&2; return 1; }
    [[ -f $root/.complete ]] || { echo "debianChrootMount: $root is no finished chroot" >&2; return 1; }
    [[ ${1:-} == --writable ]] && { writable=1; shift; }
    local binds=()
    while [[ $# -gt 0 ]]; do
        [[ $1 == --bind ]] || { echo "debianChrootMount: unknown option $1" >&2; return 2; }
        binds+=("$2")
        shift 2
    done
    # Mount points first, while the tree can still be written.
    for bind in ${binds[@]+"${binds[@]}"}; do
        [[ -d $root${bind#*:} ]] || mkdir -p "$root${bind#*:}" || return 1
    done
    mount --bind "$root" "$root" || return 1
    [[ $writable -eq 1 ]] || mount -o remount,bind,ro "$root" || return 1
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
        mount -t tmpfs tmpfs "$root/tmp" || return 1
    # A folder under /tmp (a clone there) needs its mount point in the empty /tmp too.
    for bind in ${binds[@]+"${binds[@]}"}; do
        [[ -d $root${bind#*:} ]] || mkdir -p "$root${bind#*:}" || return 1
    done
    for bind in ${binds[@]+"${binds[@]}"}; do
        mount --rbind "${bind%%:*}" "$root${bind#*:}" || return 1
    done
}

# Runs command in root, in a mount namespace of its own with debianChrootMount's mounts
# (its options come before the --), starting in the folder given:
#   debianChrootRun ROOT [--writable] [--bind DIR]... -- FOLDER command...
debianChrootRun() {
    local root=$1
    shift
    local options=()
    while [[ $1 != -- ]]; do options+=("$1"); shift; done
    shift
    unshare --mount --propagation private bash -c '
        source "$0"
        root=$1 count=$2
        shift 2
        debianChrootMount "$root" "${@:1:count}" || exit 1
        shift "$count"
        folder=$1
        shift
        exec chroot "$root" /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$folder" "$@"
    ' "${BASH_SOURCE[0]}" "$root" "${#options[@]}" ${options[@]+"${options[@]}"} "$@"
}
