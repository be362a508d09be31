# sdk_start.sh: the start the SDK's test scripts share, sourced after `set -eu`. Their arguments
# are the SDK zip and a work directory, emptied; the zip is unpacked there and `sdk` names the
# SDK's folder, `here` this directory and `top` the source tree.
zip=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
fail() {
    printf '%s: %s\n' "$(basename "$0" .sh)" "$*" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
sdk=$(echo "$work"/unpacked/kovec-sdk-*)
[ -d "$sdk" ] || fail "nothing unpacked from $zip"
