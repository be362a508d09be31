#!/bin/sh
# The SDK's COFF import libraries as an MSVC-style build uses them: the zip unpacked into an empty
# directory, a C program without a C runtime (coff/) compiled to a COFF object and linked by
# lld-link against lib/kovec.lib and lib/ImagingKernel.lib alone, then run under Wine. Skipped
# (exit code 77) with the reason when a tool is missing.
set -eu
for tool in clang lld-link llvm-dlltool; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "COFF consumer skipped: $tool is not installed (Debian's clang, lld and llvm; scripts/bootstrap installs them)"
        exit 77
    fi
done

. "$(dirname "$0")/sdk_start.sh"
for lib in kovec.lib ImagingKernel.lib; do
    [ -f "$sdk/lib/$lib" ] || fail "no lib/$lib in $zip"
done

llvm-dlltool -m i386 -k -d "$here/coff/kernel32.def" -l "$work/kernel32.lib"
clang --target=i686-w64-windows-gnu -ffreestanding -fno-builtin -fno-stack-protector -O1 -c \
    "$here/coff/coff_consumer.c" -I "$sdk/include" -I "$here" -o "$work/coff_consumer.obj" ||
    fail "compiling failed"
lld-link /nologo /subsystem:console /entry:consumerMain /nodefaultlib /out:"$work/coff_consumer.exe" \
    "$work/coff_consumer.obj" "$sdk/lib/kovec.lib" "$sdk/lib/ImagingKernel.lib" "$work/kernel32.lib" ||
    fail "linking failed"
cp "$sdk/bin/kovec.dll" "$sdk/bin/ImagingKernel.dll" "$work/"
result=$(sh "$top/scripts/wine-run" "$work/coff_consumer.exe" | tr -d '\r') || fail "the consumer failed: $result"
case $result in
"coff consumer: ok "*) ;;
*) fail "the consumer said: $result" ;;
esac
echo "COFF consumer: linked by lld-link against the COFF import libraries, ran: $result"
