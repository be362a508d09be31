# script_start.sh: the start the tool scripts share, sourced after `set -eu`. Their arguments are
# the directory of the built programs and the output directory, which is made; `top` is the
# source tree, `windows` names a file for a Windows program and `run` runs one in the wine session.
bin=$1
out=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
windows() { winepath -w "$1" 2>/dev/null; }
run() { sh "$top/scripts/wine-run" "$@"; }
