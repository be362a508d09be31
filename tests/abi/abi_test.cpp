// The binary interface of kovec.dll, checked from the one export table (generated from
// kovec.def): every export resolves by name and by ordinal to the same address, which is also
// the address the public header's declaration links to; the DLL exports nothing else; it
// imports the imaging kernel by ordinal only and needs no compiler runtime DLL.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <set>
#include <string>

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
    auto* nt = at<IMAGE_NT_HEADERS32>(module, static_cast<DWORD>(dos->e_lfanew));
    return nt->OptionalHeader.DataDirectory[entry];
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
        auto* thunk = at<IMAGE_THUNK_DATA32>(module, d->OriginalFirstThunk);
        for (; thunk->u1.Ordinal != 0; ++thunk) {
            ASSERT_TRUE(IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) << "imported by name";
            DWORD ordinal = IMAGE_ORDINAL32(thunk->u1.Ordinal);
            EXPECT_GE(ordinal, 1u);
            EXPECT_LE(ordinal, 8u);
        }
    }
    EXPECT_TRUE(sawKernel);
}

}  // namespace
