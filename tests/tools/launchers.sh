#!/bin/sh
# The Linux launchers bin/kovec-render and bin/kovec-view as a user runs them: from a directory
# outside the tree, with relative and absolute Linux paths (one with a space) and names without a
# folder, with the test run's display and with none (the launcher then starts a virtual display
# of its own). The programs' exit codes come back through them, and output through a pipe ends
# with the program.
set -eu
. "$(dirname "$0")/script_start.sh"
fail() {
    printf 'launchers: %s\n' "$*" >&2
    exit 1
}
render=$top/bin/kovec-render
view=$top/bin/kovec-view
work=$out/launchers
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# A Windows metafile whose one record runs past the end of the file, which the import refuses.
printf '\001\000\011\000\000\003\015\000\000\000\000\000\144\000\000\000\000\000\144\000\000\000\044\003\012\000' \
    >corrupt.wmf

is_png() { [ "$(od -An -c -N 4 "$1" 2>/dev/null | tr -d ' ')" = "211PNG" ]; }
# Runs a command and checks its exit code.
expect() {
    want=$1
    shift
    status=0
    "$@" >"$work/expect.log" 2>&1 </dev/null || status=$?
    [ "$status" -eq "$want" ] || fail "'$*' exited with $status, not $want: $(cat "$work/expect.log")"
}

for display in "the test run's" none; do
    runner=
    [ "$display" = none ] && runner="env -u DISPLAY"
    rm -rf rel "with space" ./*.png ./*.log
    mkdir -p rel "with space"

    expect 0 $runner "$render" --size 200x150 -o rel/out.png --svg=rel/out.svg --wmf "with space/out.wmf"
    is_png rel/out.png || fail "no PNG at a relative path ($display display)"
    [ -s rel/out.svg ] && [ -s "with space/out.wmf" ] || fail "no SVG or metafile ($display display)"

    expect 0 $runner "$render" "$work/with space/out.wmf" -o "$work/absolute.png"
    grep -q '(Windows metafile)' expect.log || fail "the exported metafile was not read back"
    is_png "$work/absolute.png" || fail "no PNG at an absolute path ($display display)"

    expect 0 $runner "$render" --size 100x100 -o plain.png
    is_png plain.png || fail "no PNG in the working directory ($display display)"

    expect 0 $runner "$render" --batch rel --out "$work/batch" --format wmf
    grep -q 'converted 0 of 0' expect.log || fail "the batch saw the wrong folder: $(cat expect.log)"
    cp "with space/out.wmf" rel/
    expect 0 $runner "$render" --batch=rel --out="$work/batch"
    [ -s "$work/batch/out.png" ] || fail "--name=value paths are not mapped ($display display)"

    expect 2 $runner "$render" --frobnicate
    expect 2 $runner "$render" --batch rel
    expect 3 $runner "$render" missing.wmf
    expect 3 $runner "$render" "$work/rel/out.svg"
    expect 4 $runner "$render" "$work/corrupt.wmf"
done 2>&1

# A pipe ends with the program: Wine's own processes hold no end of it.
first=$(timeout 120 "$render" --help | head -n 1 | tr -d '\r')
[ "$first" = "usage: kovec-render [options] [input.wmf | input.emf]" ] || fail "help through a pipe: $first"

# The viewer's window of this name, found by the process that shows it (another test's viewer
# may still be closing); empty when none appears.
window_of() {
    for i in $(seq 1 100); do
        found=$(xdotool search --pid "$1" --onlyvisible --name "$2" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && break
        sleep 0.2
    done
    echo "$found"
}
# Presses a key in the window until its process ends (a window takes keys only once it is
# ready), then sets `code` to the process's exit code.
press_until_gone() {
    for i in $(seq 1 10); do
        xdotool key --window "$2" "$3" 2>/dev/null || true
        for j in $(seq 1 10); do
            kill -0 "$1" 2>/dev/null || break 2
            sleep 0.2
        done
    done
    if kill -0 "$1" 2>/dev/null; then
        kill "$1"
        fail "the window did not close on $3"
    fi
    code=0
    wait "$1" || code=$?
}

# The viewer opens a metafile at a relative path; it closes as a window closes, with exit code 0.
"$view" --size 300x200 "with space/out.wmf" </dev/null >/dev/null 2>&1 &
viewer=$!
window=$(window_of $viewer '^kovec-view - ')
[ -n "$window" ] || fail "kovec-view showed no drawing"
# The title is read until it shows the drawing: right after the window appears it may still be
# the window's first name.
titled=
for i in $(seq 1 50); do
    case "$(xdotool getwindowname "$window" 2>/dev/null || true)" in
        *" objects, "*) titled=yes; break ;;
    esac
    sleep 0.1
done
[ -n "$titled" ] || fail "kovec-view title: $(xdotool getwindowname "$window")"
press_until_gone $viewer "$window" alt+F4
[ "$code" -eq 0 ] || fail "kovec-view exited with $code"

# Bad arguments: the viewer says so in a message box and exits with its code once it is closed.
for case in "2 --size 0x0" "3 missing.wmf"; do
    want=${case%% *}
    "$view" ${case#* } </dev/null >/dev/null 2>&1 &
    viewer=$!
    box=$(window_of $viewer '^kovec-view$')
    [ -n "$box" ] || fail "no message box for '${case#* }'"
    press_until_gone $viewer "$box" Return
    [ "$code" -eq "$want" ] || fail "kovec-view ${case#* } exited with $code, not $want"
done
echo "launchers: relative, absolute and plain paths with and without a display, exit codes, a pipe, the viewer"
