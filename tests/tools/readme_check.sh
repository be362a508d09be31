#!/bin/sh
# README.md against a CommonMark parser and against the programs themselves (readme_check.py).
set -eu
. "$(dirname "$0")/script_start.sh"
fail() { echo "readme: $*" >&2; exit 1; }
python=/usr/bin/python3
"$python" -c 'import markdown_it' 2>/dev/null ||
    fail "markdown-it for Python is missing (python3-markdown-it; run scripts/bootstrap)"
run "$bin/kovec-render.exe" --help >"$out/render-help.txt" || fail "kovec-render --help failed"
run "$bin/kovec-view.exe" --help >"$out/view-help.txt" || fail "kovec-view --help failed"
"$python" "$top/tests/tools/readme_check.py" "$top/README.md" "$out/render-help.txt" \
    "$out/view-help.txt" "$top/scripts/demo" "$top/include/kovec.h"
