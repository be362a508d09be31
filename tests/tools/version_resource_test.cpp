// The version resource of every shipped DLL and program, read back as the platform's version
// functions (and the file's properties) read it: the file and product version are the one
// version number of kovec.h, and each names its file and describes it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "kovec.h"

namespace {

std::string ownDirectory() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Looks up one named string in the resource's single language block. A missing name and an empty
// value both give "". The pointer found leads into info, so the value is copied out.
std::string text(const std::vector<char>& info, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0) {
        return "";
    }
    return std::string(value);
}

TEST(VersionResource, EveryShippedFileCarriesTheVersionNumber) {
    // MAKELONG takes the low word first. Version 2.5.3 would give 0x00020005 here and 0x00030000
    // below, the fourth part being 0.
    const DWORD high = MAKELONG(KOVEC_VERSION_MINOR, KOVEC_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, KOVEC_VERSION_PATCH);
    // A failed ASSERT ends the whole test, leaving the later files unread, while a failed EXPECT
    // goes on. The trace names the file in either case.
    for (const char* file : {"kovec.dll", "ImagingKernel.dll", "kovgl11n.dll", "kovdx11n.dll",
                             "kovec-render.exe", "kovec-view.exe"}) {
        SCOPED_TRACE(file);
        const std::string path = ownDirectory() + file;
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // The root block "\\" holds the fixed, binary part of the resource. The pointer leads into
        // info and is good as long as that buffer lives.
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, high);
        EXPECT_EQ(fixed->dwFileVersionLS, low);
        EXPECT_EQ(fixed->dwProductVersionMS, high);
        EXPECT_EQ(fixed->dwProductVersionLS, low);
        // The expected type follows from the name alone: a name containing ".dll" must be marked
        // as a library, the two .exe files as applications.
        const bool library = std::string(file).find(".dll") != std::string::npos;
        EXPECT_EQ(fixed->dwFileType, library ? DWORD{VFT_DLL} : DWORD{VFT_APP});

        // The strings are stored apart from the binary numbers above, so one could be right and
        // the other stale.
        EXPECT_EQ(text(info, "FileVersion"), KOVEC_VERSION);
        EXPECT_EQ(text(info, "ProductVersion"), KOVEC_VERSION);
        EXPECT_EQ(text(info, "ProductName"), "kovec");
        EXPECT_EQ(text(info, "OriginalFilename"), file);
        EXPECT_FALSE(text(info, "FileDescription").empty());
    }
}

}  // namespace
