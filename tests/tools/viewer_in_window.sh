#!/bin/sh
# kovec-view in a real window on the virtual display: a band selects what lies inside it; a
# click on a line (found through the projection, as kovec-render lists it for the same size)
# selects it alone and shows its markers; the Delete key removes it from the next picture;
# engine 1 draws the rest; an arrow key turns the camera; Ctrl+S saves an enhanced metafile and
# says so in the title until the next change.
set -eu
. "$(dirname "$0")/script_start.sh"
probe() { run "$bin/png_probe.exe" "$@"; }
fail() { echo "viewer test: $*" >&2; exit 1; }

size=400x300
# The roof line (tag 2) rises straight from its rectangle's bottom-left to its top-right; its
# top end, the ridge, is no corner of the selected wall, so markers there are the line's own.
set -- $(run "$bin/kovec-render.exe" --size $size --info | grep ' tag 2 ' |
    sed -E 's/.*pixels \((-?[0-9]+), (-?[0-9]+)\) - \((-?[0-9]+), (-?[0-9]+)\).*/\1 \2 \3 \4/')
[ $# -eq 4 ] || fail "kovec-render listed no roof line"
left=$1 top_=$2 right=$3 bottom=$4
mx=$(( (left + right) / 2 ))
my=$(( (top_ + bottom) / 2 ))

# The viewer saves beside its input, here the sample: sample.emf in the working directory.
cd "$out"
rm -f sample.emf
wine "$bin/kovec-view.exe" --size $size </dev/null >/dev/null 2>&1 &
viewer=$!
trap 'kill $viewer 2>/dev/null || true' EXIT
window=""
for i in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^kovec-view' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no kovec-view window appeared"

picture() {
    import -window "$window" "$out/$1.png"
    windows "$out/$1.png"
}
red_at_middle() { probe count "$1" $((mx - 1)) $((my - 1)) $((mx + 2)) $((my + 2)) c81e1e 40; }
blue_at_end() { probe count "$1" $((right - 5)) $((top_ - 5)) $((right + 6)) $((top_ + 6)) 0000ff 10; }
title() { xdotool getwindowname "$window"; }
title_has() { title | grep -q "$1"; }
# Waits up to ten seconds for a condition to hold: the viewer takes its input and repaints in
# its own time, which a loaded machine stretches.
eventually() {
    for i in $(seq 1 50); do
        if eval "$1"; then return 0; fi
        sleep 0.2
    done
    return 1
}

eventually 'before=$(picture before); [ "$(red_at_middle "$before")" -gt 0 ]' ||
    fail "the roof line is not at ($mx, $my)"
[ "$(blue_at_end "$before")" -lt 8 ] || fail "the roof line is marked before the click"

# A band dragged to the right from empty space over the whole window, and past its corner (the
# window keeps the mouse while the button is down), selects everything inside it, the spline and
# the strokes along the window's edges included.
xdotool mousemove --window "$window" 0 0 mousedown 1 mousemove --window "$window" 200 150 \
    mousemove --window "$window" 430 330 mouseup 1
eventually "title_has '19 objects, 19 selected'" || fail "band: $(title)"

# Over the right half only, a band dragged to the right takes what lies inside it; dragged to the
# left, also what it touches, which is more.
selected() { title | sed -E 's/.* ([0-9]+) selected.*/\1/'; }
xdotool mousemove --window "$window" 200 0 mousedown 1 mousemove --window "$window" 300 150 \
    mousemove --window "$window" 399 299 mouseup 1
eventually "! title_has '19 selected'" || fail "inside band: $(title)"
inside=$(selected)
xdotool mousemove --window "$window" 399 299 mousedown 1 mousemove --window "$window" 300 150 \
    mousemove --window "$window" 200 0 mouseup 1
eventually '[ "$(selected)" -gt "$inside" ]' ||
    fail "a band dragged to the left selects no more than the $inside inside: $(title)"

# A click on the line selects it alone.
xdotool mousemove --window "$window" $mx $my click 1
eventually "title_has '19 objects, 1 selected'" || fail "click: $(title)"
eventually 'selected=$(picture selected); [ "$(blue_at_end "$selected")" -ge 8 ]' ||
    fail "no selection markers at the line's end after the click"

xdotool key --window "$window" Delete
eventually "title_has '18 objects, 0 selected'" || fail "Delete: $(title)"
eventually 'deleted=$(picture deleted); [ "$(red_at_middle "$deleted")" -eq 0 ]' ||
    fail "the line is still drawn after Delete"

# Engine 1 draws the drawing through its own back buffer.
xdotool key --window "$window" 1
eventually "title_has 'engine 1'" || fail "engine switch: $(title)"
eventually 'engine=$(picture engine); [ "$(probe count "$engine" 0 0 400 300 c81e1e 40)" -gt 20 ]' ||
    fail "engine 1 shows no roof"
[ "$(red_at_middle "$engine")" -eq 0 ] || fail "engine 1 draws the deleted line"

# The arrow keys turn the camera; Ctrl+S saves an enhanced metafile.
xdotool key --window "$window" Right
eventually "title_has 'turn 5 '" || fail "turn: $(title)"
xdotool key --window "$window" ctrl+s
signature() { od -An -c -j 40 -N 4 sample.emf 2>/dev/null | tr -d ' '; }
eventually '[ -s sample.emf ] && [ "$(signature)" = "EMF" ]' ||
    fail "Ctrl+S saved no enhanced metafile as sample.emf"
eventually "title_has ' - saved sample.emf'" || fail "the title does not tell of the save: $(title)"
# The next change takes the message away again.
xdotool key --window "$window" Left
eventually "title_has 'turn 0 ' && ! title_has 'saved'" || fail "the save message stays: $(title)"
echo "viewer test: click selected the line, Delete removed it, the bands selected inside and touching, engine 1 drew, the turn and the save worked"
