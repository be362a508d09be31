#!/bin/sh
# The SVG of a drawing of every object kind, read by librsvg (rsvg-convert) and by headless
# Chromium, against the built-in renderer's picture of the same drawing and against each other,
# by the tolerant score of tools/common/fidelity_score (ink cells of like colour within a cell).
# The two readers see the same SVG, so they must agree closely; each differs from GDI in
# anti-aliasing, in the faces that stand for the fonts and in the platform's own raster rules,
# so less is asked there.
set -eu
. "$(dirname "$0")/script_start.sh"
. "$(dirname "$0")/chromium.sh"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert is not installed (scripts/bootstrap installs librsvg2-bin)" >&2
    exit 1
fi
width=1040
height=250
run "$bin/kinds_probe.exe" write "$(windows "$out")" $width $height

rm -f "$out/rsvg.png" "$out/chromium.png"
rsvg-convert -b white -o "$out/rsvg.png" "$out/kinds.svg"
browser --window-size=$width,$height --screenshot="$out/chromium.png" "file://$out/kinds.svg" \
    >/dev/null || true
for f in rsvg.png chromium.png; do
    if [ ! -s "$out/$f" ]; then
        echo "no $f made" >&2
        exit 1
    fi
done
score() { run "$bin/kinds_probe.exe" score "$(windows "$out/$1")" "$(windows "$out/$2")" "$3"; }
status=0
echo "librsvg against Chromium:"
score chromium.png rsvg.png 0.97 || status=1
echo "librsvg against the renderer:"
score gdi.png rsvg.png 0.95 || status=1
echo "Chromium against the renderer:"
score gdi.png chromium.png 0.95 || status=1
exit $status
