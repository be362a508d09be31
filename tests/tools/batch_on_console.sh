#!/bin/sh
# kovec-render --batch on a console and into a file. On a console (a pseudo-terminal that script
# gives the program, which Wine makes a console of) a bar is drawn again in place, at most four
# times a second and in whole lines, reaching all files with the rate and the time left, and a
# refused file is printed as a line of its own; into a file each file gets a plain line instead.
# Either way the summary ends the output and the exit code says that a file was refused.
set -eu
. "$(dirname "$0")/script_start.sh"
fail() { echo "batch on a console: $*" >&2; exit 1; }

in=$out/console-in
rm -rf "$in" "$out/console-out" "$out/file-out"
mkdir -p "$in"
run "$bin/kovec-render.exe" --wmf "$(windows "$in/a.wmf")" --emf "$(windows "$in/b.emf")" >/dev/null
# A Windows metafile whose one record runs past the end of the file, which the import refuses.
printf '\001\000\011\000\000\003\015\000\000\000\000\000\144\000\000\000\000\000\144\000\000\000\044\003\012\000' \
    >"$in/corrupt.wmf"

# The console's screen as plain text: the console's cursor moves and blanks turned back into
# spaces, every carriage return a line break.
screen() {
    perl -pe 's/\e\[\?25[lh]//g; s/\e\[K//g; s/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g' "$1" |
        tr '\r' '\n'
}

status=0
script -qec "wine '$bin/kovec-render.exe' --batch '$(windows "$in")' --out '$(windows "$out/console-out")'" \
    /dev/null >"$out/console.txt" </dev/null || status=$?
[ "$status" -eq 8 ] || fail "exit code $status, not 8"
screen "$out/console.txt" >"$out/console-screen.txt"
grep -Eq '^\[#{24}\] 3/3  [0-9.]+ files/s  0:00 left' "$out/console-screen.txt" ||
    fail "no full bar: $(cat "$out/console-screen.txt")"
grep -Eq '^\[\.{24}\] 0/3  -- files/s  --:-- left' "$out/console-screen.txt" ||
    fail "no bar before the first file"
grep -q '^refused corrupt.wmf: the import refused it: the file is cut short' "$out/console-screen.txt" ||
    fail "the refusal is not a line of its own"
grep -Eq '^[0-9]+/3  ' "$out/console-screen.txt" && fail "plain progress lines on a console"
grep -q '^converted 2 of 3 metafile(s) to png' "$out/console-screen.txt" || fail "no summary"
[ -s "$out/console-out/a.png" ] && [ -s "$out/console-out/b.png" ] || fail "outputs missing"
[ ! -e "$out/console-out/corrupt.png" ] || fail "the refused file has an output"

status=0
wine "$bin/kovec-render.exe" --batch "$(windows "$in")" --out "$(windows "$out/file-out")" \
    >"$out/file.txt" 2>/dev/null </dev/null || status=$?
[ "$status" -eq 8 ] || fail "exit code $status into a file"
tr -d '\r' <"$out/file.txt" >"$out/file-lines.txt"
grep -Eq '^1/3  [0-9.]+ files/s  [0-9]+:[0-9]{2} left  converted a.wmf -> a.png$' "$out/file-lines.txt" &&
    grep -Eq '^2/3  .* left  converted b.emf -> b.png$' "$out/file-lines.txt" &&
    grep -Eq '^3/3  .* left  refused corrupt.wmf: ' "$out/file-lines.txt" ||
    fail "no plain line per file: $(cat "$out/file-lines.txt")"
grep -q '\[#' "$out/file-lines.txt" && fail "a bar in a file"
grep -q '^converted 2 of 3 metafile(s) to png' "$out/file-lines.txt" || fail "no summary in the file"
# Many quick files: the bar is drawn again a few times a second, not once or twice a file.
many=$out/console-many
rm -rf "$many" "$out/many-out"
mkdir -p "$many"
for i in $(seq 1 40); do cp "$in/a.wmf" "$many/f$i.wmf"; done
started=$(date +%s.%N)
script -qec "wine '$bin/kovec-render.exe' --batch '$(windows "$many")' --out '$(windows "$out/many-out")'" \
    /dev/null >"$out/many.txt" </dev/null || fail "the batch of 40 files failed"
ended=$(date +%s.%N)
screen "$out/many.txt" >"$out/many-screen.txt"
draws=$(grep -Ec '^\[[#.]{24}\] ' "$out/many-screen.txt" || true)
# Four a second, and the first and the last bar.
most=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%d", (b - a) * 4 + 3 }')
[ "$draws" -ge 2 ] && [ "$draws" -le "$most" ] ||
    fail "$draws bars drawn in $(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }') s, not 2 to $most"
grep -Eq '^\[#{24}\] 40/40  ' "$out/many-screen.txt" || fail "no full bar for 40 files"
[ "$(ls "$out/many-out" | wc -l)" -eq 40 ] || fail "not 40 outputs"

echo "batch on a console: $draws bars for 40 files, the bar, the refusal line and the summary on a console; plain lines in a file"
