#!/usr/bin/env bash
# The portable Linux archive on bare Debian 11 (bullseye) and Debian 13 (trixie) systems, and
# the Debian package installed with apt on Debian 13. The systems are chroots made with
# debootstrap (minbase, plus only the X11 client libraries that every X11 desktop has, named
# below) and kept in the cache; the game runs in them under the host's Xvfb, driven by the
# Linux build's end-to-end tests (scripts/test.sh builds them in build/).
#
#   bash tests/linux-archive/runTests.sh ARCHIVE      (scripts/linux-archive.sh --test calls it)
#   bash tests/linux-archive/runTests.sh --chroots    only make the chroots
#
# Every mount is made in a mount namespace of the run's own, so none outlives it.
set -euo pipefail
cd "$(dirname "$0")/../.."
# Mounts and chroot need root.
[[ $(id -u) -eq 0 ]] || exec sudo bash "$0" "$@"
source scripts/lib/debianChroot.sh

# What SDL's X11 video needs beyond Xlib (the shared-memory, cursor, input, screen,
# fixes and screen-saver extensions), all part of every X11 desktop; no fonts, no fontconfig.
x11Libraries=(libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxfixes3 libxrender1 libxss1)
suites=(bullseye trixie)
build=${MILFEDA_E2E_BUILD:-build}

# The Debian package goes on Debian 13 in a copy-on-write layer over the cached chroot, mounted
# outside /tmp (which is bound inside it); apt's lists and the packages it downloads are kept
# in the cache, so a later run only updates them. Needs a mount namespace of the caller's own.
aptCache=$milfedaCache/apt-trixie
apt=(apt-get -qq -o APT::Sandbox::User=root -o Dpkg::Use-Pty=0)
mountPackageLayer() {
    local trixie=$1 layer=$2
    mkdir -p "$layer/upper" "$layer/work" "$layer/root" "$aptCache/archives/partial" \
        "$aptCache/lists/partial"
    mount -t overlay overlay -o "lowerdir=$trixie,upperdir=$layer/upper,workdir=$layer/work" \
        "$layer/root" &&
    debianChrootMount "$layer/root" --writable --bind /tmp \
        --bind "$aptCache/archives:/var/cache/apt/archives" --bind "$aptCache/lists:/var/lib/apt/lists"
}
# Two mounts are stacked on the layer's root: the layer, and the chroot's own mount of itself.
removePackageLayer() {
    local layer=$1
    while umount -Rl "$layer/root" 2>/dev/null; do :; done
    rm -rf --one-file-system "$layer"
}

mode=test
case ${1:-} in
    --chroots) mode=chroots ;;
    *) archive=$(realpath "${1:?the archive to test}") ;;
esac

# Once in a namespace of its own, the script runs again inside it.
if [[ ${MILFEDA_ARCHIVE_NAMESPACE:-} != 1 ]]; then
    roots=()
    for suite in "${suites[@]}"; do roots+=("$(debianChroot "$suite" "${x11Libraries[@]}")"); done
    MILFEDA_ARCHIVE_NAMESPACE=1 exec unshare --mount --propagation private \
        bash "$0" "$1" "${roots[@]}"
fi
shift
roots=("$@")
trixie=${roots[$((${#suites[@]} - 1))]}

# With the chroots made, the packages the Debian package depends on are downloaded into the
# cache beforehand (while the builds run), so that its test installs them from there. A
# package missing from this list is downloaded by the test itself.
if [[ $mode == chroots ]]; then
    layer=$(mktemp -d /var/tmp/milfeda-archive-deb-XXXXXX)
    trap 'removePackageLayer "$layer"' EXIT
    mountPackageLayer "$trixie" "$layer"
    chroot "$layer/root" "${apt[@]}" update
    DEBIAN_FRONTEND=noninteractive chroot "$layer/root" "${apt[@]}" install -y --download-only \
        --no-install-recommends libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16t64 libfontconfig1 \
        libx11-6 libwayland-client0 fonts-ipafont-gothic
    exit 0
fi
status=0
started=$SECONDS
fail() { echo "linux archive tests: FAILED: $*" >&2; status=1; }

e2eTests=$PWD/$build/tests/e2e/e2e_tests
installedTests=$PWD/$build/tests/install/installed_game_tests
waylandTests=$PWD/$build/tests/wayland/wayland_tests
for program in "$e2eTests" "$installedTests" "$waylandTests"; do
    [[ -x $program ]] || { echo "linux archive tests: no $program: build the Linux tests first (scripts/test.sh)" >&2; exit 1; }
done
wrapper=$PWD/tests/linux-archive/inChroot.sh

# The archive unpacked as a player would, in a folder whose name has spaces and Japanese in it.
work=$(mktemp -d /tmp/milfeda-archive-XXXXXX)
layer=$(mktemp -d /var/tmp/milfeda-archive-deb-XXXXXX)
trap 'removePackageLayer "$layer"; rm -rf --one-file-system "$work"' EXIT
player="$work/ダウンロード した ゲーム"
mkdir -p "$player"
tar -xzf "$archive" -C "$player"
game="$player/milfeda/milfeda"
echo "linux archive tests: $(basename "$archive"), $(stat -c %s "$archive") bytes"

# What the folder holds, each in its place.
for file in milfeda MilfedaColumn-Regular.otf readme.txt milfeda.desktop milfeda.png; do
    [[ -s $player/milfeda/$file ]] || fail "no $file in the archive's folder"
done
[[ -x $game ]] || fail "the program is not executable"
# The licences: one for each component the program links, as the link map of its build
# (program/ beside the archive, scripts/linux-archive.sh) names them, each with that
# component's own notice, none for anything not linked, none with a distribution's packaging
# notes, all with Unix line ends.
/usr/bin/python3 tests/linux-archive/checkLicences.py "$archive" \
    "$(dirname "$archive")/program/packaging/milfeda.map" || fail "the archive's licences"
# The readme's lines that add the game to a menu, run as a player would, in the folder: the
# entry they write names the program where it is and passes the desktop's checks.
menuHome=$work/home
mkdir -p "$menuHome"
desktop-file-validate "$player/milfeda/milfeda.desktop" || fail "the archive's desktop entry"
(cd "$player/milfeda" && grep -E '^    (mkdir|sed|chmod) ' readme.txt | sed 's/^    //' |
    HOME=$menuHome sh -e) || fail "the readme's lines to add the game to the menu"
entry=$menuHome/.local/share/applications/milfeda.desktop
desktop-file-validate "$entry" || fail "the desktop entry the readme's lines write"
grep -qxF "Exec=\"$game\"" "$entry" || fail "the menu's entry does not start $game: $(grep ^Exec= "$entry")"
grep -qxF "Icon=$player/milfeda/milfeda.png" "$entry" || fail "the menu's entry has no icon from the folder"

# The e2e tests that play it: the menu, a key, a click, a chase, the column, Esc Esc and the
# close box; then the copy of the program started elsewhere (ProgramFolder), its pictures
# beside it. The cases of a missing Image/ folder are ProgramFolder's, as the archive's
# folder has its pictures beside the program.
plays='GameEndToEnd.MenuShowsTitleSizeAndPicturesComposed'
plays+=':GameEndToEnd.ClickPlacesTheRiceBallAndTheCharacterWalksThereAndEatsIt'
plays+=':GameEndToEnd.ClickOnMenuStartsPlayAndPlacesRiceBall'
plays+=':GameEndToEnd.TextColumnShowsOnlyWhilePlaying'
plays+=':GameEndToEnd.AnotherKeyOnTheQuestionResumesPlayAndEscEscEnds'
plays+=':OnEachScreen/CloseWindow.*:StartedElsewhere/ProgramFolder.*'

# The installed tree's copy of the pictures is what the check of the real ones compares with.
cmake -Dstep=install -Ddir="$PWD/$build/tests/install/prefix" -Dbuild="$PWD/$build" \
    -P tests/install/prepare.cmake >/dev/null
for i in "${!suites[@]}"; do
    suite=${suites[$i]} root=${roots[$i]}
    echo "linux archive tests: Debian $suite ($root), $((SECONDS - started)) s so far"
    # The tests' folders, the X server's socket and the unpacked archive are all under /tmp.
    debianChrootMount "$root" --bind /tmp || { fail "mounting $root"; continue; }
    # No face for the column but the one in the archive: what the tests see drawn is it.
    others=$(chroot "$root" sh -c 'ls -d /usr/lib/x86_64-linux-gnu/libfontconfig.so.*; ls -A /usr/share/fonts' 2>/dev/null || true)
    [[ -z $others ]] || fail "$suite has fontconfig or fonts, where the column's face could come from: $others"
    libraries=$(chroot "$root" ldd "$game") || fail "$suite: ldd failed"
    echo "$libraries" | sed 's/^/    /'
    grep -q 'not found' <<<"$libraries" && fail "$suite: ldd finds not every library"
    MILFEDA_PROGRAM="$game" MILFEDA_PROGRAM_WRAPPER="$wrapper $root" MILFEDA_LOOKS_BESIDE_PROGRAM=1 \
        "$e2eTests" --gtest_filter="$plays" --gtest_brief=1 || fail "$suite: the game's tests"
    # The real pictures, found beside the program by a game started in an unrelated folder.
    MILFEDA_PROGRAM="$game" MILFEDA_PROGRAM_WRAPPER="$wrapper $root" \
        "$installedTests" --gtest_filter='InstalledGame.ShowsTheMenuFromAnUnrelatedFolder*' \
        --gtest_brief=1 || fail "$suite: the archive's own pictures"
done

# On this machine, which has fontconfig and a Japanese face (IPA Gothic): the program alone,
# without the face beside it or in the working folder, so the column's text can only come
# through fontconfig, which the program loads at run time as it does Xlib, whose legacy title
# the window manager reads.
echo "linux archive tests: on this machine, through its fontconfig, Xlib and libwayland-client, $((SECONDS - started)) s so far"
mkdir -p "$work/alone"
cp "$game" "$work/alone/milfeda"
MILFEDA_PROGRAM="$work/alone/milfeda" "$e2eTests" --gtest_brief=1 \
    --gtest_filter='GameEndToEnd.TextColumnShowsOnlyWhilePlaying:DesktopEndToEnd.WindowManagersReadTheTitle*' ||
    fail "this machine: the program alone"
# And natively on Wayland (a headless sway), waiting on the connection through the
# libwayland-client it loads as SDL does.
MILFEDA_PROGRAM="$work/alone/milfeda" "$waylandTests" --gtest_brief=1 \
    --gtest_filter='Sway/AtEachScale.MenuClickAndChaseShowOnTheScreen/Scale1:Sway/AtEachScale.RestsWithoutWakeUpsAndEndsAtOnceOnSigterm/Scale1' ||
    fail "this machine: the program alone on Wayland"

# The Debian package, made from the Linux build, installed with apt on Debian 13 as a player
# would.
echo "linux archive tests: the Debian package on Debian 13, $((SECONDS - started)) s so far"
cmake -Dstep=package -Ddir="$work/package" -Dbuild="$PWD/$build" -Dcpack="$(command -v cpack)" \
    -P tests/install/prepare.cmake >/dev/null
package=$(ls "$work/package"/milfeda_*.deb)
mountPackageLayer "$trixie" "$layer"
debRoot=$layer/root
cp "$package" "$debRoot/root/"
if chroot "$debRoot" "${apt[@]}" update &&
   DEBIAN_FRONTEND=noninteractive chroot "$debRoot" "${apt[@]}" install -y --no-install-recommends \
       "/root/$(basename "$package")" >"$work/apt.log" 2>&1; then
    echo "linux archive tests: installed with apt, $((SECONDS - started)) s so far"
    MILFEDA_PROGRAM="$debRoot/usr/games/milfeda" MILFEDA_PROGRAM_WRAPPER="$wrapper $debRoot" \
        "$installedTests" --gtest_filter='InstalledGame.ShowsTheMenuFromAnUnrelatedFolder*' \
        --gtest_brief=1 || fail "trixie: the installed package's game"
else
    tail -n 30 "$work/apt.log" >&2
    fail "trixie: apt did not install $(basename "$package")"
fi
rm -rf "$PWD/$build/tests/install/prefix"

[[ $status -eq 0 ]] || { echo "linux archive tests: FAILED" >&2; exit 1; }
echo "linux archive tests: all passed in $((SECONDS - started)) s"
