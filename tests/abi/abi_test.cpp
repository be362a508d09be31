// The binary interface of kovec.dll, checked from the one export table (generated from
// kovec.def): every export resolves by name and by ordinal to the same address, which is also
// the address the public header's declaration links to; the DLL exports nothing else; it
// imports the imaging kernel by ordinal only and needs no compiler runtime DLL; it is built for
// the architecture of the program that loads it, whose records have that architecture's sizes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <set>
#include <string>

#include "ImagingKernel.h"
#include "kovec.h"

namespace {

// One row of the expected export table. The tests below look a function up by name and by ordinal
// and compare the result with the address the header's declaration gives, so a row holds all
// three.
struct Export {
    // The plain name without stdcall decoration, spelled exactly as exported, since GetProcAddress
    // compares names with case.
    const char* name;
    // Sixteen bits wide, the full range an export ordinal can have in the PE format.
    WORD ordinal;
    // The address through the header's declaration, read at run time from the import table;
    // null for DllMain, which the header does not declare.
    const void* (*declared)();
};

// The rows are pulled straight into the braces of the initializer, so the included file must hold
// nothing but entries whose values follow the field order of Export.
const Export kExports[] = {
#include "abi_exports.inc"
};

// Prefers the copy already mapped into this process, which is the one the header's declarations
// are bound to, and loads the DLL only when none is there. The handle is never released, so
// pointers into the image stay valid for the whole run. Null means the load failed.
HMODULE kovec() {
    HMODULE module = GetModuleHandleA("kovec.dll");
    return module != nullptr ? module : LoadLibraryA("kovec.dll");
}

// Turns a relative virtual address into a typed pointer. An HMODULE is the base address of the
// mapped image, so with a base of 0x10000000 an rva of 0x1000 gives 0x10001000. This holds for a
// loaded module; in the file on disk the sections lie at other offsets.
template <class T>
const T* at(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

// Walks from the DOS header at address 0 of the image through e_lfanew to the NT headers and picks
// one data directory. IMAGE_NT_HEADERS is the 32-bit or the 64-bit layout according to how this
// test is built, which fits because a process can load code only of its own architecture. The
// reference points into the image itself.
const IMAGE_DATA_DIRECTORY& directory(HMODULE module, int entry) {
    auto* dos = at<IMAGE_DOS_HEADER>(module, 0);
    auto* nt = at<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    return nt->OptionalHeader.DataDirectory[entry];
}

// Reads the architecture from the file header, which lies ahead of the optional header and so has
// the same place in the 32-bit and the 64-bit layout.
WORD machine(HMODULE module) {
    auto* dos = at<IMAGE_DOS_HEADER>(module, 0);
    return at<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew))->FileHeader.Machine;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the step through unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Callers may bind by name, by ordinal or through the import library, and all three ways must end
// at one function. A renumbered ordinal would silently send callers that bind by number to another
// function, which the comparison of the two lookups catches.
TEST(Abi, EveryExportResolvesByNameAndOrdinalToTheSameAddress) {
    HMODULE module = kovec();
    ASSERT_NE(module, nullptr);
    for (const Export& e : kExports) {
        SCOPED_TRACE(e.name);
        FARPROC byName = GetProcAddress(module, e.name);
        // MAKEINTRESOURCEA puts the ordinal in the low word of a pointer whose upper bits are
        // zero, which GetProcAddress takes as a number instead of a string.
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        // Without this stop, a row whose name and ordinal both fail to resolve would compare null
        // with null and pass the next check.
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, byOrdinal) << "ordinal " << e.ordinal;
        if (e.declared != nullptr) {
            EXPECT_EQ(reinterpret_cast<const void*>(byName), e.declared());
        }
    }
}

// Compares the table with the export directory in both directions. The names must be as many as
// the rows and each must be found in the table; since the table has no duplicates, the two sets
// are then the same.
TEST(Abi, TheDllExportsExactlyTheTable) {
    HMODULE module = kovec();
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    // An address of zero means the image has no export directory; going on would read the DOS
    // header as if it were one.
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto* exports = at<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    std::set<std::string> table;
    std::set<WORD> ordinals;
    for (const Export& e : kExports) {
        // insert reports false in second when the value is already there. A set would otherwise
        // swallow a duplicate row, and the size compared with the DLL's counts below would be too
        // small.
        EXPECT_TRUE(table.insert(e.name).second) << "twice in the table: " << e.name;
        EXPECT_TRUE(ordinals.insert(e.ordinal).second) << "ordinal used twice: " << e.ordinal;
    }
    EXPECT_EQ(exports->NumberOfNames, table.size());
    auto* names = at<DWORD>(module, exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        // The name table holds relative addresses of zero-terminated strings, so each entry goes
        // through at once more.
        std::string name = at<char>(module, names[i]);
        EXPECT_EQ(table.count(name), 1u) << "exported but not in the table: " << name;
        // On 32-bit x86 a stdcall function is decorated with the byte count of its arguments, in
        // the form _Name@8. An @ here means that the decoration reached the export table, where
        // lookups by the plain name would miss it.
        EXPECT_EQ(name.find('@'), std::string::npos) << "decorated export: " << name;
    }
    // Every ordinal in use belongs to a named export.
    auto* functions = at<DWORD>(module, exports->AddressOfFunctions);
    size_t used = 0;
    // The function table is indexed by the ordinal less the directory's base, and unused numbers
    // between two ordinals hold zero. Ordinals 1, 2 and 5 would make five entries with three in
    // use, so the nonzero entries are counted rather than NumberOfFunctions. An export with an
    // ordinal but no name would push the count above the table's size.
    for (DWORD i = 0; i < exports->NumberOfFunctions; ++i) used += functions[i] != 0;
    EXPECT_EQ(used, table.size());
}

// Walks the import descriptors, one for each DLL, and for the imaging kernel also the list of
// functions taken from it.
TEST(Abi, ImportsTheImagingKernelByOrdinalOnlyAndNoRuntimeDll) {
    HMODULE module = kovec();
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(dir.VirtualAddress, 0u);
    // Written in lower case because the names read from the image pass through lower first;
    // Windows ignores case in DLL names. A compiler's own runtime DLL is not in the list and so
    // fails the check below.
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                           "imagingkernel.dll"};
    bool sawKernel = false;
    // The descriptor array carries no count; an entry filled with zeros ends it, and a zero Name
    // marks that entry.
    for (auto* d = at<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name != 0; ++d) {
        std::string dll = lower(at<char>(module, d->Name));
        EXPECT_EQ(allowed.count(dll), 1u) << "unexpected import of " << dll;
        if (dll != "imagingkernel.dll") continue;
        sawKernel = true;
        // OriginalFirstThunk leads to the lookup table, which keeps the ordinals as linked. The
        // parallel table at FirstThunk is overwritten with real addresses when the DLL is loaded,
        // so the ordinal flag could no longer be read there.
        auto* thunk = at<IMAGE_THUNK_DATA>(module, d->OriginalFirstThunk);
        for (; thunk->u1.Ordinal != 0; ++thunk) {
            // The top bit of an entry, bit 31 or bit 63 by architecture, says that the import is
            // by ordinal, and the low 16 bits are the number: 0x80000003 is ordinal 3 in a 32-bit
            // image. With the bit clear the entry is the address of a name, and taking an ordinal
            // from it would be meaningless.
            ASSERT_TRUE(IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) << "imported by name";
            DWORD ordinal = static_cast<DWORD>(IMAGE_ORDINAL(thunk->u1.Ordinal));
            // The kernel's ordinals that the DLL may use run from 1 to 8; a new kernel import
            // beyond them needs this range widened.
            EXPECT_GE(ordinal, 1u);
            EXPECT_LE(ordinal, 8u);
        }
    }
    // Without this, a DLL that did not import the kernel at all would skip the inner loop and
    // pass.
    EXPECT_TRUE(sawKernel);
}

TEST(Abi, TheDllIsBuiltForTheCallersArchitecture) {
    // The expected machine comes from the pointer size of this test program, so the same source
    // serves the 32-bit and the 64-bit build.
    EXPECT_EQ(machine(kovec()),
              sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
    // The kernel is only looked up here, not loaded: it is in memory already because kovec.dll
    // imports it and the check above has made sure that kovec.dll is loaded.
    EXPECT_EQ(machine(GetModuleHandleA("ImagingKernel.dll")), machine(kovec()));
}

// The records' sizes and the offsets callers and engines read, on each architecture: the 32-bit
// figures are the original binary interface; the 64-bit ones follow the natural alignment of
// pointers and handles. The header asserts the same; this test states them where they are run.
TEST(Abi, RecordsHaveTheirArchitecturesSizes) {
    const bool wide = sizeof(void*) == 8;
    // One expectation: size is what this build's compiler measured, size32 and size64 are the
    // figures it must match on each architecture. Rows with a dotted record name hold a field's
    // offset instead of a record's size.
    struct Size {
        const char* record;
        size_t size, size32, size64;
    };
    // A build checks one of the two columns, so a change to a record needs both figures worked
    // out. VecWriter shows how they differ: three pointers and three 32-bit integers take 24 bytes
    // with 4-byte pointers, while with 8-byte pointers they take 36, rounded up to 40 so that the
    // pointers of a following record stay aligned.
    const Size sizes[] = {
        {"VecPoint", sizeof(VecPoint), 16, 16},
        {"VecArray", sizeof(VecArray), 24, 32},
        {"VecPen", sizeof(VecPen), 24, 24},
        {"VecFont", sizeof(VecFont), 68, 68},
        {"VecBrush", sizeof(VecBrush), 20, 24},
        {"VecLineObject", sizeof(VecLineObject), 28, 28},
        {"VecTextObject", sizeof(VecTextObject), 56, 64},
        {"VecPolygonObject", sizeof(VecPolygonObject), 40, 40},
        {"VecEllipticalObject", sizeof(VecEllipticalObject), 56, 56},
        {"VecSplineObject", sizeof(VecSplineObject), 28, 32},
        {"VecLineInput", sizeof(VecLineInput), 52, 52},
        {"VecTextInput", sizeof(VecTextInput), 68, 72},
        {"VecPolygonInput", sizeof(VecPolygonInput), 88, 88},
        {"VecEllipticalInput", sizeof(VecEllipticalInput), 92, 92},
        {"VecSplineInput", sizeof(VecSplineInput), 28, 32},
        {"VecHandle", sizeof(VecHandle), 304, 352},
        {"VecProjectionInfo", sizeof(VecProjectionInfo), 88, 88},
        {"VecTransformInfo", sizeof(VecTransformInfo), 256, 256},
        {"VecParser", sizeof(VecParser), 16, 24},
        {"VecWriter", sizeof(VecWriter), 24, 40},
        {"VecImportOptions", sizeof(VecImportOptions), 20, 24},
        {"VecImportReport", sizeof(VecImportReport), 124, 124},
        {"VecPickHit", sizeof(VecPickHit), 16, 24},
        {"VecPickQuery", sizeof(VecPickQuery), 32, 40},
        {"VecBandQuery", sizeof(VecBandQuery), 88, 96},
        {"VecPickIndex", sizeof(VecPickIndex), 20, 32},
        {"IkBitmap", sizeof(IkBitmap), 28, 40},
        {"VecHandle.objects", offsetof(VecHandle, objects), 64, 64},
        {"VecHandle.viewport", offsetof(VecHandle, viewport), 184, 224},
        {"VecHandle.camera", offsetof(VecHandle, camera), 208, 248},
        {"VecHandle.polygonMode", offsetof(VecHandle, polygonMode), 284, 324},
        {"VecHandle.palette", offsetof(VecHandle, palette), 296, 336},
        {"VecHandle.engineObject", offsetof(VecHandle, engineObject), 300, 344},
        {"VecTextObject.text", offsetof(VecTextObject, text), 52, 56},
        {"VecSplineObject.pointCount", offsetof(VecSplineObject, pointCount), 20, 24},
        {"VecImportOptions.viewWidth", offsetof(VecImportOptions, viewWidth), 12, 16},
        {"VecPickQuery.found", offsetof(VecPickQuery, found), 28, 36},
        {"VecBandQuery.found", offsetof(VecBandQuery, found), 84, 92},
        {"IkBitmap.dib", offsetof(IkBitmap, dib), 24, 32},
        {"VecStroke", sizeof(VecStroke), 24, 24},
        {"VecStroke.color", offsetof(VecStroke, color), 4, 4},
        {"VecStroke.width", offsetof(VecStroke, width), 8, 8},
        {"VecStroke.style", offsetof(VecStroke, style), 12, 12},
        {"VecStroke.miterLimit", offsetof(VecStroke, miterLimit), 16, 16},
        {"VecStroke.dashCount", offsetof(VecStroke, dashCount), 20, 20},
        {"VecImagePixels", sizeof(VecImagePixels), 32, 32},
        {"VecImagePixels.sourceX", offsetof(VecImagePixels, sourceX), 12, 12},
        {"VecImagePixels.flags", offsetof(VecImagePixels, flags), 28, 28},
        {"VecTextRun", sizeof(VecTextRun), 12, 12},
        {"VecTextRun.advanceCount", offsetof(VecTextRun, advanceCount), 8, 8},
        {"VecGradientColor", sizeof(VecGradientColor), 8, 8},
        {"VecPathObject", sizeof(VecPathObject), 40, 56},
        {"VecPathObject.pointCount", offsetof(VecPathObject, pointCount), 16, 16},
        {"VecPathObject.vertexIndices", offsetof(VecPathObject, vertexIndices), 20, 24},
        {"VecPathObject.pen", offsetof(VecPathObject, pen), 24, 32},
        {"VecPathObject.brush", offsetof(VecPathObject, brush), 28, 36},
        {"VecPathObject.fillRule", offsetof(VecPathObject, fillRule), 32, 40},
        {"VecPathObject.stroke", offsetof(VecPathObject, stroke), 36, 48},
        {"VecImageObject", sizeof(VecImageObject), 48, 56},
        {"VecImageObject.corners", offsetof(VecImageObject, corners), 16, 16},
        {"VecImageObject.rop", offsetof(VecImageObject, rop), 28, 28},
        {"VecImageObject.brush", offsetof(VecImageObject, brush), 32, 32},
        {"VecImageObject.alpha", offsetof(VecImageObject, alpha), 36, 36},
        {"VecImageObject.transparentColor", offsetof(VecImageObject, transparentColor), 40, 40},
        {"VecImageObject.pixels", offsetof(VecImageObject, pixels), 44, 48},
        {"VecClipObject", sizeof(VecClipObject), 32, 40},
        {"VecClipObject.pointCount", offsetof(VecClipObject, pointCount), 16, 16},
        {"VecClipObject.vertexIndices", offsetof(VecClipObject, vertexIndices), 20, 24},
        {"VecClipObject.operation", offsetof(VecClipObject, operation), 24, 32},
        {"VecClipObject.fillRule", offsetof(VecClipObject, fillRule), 28, 36},
        {"VecPlacedTextObject", sizeof(VecPlacedTextObject), 52, 56},
        {"VecPlacedTextObject.positionVertex", offsetof(VecPlacedTextObject, positionVertex), 16,
         16},
        {"VecPlacedTextObject.color", offsetof(VecPlacedTextObject, color), 20, 20},
        {"VecPlacedTextObject.font", offsetof(VecPlacedTextObject, font), 24, 24},
        {"VecPlacedTextObject.height", offsetof(VecPlacedTextObject, height), 28, 28},
        {"VecPlacedTextObject.width", offsetof(VecPlacedTextObject, width), 32, 32},
        {"VecPlacedTextObject.align", offsetof(VecPlacedTextObject, align), 36, 36},
        {"VecPlacedTextObject.escapement", offsetof(VecPlacedTextObject, escapement), 40, 40},
        {"VecPlacedTextObject.orientation", offsetof(VecPlacedTextObject, orientation), 44, 44},
        {"VecPlacedTextObject.run", offsetof(VecPlacedTextObject, run), 48, 48},
        {"VecGradientObject", sizeof(VecGradientObject), 32, 40},
        {"VecGradientObject.mode", offsetof(VecGradientObject, mode), 16, 16},
        {"VecGradientObject.vertexCount", offsetof(VecGradientObject, vertexCount), 20, 20},
        {"VecGradientObject.vertexIndices", offsetof(VecGradientObject, vertexIndices), 24, 24},
        {"VecGradientObject.meshCount", offsetof(VecGradientObject, meshCount), 28, 32},
        {"VecPathInput", sizeof(VecPathInput), 44, 64},
        {"VecPathInput.pointCount", offsetof(VecPathInput, pointCount), 16, 16},
        {"VecPathInput.points", offsetof(VecPathInput, points), 20, 24},
        {"VecPathInput.pointTypes", offsetof(VecPathInput, pointTypes), 24, 32},
        {"VecPathInput.pen", offsetof(VecPathInput, pen), 28, 40},
        {"VecPathInput.brush", offsetof(VecPathInput, brush), 32, 44},
        {"VecPathInput.fillRule", offsetof(VecPathInput, fillRule), 36, 48},
        {"VecPathInput.stroke", offsetof(VecPathInput, stroke), 40, 56},
        {"VecImageInput", sizeof(VecImageInput), 112, 120},
        {"VecImageInput.corners", offsetof(VecImageInput, corners), 16, 16},
        {"VecImageInput.bits", offsetof(VecImageInput, bits), 64, 64},
        {"VecImageInput.width", offsetof(VecImageInput, width), 68, 72},
        {"VecImageInput.height", offsetof(VecImageInput, height), 72, 76},
        {"VecImageInput.sourceX", offsetof(VecImageInput, sourceX), 76, 80},
        {"VecImageInput.sourceHeight", offsetof(VecImageInput, sourceHeight), 88, 92},
        {"VecImageInput.flags", offsetof(VecImageInput, flags), 92, 96},
        {"VecImageInput.rop", offsetof(VecImageInput, rop), 96, 100},
        {"VecImageInput.brush", offsetof(VecImageInput, brush), 100, 104},
        {"VecImageInput.alpha", offsetof(VecImageInput, alpha), 104, 108},
        {"VecImageInput.transparentColor", offsetof(VecImageInput, transparentColor), 108, 112},
        {"VecClipInput", sizeof(VecClipInput), 36, 48},
        {"VecClipInput.operation", offsetof(VecClipInput, operation), 16, 16},
        {"VecClipInput.pointCount", offsetof(VecClipInput, pointCount), 20, 20},
        {"VecClipInput.points", offsetof(VecClipInput, points), 24, 24},
        {"VecClipInput.pointTypes", offsetof(VecClipInput, pointTypes), 28, 32},
        {"VecClipInput.fillRule", offsetof(VecClipInput, fillRule), 32, 40},
        {"VecPlacedTextInput", sizeof(VecPlacedTextInput), 72, 80},
        {"VecPlacedTextInput.position", offsetof(VecPlacedTextInput, position), 16, 16},
        {"VecPlacedTextInput.color", offsetof(VecPlacedTextInput, color), 32, 32},
        {"VecPlacedTextInput.font", offsetof(VecPlacedTextInput, font), 36, 36},
        {"VecPlacedTextInput.height", offsetof(VecPlacedTextInput, height), 40, 40},
        {"VecPlacedTextInput.width", offsetof(VecPlacedTextInput, width), 44, 44},
        {"VecPlacedTextInput.align", offsetof(VecPlacedTextInput, align), 48, 48},
        {"VecPlacedTextInput.escapement", offsetof(VecPlacedTextInput, escapement), 52, 52},
        {"VecPlacedTextInput.orientation", offsetof(VecPlacedTextInput, orientation), 56, 56},
        {"VecPlacedTextInput.length", offsetof(VecPlacedTextInput, length), 60, 60},
        {"VecPlacedTextInput.text", offsetof(VecPlacedTextInput, text), 64, 64},
        {"VecPlacedTextInput.advances", offsetof(VecPlacedTextInput, advances), 68, 72},
        {"VecGradientInput", sizeof(VecGradientInput), 40, 56},
        {"VecGradientInput.mode", offsetof(VecGradientInput, mode), 16, 16},
        {"VecGradientInput.vertexCount", offsetof(VecGradientInput, vertexCount), 20, 20},
        {"VecGradientInput.points", offsetof(VecGradientInput, points), 24, 24},
        {"VecGradientInput.colors", offsetof(VecGradientInput, colors), 28, 32},
        {"VecGradientInput.meshCount", offsetof(VecGradientInput, meshCount), 32, 40},
        {"VecGradientInput.meshes", offsetof(VecGradientInput, meshes), 36, 48},
    };
    // An expectation rather than an assertion, so one run lists all the records that differ, each
    // under its name.
    for (const Size& s : sizes) EXPECT_EQ(s.size, wide ? s.size64 : s.size32) << s.record;
    // The slot is as large as the biggest of the object records above: 64 bytes for VecTextObject
    // on 64-bit, and 56 for VecTextObject and VecEllipticalObject on 32-bit. An object kind that
    // outgrows these needs a larger slot and a new figure here.
    EXPECT_EQ(VEC_OBJECT_SLOT, wide ? 64 : 56);
}

}  // namespace
