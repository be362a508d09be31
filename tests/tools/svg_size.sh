#!/bin/sh
# The SVG of every metafile of the development corpus is compact: no larger than twice the
# metafile's own bytes, plus the images it carries (their PNG data addresses). Without the
# corpus beside the source tree there is nothing to measure and the test passes.
set -eu
. "$(dirname "$0")/script_start.sh"

corpus=
dir=$top
while [ "$dir" != / ]; do
    if [ -d "$dir/shared/corpus/dev" ]; then
        corpus=$dir/shared/corpus/dev
        break
    fi
    dir=$(dirname "$dir")
done
if [ -z "$corpus" ]; then
    echo "no development corpus beside the source tree: nothing to measure"
    exit 0
fi
rm -rf "$out/svg-size"
# A file the import refuses leaves no SVG; the batch's exit code says so and is not asked here.
run "$bin/kovec-render.exe" --batch "$(windows "$corpus")" --out "$(windows "$out/svg-size")" \
    --format svg --size 800x800 >/dev/null 2>&1 || true
python3 "$top/tests/tools/svg_size.py" "$corpus" "$out/svg-size" "$top/tests/tools/svg_size_baseline.txt"
