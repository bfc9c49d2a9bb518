#!/bin/sh
# Regenerates the desktop icons in packaging/icons/: 16 and 32 px from the character picture's
# own pixels, which stay crisp that small; 48 px and up drawn from its source,
# art/character.svg, so the large icons (Explorer's, a high-density desktop's) are drawn at
# their size instead of blown up from a 40 px picture. Run it again (and commit the result)
# whenever either changes; the build only copies the PNGs, so building never needs ImageMagick
# or librsvg2-bin (rsvg-convert).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source=$here/../Image/ポムリナ改.png
drawing=$here/../art/character.svg
iconDir=$here/icons
command -v convert >/dev/null 2>&1 || { echo "make-icons.sh: ImageMagick's convert is missing" >&2; exit 1; }
command -v rsvg-convert >/dev/null 2>&1 || { echo "make-icons.sh: rsvg-convert (librsvg2-bin) is missing" >&2; exit 1; }
[ -f "$source" ] || { echo "make-icons.sh: $source is missing" >&2; exit 1; }
[ -f "$drawing" ] || { echo "make-icons.sh: $drawing is missing" >&2; exit 1; }
mkdir -p "$iconDir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Metadata chunks carry timestamps; leaving them out keeps the output the same from run to run.
pngOptions='-strip -define png:exclude-chunks=date,time -define png:compression-level=9'

# The transparent margin is cut off first so the creature sits in the middle of every icon.
trimmed=$(convert "$source" -trim -format '%w %h' info:)
width=${trimmed% *}
height=${trimmed#* }
side=$(( width > height ? width : height ))

for size in 16 32; do
    whole=$(( size / side ))
    if [ "$whole" -ge 1 ] && [ $(( whole * side * 10 )) -ge $(( size * 8 )) ]; then
        # A whole multiple fills the icon well: blocky pixels, no blur at all.
        fit="-filter point -resize $(( whole * 100 ))%"
    else
        # Otherwise blow up crisply past the size, then shrink smoothly, which blurs far less
        # than one odd-ratio step.
        over=$(( (size + side - 1) / side ))
        fit="-filter point -resize $(( over * 100 ))% -filter Lanczos -resize ${size}x${size}"
    fi
    # shellcheck disable=SC2086
    convert "$source" -trim +repage $fit -background none -gravity center \
        -extent "${size}x${size}" $pngOptions "PNG32:$iconDir/milfeda-$size.png"
done

# The drawing rendered at 1024 px, well above the largest icon, then trimmed as above and only
# ever shrunk: every large icon is drawn from the vectors, none is an enlarged small one.
rsvg-convert -w 1024 -h 1024 "$drawing" -o "$work/drawn.png"
for size in 48 64 128 256; do
    # shellcheck disable=SC2086
    convert "$work/drawn.png" -trim +repage -filter Lanczos -resize "${size}x${size}" \
        -background none -gravity center -extent "${size}x${size}" $pngOptions \
        "PNG32:$iconDir/milfeda-$size.png"
done

ls -l "$iconDir"
