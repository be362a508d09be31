#!/bin/sh
# The SVG rows of the fidelity measure: the faithful import of each corpus file written as SVG
# at 800 x 800, shown by librsvg (rsvg-convert) and by headless Chromium (one browser run for
# each 80 files: the SVGs as <img> elements on one page, cut back into pictures by the probe), each
# scored against the platform's playback at the same size and held against its baseline
# (tests/metafile/fidelity_baseline_svg_rsvg.txt and _chromium.txt; with KOVEC_FIDELITY_FONTS
# set, the ones of that font set, whose fonts.conf FONTCONFIG_FILE names for Wine and both
# readers alike). KOVEC_WRITE_FIDELITY_BASELINE=1 rewrites the baselines.
set -eu
. "$(dirname "$0")/script_start.sh"
. "$(dirname "$0")/chromium.sh"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert is not installed (scripts/bootstrap installs librsvg2-bin)" >&2
    exit 1
fi
if [ -n "${FONTCONFIG_FILE:-}" ] && [ ! -f "$FONTCONFIG_FILE" ]; then
    echo "no $FONTCONFIG_FILE: scripts/bootstrap writes it" >&2
    exit 1
fi
rows=$out/fidelity-svg${KOVEC_FIDELITY_FONTS:+-$KOVEC_FIDELITY_FONTS}
rm -rf "$rows"
mkdir -p "$rows"
run "$bin/fidelity_probe.exe" write "$(windows "$rows")"

while IFS='	' read -r name format made; do
    [ "$made" = svg ] || continue
    rsvg-convert -b white -w 800 -h 800 -o "$rows/$name.rsvg.png" "$rows/$name.svg" 2>/dev/null ||
        echo "librsvg cannot show $name" >&2
done <"$rows/files.txt"

while read -r page size; do
    browser --window-size="$size" --screenshot="$rows/chromium.grid-$page.png" \
        "file://$rows/grid-$page.html" >/dev/null || true
    if [ ! -s "$rows/chromium.grid-$page.png" ]; then
        echo "chromium made no screenshot of grid page $page" >&2
        exit 1
    fi
done <"$rows/grid.txt"

status=0
run "$bin/fidelity_probe.exe" score "$(windows "$rows")" rsvg || status=1
run "$bin/fidelity_probe.exe" score "$(windows "$rows")" chromium || status=1
exit $status
