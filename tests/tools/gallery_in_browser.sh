#!/bin/sh
# kovec-render --gallery opened in headless Chromium. The folder holds the sample exported as
# both kinds of metafile and in other views, a name that links must escape, a corrupt file and
# one that only its name calls a metafile. A copy of the page with gallery_probe.js at its end
# checks what a reader sees: every thumbnail and full image loads, each score is shown, sorting
# by score and by name changes the order, and filtering by format changes the rows shown.
set -eu
. "$(dirname "$0")/script_start.sh"
. "$(dirname "$0")/chromium.sh"
fail() {
    printf 'gallery in a browser: %s\n' "$*" >&2
    exit 1
}

in=$out/gallery-in
page=$out/gallery
rm -rf "$in" "$page"
mkdir -p "$in/sub"
render() { run "$bin/kovec-render.exe" "$@" >/dev/null; }
render --wmf "$(windows "$in/sample.wmf")" --emf "$(windows "$in/sample.emf")"
render --turn 30 --emf "$(windows "$in/turned.emf")"
render --zoom 40 --wmf "$(windows "$in/sub/small & odd #1.wmf")"
render --select-at 1,1 --rotate 45 --wmf "$(windows "$in/sub/rotated.wmf")"
# A Windows metafile whose one record runs past the end of the file, which the import refuses.
printf '\001\000\011\000\000\003\015\000\000\000\000\000\144\000\000\000\000\000\144\000\000\000\044\003\012\000' \
    >"$in/sub/corrupt.wmf"
echo "not an enhanced metafile" >"$in/fake.emf"
echo "a text" >"$in/notes.txt"

run "$bin/kovec-render.exe" --gallery "$(windows "$page")" "$(windows "$in")" --recursive >"$out/gallery.log" ||
    fail "kovec-render --gallery failed: $(cat "$out/gallery.log")"
[ -s "$page/index.html" ] || fail "no index.html"
grep -q 'passed over 1 file(s) that are not metafiles' "$out/gallery.log" || fail "notes.txt was shown"

sed '/<\/body>/d; /<\/html>/d' "$page/index.html" >"$page/probe.html"
{
    printf '<script>\n'
    cat "$(dirname "$0")/gallery_probe.js"
    printf '</script>\n</body>\n</html>\n'
} >>"$page/probe.html"
browser --virtual-time-budget=30000 --dump-dom "file://$page/probe.html" >"$out/gallery-dom.html" || true
sed -n '/<pre id="probe">/,/probe done/p' "$out/gallery-dom.html" | sed 's/<pre id="probe">//' >"$out/gallery-probe.txt"
grep -q 'probe done' "$out/gallery-probe.txt" || fail "the probe did not finish"
cat "$out/gallery-probe.txt"
if grep -q '^fail' "$out/gallery-probe.txt"; then fail "$(grep '^fail' "$out/gallery-probe.txt")"; fi
[ "$(grep -c '^ok' "$out/gallery-probe.txt")" -ge 20 ] || fail "too few checks ran"
