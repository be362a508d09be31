#!/bin/sh
# The SDK as a caller uses it: the zip unpacked into an empty directory and a small C program
# (consumer/) built against it alone with CMake and a mingw-w64 toolchain file of its own, through
# find_package(kovec), for 32-bit and for 64-bit Windows, each run under Wine in a prefix of its
# architecture ($KOVEC_X64_WINEPREFIX for the 64-bit one); both draw the same pixels, import and
# pick the same; the package's version file refuses a request for another major version.
set -eu
. "$(dirname "$0")/sdk_start.sh"
[ -f "$sdk/lib/cmake/kovec/kovecConfig.cmake" ] || fail "no CMake package in $zip"

configure() {
    build=$1
    toolchain=$2
    shift 2
    cmake -S "$here/consumer" -B "$build" -G Ninja --toolchain "$here/consumer/$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$sdk" "$@" >"$build.log" 2>&1
}
# consume ARCH TOOLCHAIN: builds and runs the consumer; its figures land in $work/ARCH.result.
consume() {
    build=$work/build-$1
    configure "$build" "$2" || fail "configuring for $1 failed: $(cat "$build.log")"
    cmake --build "$build" >"$build-step.log" 2>&1 || fail "building for $1 failed: $(cat "$build-step.log")"
    for dll in kovec.dll ImagingKernel.dll kovgl11n.dll kovdx11n.dll; do
        [ -f "$build/$dll" ] || fail "$dll was not copied beside the $1 program"
    done
    result=$(sh "$top/scripts/wine-run" "$build/consumer.exe" | tr -d '\r') ||
        fail "the $1 consumer failed: $result"
    case $result in
    "consumer: ok "*" $1: "*) ;;
    *) fail "the $1 consumer said: $result" ;;
    esac
    printf '%s\n' "${result#*: ok * $1: }" >"$work/$1.result"
    echo "SDK consumer ($1): built with find_package(kovec) from the unpacked zip alone, ran: $result"
}
consume x86 mingw-toolchain.cmake
(
    WINEPREFIX=${KOVEC_X64_WINEPREFIX:?the 64-bit Wine prefix}
    export WINEPREFIX
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        WINEARCH=win64
        export WINEARCH
    fi
    consume x64 mingw-x64-toolchain.cmake
)
cmp -s "$work/x86.result" "$work/x64.result" ||
    fail "the architectures differ: x86 $(cat "$work/x86.result"), x64 $(cat "$work/x64.result")"

if configure "$work/build-2" mingw-toolchain.cmake -DKOVEC_WANTED=2.0; then fail "version 2.0 was accepted"; fi
grep -q 'not accepted' "$work/build-2.log" || fail "no reason for refusing 2.0: $(cat "$work/build-2.log")"
