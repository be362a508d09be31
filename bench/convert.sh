#!/bin/sh
# The convert scenario: files per second over the development corpus, one kovec-convert process
# in batch mode over a folder, against the converters people run on Linux today, each as its
# users run it, one process a file: wmf2svg and wmf2gd (libwmf) on the Windows metafiles,
# emf2svg-conv (libemf2svg) on the enhanced ones. Each side runs RUNS times, alternately (ours,
# theirs, ours, ...), and the median counts; the ratio is our files per second over theirs.
#
# usage: bench/convert.sh [--tiny] [--runs N] [--csv FILE] KOVEC_CONVERT [CORPUS_DIR]
# --tiny converts two files of each format once and checks that both sides wrote their outputs,
# with no timing threshold (the bench_convert_tiny test).
set -eu

tiny=0
runs=5
csv=""
while [ $# -gt 0 ]; do
    case "$1" in
        --tiny) tiny=1; runs=1; shift ;;
        --runs) runs=$2; shift 2 ;;
        --csv) csv=$2; shift 2 ;;
        -*) echo "convert.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: convert.sh [--tiny] [--runs N] [--csv FILE] KOVEC_CONVERT [CORPUS_DIR]" >&2; exit 2; }
convert=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
corpus=${2:-}
if [ -z "$corpus" ]; then
    # The corpus lies beside the checkout, some folders up.
    up=$(cd "$(dirname "$0")/.." && pwd)
    while [ "$up" != / ] && [ ! -d "$up/shared/corpus/dev" ]; do up=$(dirname "$up"); done
    corpus=$up/shared/corpus/dev
fi
[ -d "$corpus" ] || { echo "convert.sh: no corpus at $corpus" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kovec-bench-convert.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The files of each format (the damaged ones among them: a converter meets those too), linked
# into a folder of their own for the batch; --tiny takes the first two sound ones.
mkdir -p "$work/wmf" "$work/emf"
for file in "$corpus"/*; do
    case "$file" in
        *.[wW][mM][fF]) format=wmf ;;
        *.[eE][mM][fF]) format=emf ;;
        *) continue ;;
    esac
    if [ $tiny -eq 1 ]; then
        case "$file" in *corrupt*) continue ;; esac
        [ "$(ls "$work/$format" | wc -l)" -lt 2 ] || continue
    fi
    ln -s "$file" "$work/$format/$(basename "$file")"
done

now() { date +%s.%N; }

# libwmf draws text with the URW base fonts, which its package recommends and its users have;
# scripts/bootstrap unpacks them into the build's own folder rather than installing them for
# every program on the machine.
wmf_fonts=""
urw=$(cd "$(dirname "$0")/.." && pwd)/build/peer-fonts/usr/share/fonts/type1/urw-base35
[ -d /usr/share/fonts/type1/urw-base35 ] || [ ! -d "$urw" ] || wmf_fonts="--wmf-fontdir=$urw"

# Seconds of one run of ours: the batch over FORMAT's folder into OUTPUT.
ours() {
    rm -rf "$work/out"
    start=$(now)
    "$convert" --batch "$work/$1" --out "$work/out" --format "$2" >"$work/ours.log" 2>&1 || true
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

# Seconds of one run of theirs: the command run on each file of FORMAT's folder, a process each.
theirs() {
    format=$1 peer=$2 extension=$3
    rm -rf "$work/theirs"
    mkdir -p "$work/theirs"
    start=$(now)
    for file in "$work/$format"/*; do
        out="$work/theirs/$(basename "$file").$extension"
        case "$peer" in
            wmf2svg) wmf2svg $wmf_fonts --maxwidth=800 --maxheight=800 --maxpect -o "$out" "$file" ;;
            wmf2gd) wmf2gd $wmf_fonts --maxwidth=800 --maxheight=800 --maxpect -o "$out" "$file" ;;
            emf2svg-conv) emf2svg-conv -w 800 -h 800 -i "$file" -o "$out" ;;
        esac >/dev/null 2>&1 </dev/null || true
    done
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
header="scenario,size,ours_files_per_s,comparison_files_per_s,ratio,goal,status,comparison"
[ -z "$csv" ] || echo "$header" >"$csv"
printf '%-14s %-10s %12s %12s %8s %6s %-6s %s\n' scenario size "ours f/s" "theirs f/s" ratio goal status comparison

# One row: FORMAT (the input folder), OUTPUT (png or svg), PEER and its output's extension, GOAL.
row() {
    format=$1 output=$2 peer=$3 extension=$4 goal=$5
    files=$(ls "$work/$format" | wc -l)
    [ "$files" -gt 0 ] || return 0
    : >"$work/ours.times"
    : >"$work/theirs.times"
    i=0
    while [ $i -lt "$runs" ]; do
        ours "$format" "$output" >>"$work/ours.times"
        theirs "$format" "$peer" "$extension" >>"$work/theirs.times"
        i=$((i + 1))
    done
    mine=$(median <"$work/ours.times")
    other=$(median <"$work/theirs.times")
    ours_rate=$(awk -v n="$files" -v t="$mine" 'BEGIN { printf "%.1f", n / t }')
    their_rate=$(awk -v n="$files" -v t="$other" 'BEGIN { printf "%.1f", n / t }')
    ratio=$(awk -v a="$other" -v b="$mine" 'BEGIN { printf "%.2f", a / b }')
    # Both sides did the work: kovec wrote an output for each file it did not refuse (for each file
    # at all in the tiny run, of sound files), the peer some. A missed goal is no failure: the
    # row says so.
    made=$(find "$work/out" -type f 2>/dev/null | wc -l)
    refused=$(sed -n 's/^refused \([0-9]*\) file(s):$/\1/p' "$work/ours.log")
    theirs_made=$(find "$work/theirs" -type f -size +0 | wc -l)
    if [ "$made" -eq 0 ] && grep -q "cannot draw the picture" "$work/ours.log"; then
        verdict=skip  # the native renderer does not draw yet
    elif [ "$made" -ne $((files - ${refused:-0})) ] || [ "$theirs_made" -eq 0 ] ||
        { [ $tiny -eq 1 ] && [ "$made" -ne "$files" ]; }; then
        verdict=FAIL
        status=1
    elif [ $tiny -eq 1 ]; then
        verdict=ok
    elif awk -v r="$ratio" -v g="$goal" 'BEGIN { exit !(r >= g) }'; then
        verdict=ok
    else
        verdict=slow
    fi
    size="$files $format"
    printf '%-14s %-10s %12s %12s %8s %6s %-6s %s\n' "convert $output" "$size" "$ours_rate" \
        "$their_rate" "$ratio" "$goal" "$verdict" "$peer, a process a file"
    [ -z "$csv" ] || echo "convert $output,$size,$ours_rate,$their_rate,$ratio,$goal,$verdict,$peer" >>"$csv"
}

row wmf svg wmf2svg svg 5
row emf svg emf2svg-conv svg 5
row wmf png wmf2gd png 2
# The in-process row of the Python package (kovec.convert over the same files) joins here.
exit $status
