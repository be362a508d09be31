#!/bin/sh
# The SDK as a caller uses it: the zip unpacked into an empty directory and a small C program
# (consumer/) built against it alone with CMake and the SDK's own toolchain file, which finds
# packages only under its roots (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY), through
# find_package(kovec) with CMAKE_PREFIX_PATH and, apart, with CMAKE_FIND_ROOT_PATH pointing at the
# SDK; then run under Wine. The package's version file refuses a request for another major version.
set -eu
. "$(dirname "$0")/sdk_start.sh"
[ -f "$sdk/lib/cmake/kovec/kovecConfig.cmake" ] || fail "no CMake package in $zip"
toolchain=$sdk/lib/cmake/kovec/mingw-w64-i686.cmake
[ -f "$toolchain" ] || fail "no toolchain file in $zip"
grep -q 'CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY' "$toolchain" ||
    fail "the toolchain file does not search packages under its roots alone"

configure() {
    build=$1
    shift
    cmake -S "$here/consumer" -B "$build" -G Ninja --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1
}
for way in prefix root; do
    build=$work/build-$way
    if [ $way = prefix ]; then
        configure "$build" -DCMAKE_PREFIX_PATH="$sdk" || fail "configuring with CMAKE_PREFIX_PATH: $(cat "$build.log")"
    else
        configure "$build" -DCMAKE_FIND_ROOT_PATH="$sdk" || fail "configuring with CMAKE_FIND_ROOT_PATH: $(cat "$build.log")"
    fi
    grep -q "kovec_DIR:PATH=$sdk/lib/cmake/kovec" "$build/CMakeCache.txt" ||
        fail "the package was found elsewhere ($way): $(grep kovec_DIR "$build/CMakeCache.txt")"
    cmake --build "$build" >"$build-step.log" 2>&1 || fail "building failed ($way): $(cat "$build-step.log")"
    for dll in kovec.dll ImagingKernel.dll kovgl11n.dll kovdx11n.dll; do
        [ -f "$build/$dll" ] || fail "$dll was not copied beside the program ($way)"
    done
done
result=$(sh "$top/scripts/wine-run" "$work/build-prefix/consumer.exe" | tr -d '\r') || fail "the consumer failed: $result"
case $result in
"consumer: ok "*) ;;
*) fail "the consumer said: $result" ;;
esac

if configure "$work/build-2" -DCMAKE_PREFIX_PATH="$sdk" -DKOVEC_WANTED=2.0; then fail "version 2.0 was accepted"; fi
grep -q 'not accepted' "$work/build-2.log" || fail "no reason for refusing 2.0: $(cat "$work/build-2.log")"
echo "SDK consumer: built with the SDK's toolchain file and find_package(kovec) from the unpacked zip alone (CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH), ran: $result"
