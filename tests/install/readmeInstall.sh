#!/usr/bin/env bash
# Runs the README's install section as written, in a fresh clone of the repository with a
# temporary home for ~/.local, then checks what it left: the tree under the prefix, the package,
# and (as root, on a machine without the game installed) the installed and removed package.
# Usage: readmeInstall.sh <repository>
set -euo pipefail

repository=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/milfeda-readme-XXXXXX")
installedPackage=0
# apt-get waits for a lock that another apt-get holds, instead of failing at once.
printf 'DPkg::Lock::Timeout "600";\n' >"$work/apt.conf"
export APT_CONFIG=$work/apt.conf

fail() {
    echo "readmeInstall: $*" >&2
    exit 1
}

cleanUp() {
    local status=$?
    if [[ $installedPackage -eq 1 ]]; then
        apt-get purge -y -qq milfeda >/dev/null || { echo "readmeInstall: could not remove milfeda" >&2; status=1; }
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanUp EXIT

# A display number no X server holds, so that the game's start fails at once with its 255.
unusedDisplay() {
    local n
    for ((n = 4242; n < 4342; ++n)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo ":$n"; return; }
    done
    fail "no free display number"
}

# The game started without a display returns 255 through its launcher; a launcher that lost
# its program or pictures would give 127 or 1.
expectReachesGame() {
    local status=0
    (cd / && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$(unusedDisplay)" "$1") || status=$?
    [[ $status -eq 255 ]] || fail "$1 without a display gave $status, not the game's 255"
}

git clone --quiet --no-hardlinks "$repository" "$work/clone"
cd "$work/clone"
echo "Install section of README.md at commit $(git rev-parse --short HEAD) (a clone has no uncommitted changes)"

# The block: every indented line of the "## Install" section, in order.
block=$(awk '/^## / { inside = ($0 == "## Install") } inside && /^    [^ ]/ { sub(/^    /, ""); print }' README.md)
[[ -n $block ]] || fail "README.md has no indented commands under '## Install'"
packageLine='sudo apt-get install ./build/milfeda_*.deb'
grep -qxF "$packageLine" <<<"$block" || fail "the install section no longer installs the package with: $packageLine"

# Installing the package changes the machine: done only as root (a CI machine), and not where
# the game is already installed, which removing it afterwards would undo.
runPackageLine=1
if [[ $(id -u) -ne 0 ]]; then
    runPackageLine=0
    echo "NOTE: not root, so '$packageLine' is not run"
elif dpkg-query -W -f='${Status}' milfeda 2>/dev/null | grep -q 'install ok installed'; then
    runPackageLine=0
    echo "NOTE: milfeda is already installed here, so '$packageLine' is not run"
fi
if [[ $runPackageLine -eq 0 ]]; then
    block=$(grep -vxF "$packageLine" <<<"$block")
else
    # Another run of this test on the same machine would install and remove the same package.
    exec 9>"${TMPDIR:-/tmp}/milfeda-readme-install.lock"
    flock -w 1200 9 || fail "another run held the package lock for 20 minutes"
    installedPackage=1
fi

mkdir -p "$work/home" "$work/bin"
# As root on a machine without sudo, sudo is only the command itself.
if [[ $(id -u) -eq 0 ]] && ! command -v sudo >/dev/null; then
    printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
    chmod +x "$work/bin/sudo"
fi

echo "Running:"
printf '    %s\n' "${block//$'\n'/$'\n'    }"
HOME=$work/home PATH=$work/bin:$PATH bash -e -x -c "$block"

# This machine has what the tests need too, so a step that needs more than the section's own
# set-up installs would still pass above. What the configure found shows it: every file in its
# cache must come from a package that scripts/setup.sh installs, from one of their dependencies
# or from an essential package.
mapfile -t setUpPackages < <(bash scripts/setup.sh --list)
available=$( {
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
        --no-replaces --no-enhances "${setUpPackages[@]}" | grep -v '^ '
    dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }'
} | sed 's/:.*//' | sort -u)
mapfile -t foundPaths < <(sed -n '/^CMAKE_INSTALL_/d; s/^[A-Za-z_][^:]*:\(FILEPATH\|PATH\)=\(\/.*\)$/\2/p' build/CMakeCache.txt)
[[ ${#foundPaths[@]} -gt 0 ]] || fail "no found files in build/CMakeCache.txt"
# Each path as found and as resolved, and, with merged /usr, under either spelling dpkg may know.
spellings() {
    local path
    for path in "$1" "$(readlink -f -- "$1")"; do
        printf '%s\n' "$path" "${path#/usr}" "/usr${path#/usr}"
    done
}
declare -A ownersOf
while IFS= read -r line; do
    ownersOf[${line#*: }]=${line%%: *}
done < <(for path in "${foundPaths[@]}"; do spellings "$path"; done | sort -u |
         xargs -d '\n' dpkg-query -S 2>/dev/null || true)
owners() {
    local spelling
    while IFS= read -r spelling; do
        [[ -z ${ownersOf[$spelling]:-} ]] || printf '%s\n' "${ownersOf[$spelling]//, /$'\n'}"
    done < <(spellings "$1")
}
for path in "${foundPaths[@]}"; do
    packages=$(owners "$path" | sed 's/:.*//' | sort -u)
    [[ -n $packages ]] || fail "$path, found when configuring, is in no Debian package"
    grep -qxF -f <(printf '%s\n' "$packages") <<<"$available" ||
        fail "$path, found when configuring, comes from ${packages//$'\n'/ }, which scripts/setup.sh does not install"
done

# The prefix install under the temporary home.
prefix=$work/home/.local
[[ -x $prefix/bin/milfeda ]] || fail "no launcher $prefix/bin/milfeda"
# The pictures of the game's list (app/pictureFiles.txt: a slot, a space and a path a line).
mapfile -t pictures < <(sed -n 's/^[A-Za-z_][^ ]* //p' app/pictureFiles.txt)
[[ ${#pictures[@]} -gt 0 ]] || fail "no pictures in app/pictureFiles.txt"
for picture in "${pictures[@]}"; do
    [[ -f $prefix/share/games/milfeda/$picture ]] || fail "no picture $picture under $prefix"
done
[[ -f $prefix/share/man/man6/milfeda.6.gz ]] || fail "no manual page under $prefix"
expectReachesGame "$prefix/bin/milfeda"

# The package, in the build folder as the section says.
debs=(build/milfeda_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one build/milfeda_*.deb, found: ${debs[*]}"
dpkg-deb --info "${debs[0]}" >/dev/null || fail "${debs[0]} is not a package"

if [[ $installedPackage -eq 1 ]]; then
    version=$(dpkg-deb --field "${debs[0]}" Version)
    [[ $(dpkg-query -W -f='${Status} ${Version}' milfeda) == "install ok installed $version" ]] ||
        fail "milfeda $version is not installed"
    expectReachesGame /usr/games/milfeda
    installedPackage=0
    apt-get purge -y -qq milfeda >/dev/null || fail "could not remove milfeda"
    for path in /usr/games/milfeda /usr/libexec/milfeda /usr/share/games/milfeda /usr/share/doc/milfeda; do
        [[ ! -e $path ]] || fail "$path is left after removing milfeda"
    done
fi
echo "README install section: passed"
