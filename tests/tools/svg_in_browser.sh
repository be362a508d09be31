#!/bin/sh
# kovec-render's SVG in a real browser: headless Chromium renders --svg of the sample to PNG,
# and its ink must lie where the GDI rendering's does. The measure (png_probe ink): ink is
# every pixel that differs from the background; the bounding boxes' sides lie within 3 pixels,
# and at least 90% of each image's ink lies within 2 pixels of the other's. Fonts, stroke weight
# and anti-aliasing differ between the two (the browser's thin anti-aliased strokes leave fewer
# pixels past the threshold, which moves the ink's centroid by several pixels, so the centroid
# is only reported); positions must not differ.
set -eu
. "$(dirname "$0")/script_start.sh"
. "$(dirname "$0")/chromium.sh"

run "$bin/kovec-render.exe" --size 800x600 -o "$(windows "$out/gdi.png")" --svg "$(windows "$out/sample.svg")" >/dev/null

rm -f "$out/browser.png"
browser --window-size=800,600 --screenshot="$out/browser.png" "file://$out/sample.svg" >/dev/null || true
if [ ! -s "$out/browser.png" ]; then
    echo "chromium made no screenshot" >&2
    exit 1
fi
run "$bin/png_probe.exe" ink "$(windows "$out/gdi.png")" "$(windows "$out/browser.png")"
