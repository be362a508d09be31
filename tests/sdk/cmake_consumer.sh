#!/bin/sh
# The SDK as a caller uses it: the zip unpacked into an empty directory and a small C program
# (consumer/) built against it alone with CMake and a mingw-w64 toolchain file of its own, through
# find_package(kovec), then run under Wine; the package's version file refuses a request for
# another major version.
set -eu
. "$(dirname "$0")/sdk_start.sh"
[ -f "$sdk/lib/cmake/kovec/kovecConfig.cmake" ] || fail "no CMake package in $zip"

configure() {
    build=$1
    shift
    cmake -S "$here/consumer" -B "$build" -G Ninja --toolchain "$here/consumer/mingw-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$sdk" "$@" >"$build.log" 2>&1
}
configure "$work/build" || fail "configuring failed: $(cat "$work/build.log")"
cmake --build "$work/build" >"$work/build-step.log" 2>&1 || fail "building failed: $(cat "$work/build-step.log")"
for dll in kovec.dll ImagingKernel.dll kovgl11n.dll kovdx11n.dll; do
    [ -f "$work/build/$dll" ] || fail "$dll was not copied beside the program"
done
result=$(sh "$top/scripts/wine-run" "$work/build/consumer.exe" | tr -d '\r') || fail "the consumer failed: $result"
case $result in
"consumer: ok "*) ;;
*) fail "the consumer said: $result" ;;
esac

if configure "$work/build-2" -DKOVEC_WANTED=2.0; then fail "version 2.0 was accepted"; fi
grep -q 'not accepted' "$work/build-2.log" || fail "no reason for refusing 2.0: $(cat "$work/build-2.log")"
echo "SDK consumer: built with find_package(kovec) from the unpacked zip alone, ran: $result"
