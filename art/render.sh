#!/bin/sh
# Regenerates the six game pictures in ../Image from the SVG sources beside this script, and in ../Image/touch
# the menu and quit pictures as the web page shows them on a touch screen.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert and the IPA Gothic fonts (fonts-ipafont-gothic).
set -eu

artDir=$(cd "$(dirname "$0")" && pwd)
imageDir=$artDir/../Image
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$imageDir/touch"

for tool in rsvg-convert convert fc-list; do
    command -v "$tool" >/dev/null 2>&1 || { echo "render.sh: $tool is missing" >&2; exit 1; }
done
# Without the font, librsvg silently falls back to another face and the Japanese text changes shape.
fc-list | grep -q IPAPGothic || { echo "render.sh: font IPAPGothic is missing (fonts-ipafont-gothic)" >&2; exit 1; }

# Metadata chunks carry timestamps; leaving them out keeps the output the same from run to run.
pngOptions='-strip -define png:exclude-chunks=date,time -define png:compression-level=9'

# Sprites keep their soft alpha edges, so they stay 32-bit (they are only a few KB).
sprite() {
    rsvg-convert "$artDir/$1" -o "$work/out.png"
    # shellcheck disable=SC2086
    convert "$work/out.png" $pngOptions "PNG32:$imageDir/$2"
}

# Opaque pictures: alpha removed, then an undithered 256-colour palette (flat art, so no visible banding).
opaque() {
    rsvg-convert "$artDir/$1" -o "$work/out.png"
    # shellcheck disable=SC2086
    convert "$work/out.png" -background black -alpha remove -alpha off +dither -colors 256 $pngOptions "PNG8:$imageDir/$2"
}

sprite character.svg ポムリナ改.png
sprite riceball.svg おにぎり.png
opaque field.svg 背景470.png
opaque backdrop.svg 背景フル.png
opaque menu.svg メニュー画面.png
opaque quit.svg 終了画面.png
opaque menu-touch.svg touch/メニュー画面.png
opaque quit-touch.svg touch/終了画面.png

ls -l "$imageDir" "$imageDir/touch"
