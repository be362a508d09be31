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

run "$bin/kovec-render.exe" --size 800x600 -o "$(windows "$out/gdi.png")" --svg "$(windows "$out/sample.svg")" >/dev/null

chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "chromium is not installed (scripts/bootstrap installs it)" >&2
    exit 1
fi
flags="--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags="$flags --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1"
# Root cannot start Chromium's sandbox; ordinary users keep it.
if [ "$(id -u)" -eq 0 ]; then flags="$flags --no-sandbox"; fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
rm -f "$out/browser.png"
"$chromium" $flags --user-data-dir="$profile" --window-size=800,600 --screenshot="$out/browser.png" \
    "file://$out/sample.svg" </dev/null >/dev/null 2>&1 || true
if [ ! -s "$out/browser.png" ]; then
    echo "chromium made no screenshot" >&2
    exit 1
fi
run "$bin/png_probe.exe" ink "$(windows "$out/gdi.png")" "$(windows "$out/browser.png")"
