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

struct Export {
    const char* name;
    WORD ordinal;
    // The address through the header's declaration, read at run time from the import table;
    // null for DllMain, which the header does not declare.
    const void* (*declared)();
};

const Export kExports[] = {
#include "abi_exports.inc"
};

HMODULE kovec() {
    HMODULE module = GetModuleHandleA("kovec.dll");
    return module != nullptr ? module : LoadLibraryA("kovec.dll");
}

template <class T>
const T* at(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

const IMAGE_DATA_DIRECTORY& directory(HMODULE module, int entry) {
    auto* dos = at<IMAGE_DOS_HEADER>(module, 0);
    auto* nt = at<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    return nt->OptionalHeader.DataDirectory[entry];
}

WORD machine(HMODULE module) {
    auto* dos = at<IMAGE_DOS_HEADER>(module, 0);
    return at<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew))->FileHeader.Machine;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(Abi, EveryExportResolvesByNameAndOrdinalToTheSameAddress) {
    HMODULE module = kovec();
    ASSERT_NE(module, nullptr);
    for (const Export& e : kExports) {
        SCOPED_TRACE(e.name);
        FARPROC byName = GetProcAddress(module, e.name);
        FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(byName, byOrdinal) << "ordinal " << e.ordinal;
        if (e.declared != nullptr) {
            EXPECT_EQ(reinterpret_cast<const void*>(byName), e.declared());
        }
    }
}

TEST(Abi, TheDllExportsExactlyTheTable) {
    HMODULE module = kovec();
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto* exports = at<IMAGE_EXPORT_DIRECTORY>(module, dir.VirtualAddress);
    std::set<std::string> table;
    std::set<WORD> ordinals;
    for (const Export& e : kExports) {
        EXPECT_TRUE(table.insert(e.name).second) << "twice in the table: " << e.name;
        EXPECT_TRUE(ordinals.insert(e.ordinal).second) << "ordinal used twice: " << e.ordinal;
    }
    EXPECT_EQ(exports->NumberOfNames, table.size());
    auto* names = at<DWORD>(module, exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        std::string name = at<char>(module, names[i]);
        EXPECT_EQ(table.count(name), 1u) << "exported but not in the table: " << name;
        EXPECT_EQ(name.find('@'), std::string::npos) << "decorated export: " << name;
    }
    // Every ordinal in use belongs to a named export.
    auto* functions = at<DWORD>(module, exports->AddressOfFunctions);
    size_t used = 0;
    for (DWORD i = 0; i < exports->NumberOfFunctions; ++i) used += functions[i] != 0;
    EXPECT_EQ(used, table.size());
}

TEST(Abi, ImportsTheImagingKernelByOrdinalOnlyAndNoRuntimeDll) {
    HMODULE module = kovec();
    const IMAGE_DATA_DIRECTORY& dir = directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(dir.VirtualAddress, 0u);
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                           "imagingkernel.dll"};
    bool sawKernel = false;
    for (auto* d = at<IMAGE_IMPORT_DESCRIPTOR>(module, dir.VirtualAddress); d->Name != 0; ++d) {
        std::string dll = lower(at<char>(module, d->Name));
        EXPECT_EQ(allowed.count(dll), 1u) << "unexpected import of " << dll;
        if (dll != "imagingkernel.dll") continue;
        sawKernel = true;
        auto* thunk = at<IMAGE_THUNK_DATA>(module, d->OriginalFirstThunk);
        for (; thunk->u1.Ordinal != 0; ++thunk) {
            ASSERT_TRUE(IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) << "imported by name";
            DWORD ordinal = static_cast<DWORD>(IMAGE_ORDINAL(thunk->u1.Ordinal));
            EXPECT_GE(ordinal, 1u);
            EXPECT_LE(ordinal, 8u);
        }
    }
    EXPECT_TRUE(sawKernel);
}

TEST(Abi, TheDllIsBuiltForTheCallersArchitecture) {
    EXPECT_EQ(machine(kovec()),
              sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(machine(GetModuleHandleA("ImagingKernel.dll")), machine(kovec()));
}

// The records' sizes and the offsets callers and engines read, on each architecture: the 32-bit
// figures are the original binary interface; the 64-bit ones follow the natural alignment of
// pointers and handles. The header asserts the same; this test states them where they are run.
TEST(Abi, RecordsHaveTheirArchitecturesSizes) {
    const bool wide = sizeof(void*) == 8;
    struct Size {
        const char* record;
        size_t size, size32, size64;
    };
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
    };
    for (const Size& s : sizes) EXPECT_EQ(s.size, wide ? s.size64 : s.size32) << s.record;
    EXPECT_EQ(VEC_OBJECT_SLOT, wide ? 64 : 56);
}

}  // namespace
