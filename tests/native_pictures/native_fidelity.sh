#!/bin/sh
# The native renderer against the platform's playback and against the GDI renderer. Under Wine
# the probe writes the platform's pictures of each corpus file at 800 x 800 and 2400 x 2400 and
# the GDI renderer's pictures of the faithful import and of every kind; the native build's
# native_pictures (build/native, `make build-native`) draws the same outside Wine, in one
# process; the probe scores the native pictures against both, each row against its baseline
# (tests/metafile/fidelity_baseline_native_<size>.txt and _native_gdi_<size>.txt), and the
# kinds against the GDI renderer's within a tolerance. KOVEC_WRITE_FIDELITY_BASELINE=1 rewrites
# the baselines. Exit code 77 (skipped) while the native renderer draws nothing.
set -eu
. "$(dirname "$0")/../tools/script_start.sh"

native=${KOVEC_NATIVE_PICTURES:-$top/build/native/tests/native_pictures/native_pictures}
if [ ! -x "$native" ]; then
    echo "no $native: make build-native builds it" >&2
    exit 1
fi
rm -rf "$out"
mkdir -p "$out"
run "$bin/native_probe.exe" write "$(windows "$out")"
"$native" "$out"
run "$bin/native_probe.exe" score "$(windows "$out")"
