#!/bin/sh
# The SDK's COFF import libraries as an MSVC-style build uses them: the zip unpacked into an empty
# directory, a C program without a C runtime (coff/) compiled to a COFF object and linked by
# lld-link against lib/ARCH/kovec.lib and lib/ARCH/ImagingKernel.lib alone, for x86 and x64, then
# run under Wine (the 64-bit one in $KOVEC_X64_WINEPREFIX). Skipped (exit code 77) with the
# reason when a tool is missing.
set -eu
for tool in clang lld-link llvm-dlltool; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "COFF consumer skipped: $tool is not installed (Debian's clang, lld and llvm; scripts/bootstrap installs them)"
        exit 77
    fi
done

. "$(dirname "$0")/sdk_start.sh"
# link ARCH MACHINE TARGET: the consumer linked against lib/ARCH and run beside bin/ARCH.
link() {
    arch=$1
    out=$work/$arch
    mkdir -p "$out"
    for lib in kovec.lib ImagingKernel.lib; do
        [ -f "$sdk/lib/$arch/$lib" ] || fail "no lib/$arch/$lib in $zip"
    done
    # 64-bit symbols carry no stdcall argument size.
    if [ "$arch" = x64 ]; then
        sed 's/@[0-9]*$//' "$here/coff/kernel32.def" >"$out/kernel32.def"
    else
        cp "$here/coff/kernel32.def" "$out/kernel32.def"
    fi
    llvm-dlltool -m "$2" -k -d "$out/kernel32.def" -l "$out/kernel32.lib"
    clang --target="$3" -ffreestanding -fno-builtin -fno-stack-protector -O1 -c \
        "$here/coff/coff_consumer.c" -I "$sdk/include" -I "$here" -o "$out/coff_consumer.obj" ||
        fail "compiling for $arch failed"
    lld-link /nologo /subsystem:console /entry:consumerMain /nodefaultlib /out:"$out/coff_consumer.exe" \
        "$out/coff_consumer.obj" "$sdk/lib/$arch/kovec.lib" "$sdk/lib/$arch/ImagingKernel.lib" \
        "$out/kernel32.lib" || fail "linking for $arch failed"
    cp "$sdk/bin/$arch/kovec.dll" "$sdk/bin/$arch/ImagingKernel.dll" "$out/"
    result=$(sh "$top/scripts/wine-run" "$out/coff_consumer.exe" | tr -d '\r') ||
        fail "the $arch consumer failed: $result"
    case $result in
    "coff consumer: ok "*) ;;
    *) fail "the $arch consumer said: $result" ;;
    esac
    echo "COFF consumer ($arch): linked by lld-link against the COFF import libraries, ran: $result"
}
link x86 i386 i686-w64-windows-gnu
(
    WINEPREFIX=${KOVEC_X64_WINEPREFIX:?the 64-bit Wine prefix}
    export WINEPREFIX
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        WINEARCH=win64
        export WINEARCH
    fi
    link x64 i386:x86-64 x86_64-w64-windows-gnu
)
