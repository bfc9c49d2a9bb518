#!/bin/sh
# Regenerates the desktop icons in packaging/icons/ from the character's drawing,
# art/character.svg. 16 and 32 px are drawn from the vectors at their own size, with a thicker
# outline (and at 16 px without the small details, which would only be a smudge there): a
# small icon shrunk from a larger picture is a blur. 48 px and up are drawn large and shrunk,
# so the large icons (Explorer's, a high-density desktop's) are never blown up from a small
# picture either. Run it again (and commit the result) whenever the drawing changes; the build
# only copies the PNGs, so building never needs ImageMagick or librsvg2-bin (rsvg-convert).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
drawing=$here/../art/character.svg
iconDir=$here/icons
command -v convert >/dev/null 2>&1 || { echo "make-icons.sh: ImageMagick's convert is missing" >&2; exit 1; }
command -v rsvg-convert >/dev/null 2>&1 || { echo "make-icons.sh: rsvg-convert (librsvg2-bin) is missing" >&2; exit 1; }
[ -f "$drawing" ] || { echo "make-icons.sh: $drawing is missing" >&2; exit 1; }
mkdir -p "$iconDir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Metadata chunks carry timestamps; leaving them out keeps the output the same from run to run.
pngOptions='-strip -define png:exclude-chunks=date,time -define png:compression-level=9'

# The drawing rendered at 1024 px, well above the largest icon, shows where the creature's
# pixels are: every icon is framed on that box, made square, so the creature sits in the
# middle of every icon and fills it.
rsvg-convert -w 1024 -h 1024 "$drawing" -o "$work/drawn.png"
box=$(convert "$work/drawn.png" -trim -format '%w %h %X %Y' info:)
viewBox=$(echo "$box" | awk '{
    # The drawing is 40 units a side from (2, 2): 1024 px are 40 units.
    unit = 1024 / 40; x = 2 + $3 / unit; y = 2 + $4 / unit; w = $1 / unit; h = $2 / unit
    side = w > h ? w : h
    printf "%.3f %.3f %.3f %.3f", x - (side - w) / 2, y - (side - h) / 2, side, side }')

# Small icons: the vectors rasterised straight at the icon's size, framed on that box, with
# the outline about a pixel wide whatever the size; 16 px leaves out the shadow, the drool
# and the highlights (class "detail"), which at that size only muddy the face.
for size in 16 32; do
    case $size in
        16) style='.outline { stroke-width: 2.6px; } .detail { display: none; }' ;;
        *) style='.outline { stroke-width: 2px; }' ;;
    esac
    echo "$style" > "$work/small.css"
    sed "s|width=\"40\" height=\"40\" viewBox=\"2 2 40 40\"|width=\"$size\" height=\"$size\" viewBox=\"$viewBox\"|" \
        "$drawing" > "$work/small.svg"
    grep -q "viewBox=\"$viewBox\"" "$work/small.svg" ||
        { echo "make-icons.sh: $drawing is no longer 40 units from (2, 2): frame it anew here" >&2; exit 1; }
    rsvg-convert -s "$work/small.css" "$work/small.svg" -o "$work/small.png"
    # shellcheck disable=SC2086
    convert "$work/small.png" $pngOptions "PNG32:$iconDir/milfeda-$size.png"
done

# Large icons: the large drawing trimmed and only ever shrunk, so none is an enlarged small one.
for size in 48 64 128 256; do
    # shellcheck disable=SC2086
    convert "$work/drawn.png" -trim +repage -filter Lanczos -resize "${size}x${size}" \
        -background none -gravity center -extent "${size}x${size}" $pngOptions \
        "PNG32:$iconDir/milfeda-$size.png"
done

ls -l "$iconDir"
