#!/bin/sh
# Regenerates the desktop icons in packaging/icons/ from the character picture.
# Run it again (and commit the result) whenever Image/ポムリナ改.png changes; the build only
# copies the PNGs, so building never needs ImageMagick.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source=$here/../Image/ポムリナ改.png
iconDir=$here/icons
command -v convert >/dev/null 2>&1 || { echo "make-icons.sh: ImageMagick's convert is missing" >&2; exit 1; }
[ -f "$source" ] || { echo "make-icons.sh: $source is missing" >&2; exit 1; }
mkdir -p "$iconDir"

# Metadata chunks carry timestamps; leaving them out keeps the output the same from run to run.
pngOptions='-strip -define png:exclude-chunks=date,time -define png:compression-level=9'

# The transparent margin is cut off first so the creature sits in the middle of every icon.
trimmed=$(convert "$source" -trim -format '%w %h' info:)
width=${trimmed% *}
height=${trimmed#* }
side=$(( width > height ? width : height ))

for size in 16 32 48 64 128 256; do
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

ls -l "$iconDir"
