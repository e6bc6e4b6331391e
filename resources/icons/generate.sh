#!/bin/sh
# Draws the program icon from the SVG sources beside this script: one PNG for each size
# (32-bit RGBA), the same pixels undecoded for the window's sizes (the program reads those at
# start-up, see app/ProgramIcon.cpp) and the Windows icon file holding all of them. The build
# does not run this; the results are kept with the sources. After changing an SVG, rerun it from anywhere with
#     sh resources/icons/generate.sh
# (it needs ImageMagick's convert) and commit the changed PNG, RGBA and ICO files.
set -eu
cd "$(dirname "$0")"

sizes="16 32 48 64 128 256"

for size in $sizes; do
    # The smallest size has its own drawing, fitted to whole pixels.
    if [ "$size" -eq 16 ]; then
        source=tellwisp-sender-16.svg
    else
        source=tellwisp-sender.svg
    fi
    # ImageMagick's own SVG renderer draws open curves with mitred joins wrongly, so the
    # drawings use round joins. Both drawings are 256 units square. Draw at eight times the size and average down,
    # for even edges at every size.
    density=$((72 * size * 8 / 256))
    convert -background none -density "$density" "$source" \
        -filter Box -resize "${size}x${size}" \
        -strip PNG32:"tellwisp-sender-$size.png"
done

# Rows of R, G, B, A bytes, not premultiplied, top row first.
for size in 16 32 48 64; do
    convert "tellwisp-sender-$size.png" -depth 8 RGBA:"tellwisp-sender-$size.rgba"
done

pngs=""
for size in $sizes; do
    pngs="$pngs tellwisp-sender-$size.png"
done
# shellcheck disable=SC2086
convert $pngs -strip tellwisp-sender.ico
