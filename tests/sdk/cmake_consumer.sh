#!/bin/sh
# The SDK as a caller uses it: the zip unpacked into an empty directory and a small C program
# (consumer/) built against it alone with CMake and the SDK's own toolchain file of each
# architecture, which finds packages only under its roots (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE
# ONLY), through find_package(kovec) with CMAKE_PREFIX_PATH and, apart, with CMAKE_FIND_ROOT_PATH
# pointing at the SDK; then run under Wine in a prefix of its architecture ($KOVEC_X64_WINEPREFIX
# for the 64-bit one). Both architectures draw the same pixels, import and pick the same; the
# package's version file refuses a request for another major version.
set -eu
. "$(dirname "$0")/sdk_start.sh"
[ -f "$sdk/lib/cmake/kovec/kovecConfig.cmake" ] || fail "no CMake package in $zip"

# toolchain ARCH: the SDK's toolchain file for the architecture.
toolchain() {
    case $1 in
    x86) file=$sdk/lib/cmake/kovec/mingw-w64-i686.cmake ;;
    x64) file=$sdk/lib/cmake/kovec/mingw-w64-x86_64.cmake ;;
    esac
    [ -f "$file" ] || fail "no $1 toolchain file in $zip"
    grep -q 'CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY' "$file" ||
        fail "the $1 toolchain file does not search packages under its roots alone"
    printf '%s' "$file"
}
configure() {
    build=$1
    arch=$2
    shift 2
    cmake -S "$here/consumer" -B "$build" -G Ninja --toolchain "$(toolchain "$arch")" \
        -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1
}
# consume ARCH: builds the consumer found both ways and runs it; its figures land in
# $work/ARCH.result.
consume() {
    for way in prefix root; do
        build=$work/build-$1-$way
        if [ $way = prefix ]; then
            configure "$build" "$1" -DCMAKE_PREFIX_PATH="$sdk" ||
                fail "configuring for $1 with CMAKE_PREFIX_PATH: $(cat "$build.log")"
        else
            configure "$build" "$1" -DCMAKE_FIND_ROOT_PATH="$sdk" ||
                fail "configuring for $1 with CMAKE_FIND_ROOT_PATH: $(cat "$build.log")"
        fi
        grep -q "kovec_DIR:PATH=$sdk/lib/cmake/kovec" "$build/CMakeCache.txt" ||
            fail "the package was found elsewhere ($1, $way): $(grep kovec_DIR "$build/CMakeCache.txt")"
        cmake --build "$build" >"$build-step.log" 2>&1 ||
            fail "building for $1 failed ($way): $(cat "$build-step.log")"
        for dll in kovec.dll ImagingKernel.dll kovgl11n.dll kovdx11n.dll; do
            [ -f "$build/$dll" ] || fail "$dll was not copied beside the $1 program ($way)"
        done
    done
    result=$(sh "$top/scripts/wine-run" "$work/build-$1-prefix/consumer.exe" | tr -d '\r') ||
        fail "the $1 consumer failed: $result"
    case $result in
    "consumer: ok "*" $1: "*) ;;
    *) fail "the $1 consumer said: $result" ;;
    esac
    printf '%s\n' "${result#*: ok * $1: }" >"$work/$1.result"
    echo "SDK consumer ($1): built with the SDK's toolchain file and find_package(kovec) from the unpacked zip alone (CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH), ran: $result"
}
consume x86
(
    WINEPREFIX=${KOVEC_X64_WINEPREFIX:?the 64-bit Wine prefix}
    export WINEPREFIX
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        WINEARCH=win64
        export WINEARCH
    fi
    consume x64
)
cmp -s "$work/x86.result" "$work/x64.result" ||
    fail "the architectures differ: x86 $(cat "$work/x86.result"), x64 $(cat "$work/x64.result")"

if configure "$work/build-2" x86 -DCMAKE_PREFIX_PATH="$sdk" -DKOVEC_WANTED=2.0; then fail "version 2.0 was accepted"; fi
grep -q 'not accepted' "$work/build-2.log" || fail "no reason for refusing 2.0: $(cat "$work/build-2.log")"
