#!/usr/bin/env bash
# Builds the portable Linux download, build-linux-archive/milfeda-linux-x86_64.tar.gz: a folder
# milfeda/ with the program, its pictures, the column's face, a readme, a desktop entry with
# its icon, and the licences. The program is built in a Debian 11 (bullseye) chroot, so it needs
# glibc 2.31 and nothing newer, with SDL2, SDL2_ttf, FreeType, libpng, zlib and the C++ runtime
# linked in; the chroot and the libraries are made once into ~/.cache/milfeda.
#
#   bash scripts/linux-archive.sh                 build the archive
#   bash scripts/linux-archive.sh --build-tests   build it, and make the chroots its tests run in
#   bash scripts/linux-archive.sh --test          build it and run its tests
#                                                 (tests/linux-archive/runTests.sh)
#   bash scripts/linux-archive.sh --packages      print the Debian packages it and its tests need
#
# Runs as root (through sudo otherwise); installs what is missing with apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."

# debootstrap and its keys make the chroots; fonttools and Noto Sans CJK cut the face here,
# the same bytes as the other builds'.
packages=(debootstrap debian-archive-keyring util-linux python3 python3-fonttools fonts-noto-cjk)
# The tests' X server and their harness's build come with scripts/setup.sh --tests.
testPackages=(xvfb desktop-file-utils)

testing=0
case "${1:-}" in
    "") ;;
    --build-tests) testing=1 ;;
    --test) testing=2 ;;
    --packages) printf '%s\n' "${packages[@]}" "${testPackages[@]}"; exit 0 ;;
    *) echo "usage: $0 [--build-tests | --test | --packages]" >&2; exit 2 ;;
esac
# debootstrap, mount and chroot need root.
[[ $(id -u) -eq 0 ]] || exec sudo bash "$0" "$@"
started=$SECONDS
build=build-linux-archive
mkdir -p "$build"

[[ $testing -ge 1 ]] && packages+=("${testPackages[@]}")
# shellcheck source=scripts/lib/debianPackages.sh
source scripts/lib/debianPackages.sh
installDebianPackages "linux archive" "${packages[@]}"

# shellcheck source=scripts/lib/linuxArchiveDeps.sh
source scripts/lib/linuxArchiveDeps.sh
# The chroots the tests run in, made beside the libraries' build: debootstrap mostly waits on
# downloads and dpkg, which leave the processors to the compiler.
testChroots=()
if [[ $testing -ge 1 ]]; then
    bash tests/linux-archive/runTests.sh --chroots > "$build/chroots.log" 2>&1 &
    testChroots=($!)
fi
chroot=$(linuxArchiveChroot)
deps=$(linuxArchiveDeps)
echo "linux archive: libraries in $deps ($((SECONDS - started)) s so far)"

# The face, cut here from Noto Sans CJK as every other build cuts it; the licences of all the
# program holds, each component's own text from the source tree its library was built from
# (packaging/licences.py): SDL2 with the HIDAPI and yuv2rgb code it builds in, FreeType with its
# BDF and PCF drivers, and the C++ runtime linked in.
mkdir -p "$build/face"
/usr/bin/python3 packaging/subsetFont.py /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
    "Noto Sans Mono CJK JP" "$build/face/MilfedaColumn-Regular.otf" game app
rm -rf "$build/licences"
/usr/bin/python3 packaging/licences.py folder "$build/licences" --lf Milfeda \
    face="$build/face/MilfedaColumn-Regular.otf" \
    SDL2="$(debianSource libsdl2)" SDL2/HIDAPI SDL2/yuv2rgb SDL2_ttf="$(debianSource libsdl2-ttf)" \
    FreeType="$(debianSource freetype)" FreeType/BDF FreeType/PCF \
    libpng="$(debianSource libpng1.6)" zlib="$(debianSource zlib)" GCC-runtime

# The program in the chroot, with the libraries at /deps, installed into the archive's folder
# (packaging/linux/archive.cmake). This CMake is older than ZLIB_USE_STATIC_LIBS, and the chroot
# has Debian's own libpng, FreeType and zlib for fontconfig's headers: each library is named by
# its file.
here=$PWD
program=$here/$build/program
debianChrootRun "$chroot" --bind "$here" --bind "$deps:/deps" -- "$here" bash -c '
    set -e
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMILFEDA_PORTABLE=ON \
        -DMILFEDA_TESTS=OFF -DMILFEDA_BENCH=OFF -DMILFEDA_FACE_CUT="$2" \
        -DMILFEDA_ARCHIVE_LICENCES="$3" -DCMAKE_PREFIX_PATH=/deps \
        -DZLIB_LIBRARY=/deps/lib/libz.a -DZLIB_INCLUDE_DIR=/deps/include \
        -DPNG_LIBRARY=/deps/lib/libpng16.a -DPNG_PNG_INCLUDE_DIR=/deps/include \
        -DFREETYPE_LIBRARY=/deps/lib/libfreetype.a -DFREETYPE_INCLUDE_DIRS=/deps/include/freetype2 >/dev/null
    cmake --build "$1" -j"$(nproc)"
    rm -rf "$4"
    cmake --install "$1" --prefix "$4/milfeda" --strip >/dev/null
' build "$program" "$here/$build/face/MilfedaColumn-Regular.otf" "$here/$build/licences" "$here/$build/folder"

# Nothing but the C library may be linked: anything else would be missing somewhere.
needed=$(readelf -d "$build/folder/milfeda/milfeda" | awk '/\(NEEDED\)/ {gsub(/[][]/, "", $5); print $5}')
allowed='^(libc|libm|libdl|libpthread|librt)\.so\.[0-9]+$|^ld-linux-x86-64\.so\.2$'
if grep -Evq "$allowed" <<<"$needed"; then
    echo "linux archive: the program links more than the C library:" $needed >&2
    exit 1
fi
# Nor any symbol newer than glibc 2.31.
newest=$(objdump -T "$build/folder/milfeda/milfeda" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
if [[ $(printf '%s\n' "$newest" GLIBC_2.31 | sort -V | tail -n 1) != GLIBC_2.31 ]]; then
    echo "linux archive: the program needs $newest, newer than glibc 2.31" >&2
    exit 1
fi

# Packed as the same bytes from the same files: names sorted, one owner and time.
archive=$build/milfeda-linux-x86_64.tar.gz
epoch=$(git log -1 --format=%ct 2>/dev/null || echo 0)
tar -C "$build/folder" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
    --mode='u+rwX,go+rX,go-w' -cf - milfeda | gzip -9n > "$archive.partial"
mv "$archive.partial" "$archive"
echo "linux archive: $archive ($(stat -c %s "$archive") bytes, needs $newest)" \
     "in $((SECONDS - started)) s"

if [[ ${#testChroots[@]} -gt 0 ]] && ! wait "${testChroots[0]}"; then
    echo "linux archive: making the test chroots failed; the end of $build/chroots.log:" >&2
    tail -n 30 "$build/chroots.log" >&2
    exit 1
fi
[[ $testing -eq 2 ]] || exit 0
bash tests/linux-archive/runTests.sh "$archive"
