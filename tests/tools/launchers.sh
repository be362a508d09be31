#!/bin/sh
# The Linux launchers bin/kovec-render and bin/kovec-view as a user runs them: from a directory
# outside the tree, with relative and absolute Linux paths (one with a space) and names without a
# folder, with the test run's display and with none (the launcher then starts a virtual display
# of its own). The programs' exit codes come back through them, messages name the paths as typed,
# and output through a pipe ends with the program. In a prefix of their own: calls that fail at
# once, quick calls in a row, concurrent calls, calls on displays of the caller's that end and a
# launcher killed outright, each followed by a conversion that must succeed, with nothing said
# about X connections and nothing of the launcher's left running afterwards. The viewer's help,
# its quit keys and its refusal to open a window nobody sees.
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
    grep -q '^wrote:    rel/out.png ' expect.log || fail "the output is not named as typed: $(cat expect.log)"
    grep -q '^wrote:    with space/out.wmf ' expect.log || fail "a path with a space: $(cat expect.log)"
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
    expect 3 $runner "$render" rel/missing.wmf
    grep -q "cannot open 'rel/missing.wmf'" expect.log || fail "the input is not named as typed: $(cat expect.log)"
    expect 3 $runner "$render" rel
    grep -q "'rel' is a folder" expect.log || fail "a folder as input: $(cat expect.log)"
    expect 3 $runner "$render" "$work/rel/out.svg"
    expect 4 $runner "$render" "$work/corrupt.wmf"
done 2>&1

# The launcher's sequences, in a prefix where no test run's Wine runs. `convert` must succeed
# after each; no call may say anything about X connections.
prefix=$work/prefix
export KOVEC_WINEPREFIX=$prefix
state=$prefix/.kovec-launch
calls=0
call() {
    want=$1
    shift
    calls=$((calls + 1))
    status=0
    "$@" >"$work/call-$calls.log" 2>&1 </dev/null || status=$?
    [ "$status" -eq "$want" ] || fail "call $calls '$*' exited with $status, not $want: $(cat "$work/call-$calls.log")"
}
must_convert() {
    rm -f "$work/converted.png"
    call 0 env -u DISPLAY "$render" --size 120x90 -o "$work/converted.png"
    is_png "$work/converted.png" || fail "no conversion after $1"
    call 0 "$render" --size 120x90 --svg "$work/converted.svg"
}
# Nothing of the launcher's is left once no call runs: no virtual display, and no desktop on any
# display but the test run's (where Wine ends its own processes in its own time).
nothing_left() {
    [ ! -e "$state/display" ] || fail "a virtual display is left after $1: $(cat "$state/display")"
    for proc in $(grep -l 'explorer\.exe' /proc/[0-9]*/cmdline 2>/dev/null || true); do
        environment=$(tr '\0' '\n' <"${proc%/cmdline}/environ" 2>/dev/null || true)
        printf '%s\n' "$environment" | grep -qxF "WINEPREFIX=$prefix" || continue
        printf '%s\n' "$environment" | grep -qxF "DISPLAY=$DISPLAY" ||
            fail "Wine's desktop still runs on a display of its own after $1"
    done
}

for i in 1 2; do call 2 env -u DISPLAY "$render" --bogus; done
must_convert "two failing calls without a display"
nothing_left "two failing calls without a display"

for i in 1 2 3; do call 0 env -u DISPLAY "$render" --size 60x40 -o "$work/quick-$i.png"; done
must_convert "quick calls in a row"

pids=
for i in 1 2 3 4 5 6; do
    case $i in
    1 | 2) set -- 2 env -u DISPLAY "$render" --bogus ;;
    3 | 4) set -- 0 env -u DISPLAY "$render" --size 300x200 -o "$work/concurrent-$i.png" ;;
    5) set -- 0 "$render" --size 300x200 -o "$work/concurrent-$i.png" ;;
    6) set -- 3 env -u DISPLAY "$render" "$work/missing.wmf" ;;
    esac
    calls=$((200 + 2 * i))  # each call of its own log
    (call "$@") &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid" || fail "a concurrent call went wrong (see above)"; done
calls=300
for i in 3 4 5; do is_png "$work/concurrent-$i.png" || fail "concurrent call $i wrote no PNG"; done
must_convert "concurrent calls"
nothing_left "concurrent calls"

# Displays of the caller's own that end with each call leave Wine's desktop on a display gone.
for i in 1 2; do call 2 xvfb-run -a "$render" --bogus; done
must_convert "calls on displays that ended"
call 0 xvfb-run -a "$render" --size 60x40 -o "$work/own-display.png"
must_convert "a call on a display that ended"

# A launcher killed outright leaves its session behind; the next call ends it.
mkdir -p "$work/many"
for i in $(seq 1 30); do cp "with space/out.wmf" "$work/many/f$i.wmf"; done
env -u DISPLAY "$render" --batch "$work/many" --out "$work/many-out" >/dev/null 2>&1 </dev/null &
launcher=$!
for i in $(seq 1 100); do
    [ -n "$(ls "$work/many-out" 2>/dev/null)" ] && break
    sleep 0.1
done
kill -KILL "$launcher"
wait "$launcher" 2>/dev/null || true
must_convert "a launcher killed outright"
nothing_left "a launcher killed outright"

if grep -il 'X connection' "$work"/call-*.log; then fail "a call spoke of X connections"; fi
WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1 || true
unset KOVEC_WINEPREFIX

# A pipe ends with the program: Wine's own processes hold no end of it.
first=$(timeout 120 "$render" --help | head -n 1 | tr -d '\r')
[ "$first" = "usage: kovec-render [options] [input.wmf | input.emf]" ] || fail "help through a pipe: $first"

# The viewer's window of this name, found by the process that shows it, the launcher's child
# (another viewer may still be closing); empty when none appears.
window_of() {
    found=
    for i in $(seq 1 100); do
        for pid in $(pgrep -P "$1" 2>/dev/null || true); do
            found=$(xdotool search --pid "$pid" --onlyvisible --name "$2" 2>/dev/null | head -n 1 || true)
            [ -n "$found" ] && break 2
        done
        sleep 0.2
    done
    echo "$found"
}
# Presses a key in the window until its process ends (a window takes keys only once it is
# ready, and only with the focus, which no window manager gives here), then sets `code` to the
# process's exit code.
press_until_gone() {
    for i in $(seq 1 10); do
        xdotool windowfocus "$2" 2>/dev/null || true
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

# Esc, q and Ctrl+W close the window too.
for key in Escape q ctrl+w; do
    "$view" --size 200x150 </dev/null >/dev/null 2>&1 &
    viewer=$!
    window=$(window_of $viewer '^kovec-view - ')
    [ -n "$window" ] || fail "kovec-view showed no window for $key"
    press_until_gone $viewer "$window" "$key"
    [ "$code" -eq 0 ] || fail "kovec-view exited with $code on $key"
done

# The help goes to standard output, with or without a display; without one, the viewer says on
# standard error that it has nowhere to show its window, and bad arguments get their message
# there too, rather than a box nobody sees.
for runner in "" "env -u DISPLAY"; do
    help=$(timeout 120 $runner "$view" --help </dev/null 2>/dev/null | tr -d '\r')
    printf '%s\n' "$help" | head -n 1 | grep -q '^usage: kovec-view ' || fail "viewer help ($runner): $help"
    for key in 'Esc, Q, Ctrl+W' 'Ctrl+S' 'right drag'; do
        printf '%s\n' "$help" | grep -q "$key" || fail "the viewer's help does not name $key"
    done
done
for case in "1 no display" "2 bad value '0x0' for --size" "2 unknown option '--bogus'" "3 cannot open"; do
    want=${case%% *}
    case $want in
    1) set -- ;;
    2) case $case in *size*) set -- --size 0x0 ;; *) set -- --bogus ;; esac ;;
    3) set -- missing.wmf ;;
    esac
    status=0
    timeout 120 env -u DISPLAY "$view" "$@" </dev/null >"$work/view.out" 2>"$work/view.err" || status=$?
    [ "$status" -eq "$want" ] || fail "kovec-view $* without a display exited with $status, not $want"
    grep -q "^kovec-view: .*${case#* }" "$work/view.err" || fail "kovec-view $* without a display said: $(cat "$work/view.err")"
done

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
echo "launchers: relative, absolute and plain paths with and without a display, exit codes, the launcher's sequences, a pipe, the viewer"
