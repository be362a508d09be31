// The development corpus: real metafiles written by other programs, some malformed on purpose.
// Every file must import without a crash or a leak, to VEC_OK or a failure code, and what it
// imports to must render. The test prints each file's result and object count, and compares
// the results with tests/metafile/corpus_baseline.txt: a file that imported before and no
// longer does fails the test. The corpus is found in shared/corpus/dev beside the source tree
// (KOVEC_SOURCE_DIR, which the test run sets); without it the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "metafile/metafile_helpers.h"
#include "support/drawing_check.h"

namespace {

// The source tree as this platform names it: a POSIX path is on drive Z.
std::string sourceDirectory() {
    const char* dir = std::getenv("KOVEC_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') return {};
    std::string path = dir;
    if (path[0] == '/') path = "Z:" + path;
    return path;
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool endsWith(std::string name, const char* suffix) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t n = std::strlen(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

const char* resultName(int32_t result) {
    switch (result) {
        case VEC_OK:
            return "ok";
        case VEC_ERR_READ:
            return "read";
        case VEC_ERR_FAILURE:
            return "failure";
        case VEC_ERR_PARAM:
            return "param";
        default:
            return "other";
    }
}

// A Windows metafile file as a metafile in memory: a placeable file's 22-byte leading header
// is dropped, and a file's disk type becomes the memory type the bytes now have.
HMETAFILE windowsMetafileOf(std::vector<uint8_t> bytes) {
    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
    uint32_t key = 0;
    if (bytes.size() >= 4) std::memcpy(&key, bytes.data(), 4);
    if (key == kPlaceableKey) {
        if (bytes.size() < 22) return nullptr;
        bytes.erase(bytes.begin(), bytes.begin() + 22);
    }
    if (bytes.size() < 18) return nullptr;
    if (bytes[0] == 2 && bytes[1] == 0) bytes[0] = 1;
    bytes.resize(bytes.size() & ~size_t{1});
    return metafileFromBytes(bytes);
}

// The drawing rendered into a bitmap of the imaging kernel.
int32_t render(VecHandle* handle) {
    IkBitmap bitmap;
    if (IkBitmapCreate(&bitmap, 160, 120, 32) != 1) return 0;
    handle->viewport = RECT{0, 0, 160, 120};
    HDC dc = IkOpenBitmapDC(&bitmap);
    const int32_t result = dc != nullptr ? Ko_VecRealizeDC(dc, handle, 1) : 0;
    if (dc != nullptr) IkReleaseBitmapDC(dc);
    IkBitmapFree(&bitmap);
    return result;
}

std::map<std::string, std::string> readBaseline(const std::string& path) {
    std::map<std::string, std::string> results;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        results[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return results;
}

TEST(Corpus, EveryFileImportsToAResultAndRenders) {
    const std::string source = sourceDirectory();
    if (source.empty()) GTEST_SKIP() << "KOVEC_SOURCE_DIR is not set";
    // The corpus sits beside the source tree; a working tree checked out deeper finds it further
    // up.
    std::string corpus;
    std::vector<std::string> names;
    for (std::string up = "\\.."; names.empty() && up.size() <= 9; up += "\\..") {
        corpus = source + up + "\\shared\\corpus\\dev";
        names = filesIn(corpus);
    }
    if (names.empty()) GTEST_SKIP() << "no corpus at " << corpus;
    const auto baseline = readBaseline(source + "\\tests\\metafile\\corpus_baseline.txt");
    EXPECT_FALSE(baseline.empty()) << "no baseline beside the test";

    std::map<std::string, int> tally;
    std::ostringstream lines;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const bool enhanced = endsWith(name, ".emf");
        if (!enhanced && !endsWith(name, ".wmf")) continue;
        const int32_t blocksBefore = IkLiveBlocks();
        const std::vector<uint8_t> bytes = readFile(corpus + "\\" + name);
        ASSERT_FALSE(bytes.empty());

        std::string outcome;
        int32_t objects = 0;
        ReferenceDC dc;
        VecHandle handle;
        Ko_VecInit(&handle);
        int32_t result = 0;
        if (enhanced) {
            HENHMETAFILE metafile =
                SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
            if (metafile != nullptr) {
                result = Ko_VecConvertFromEMF(dc.get(), &handle, metafile);
                DeleteEnhMetaFile(metafile);
            }
        } else {
            HMETAFILE metafile = windowsMetafileOf(bytes);
            if (metafile != nullptr) {
                result = Ko_VecConvertFromWMF(dc.get(), &handle, metafile);
                DeleteMetaFile(metafile);
            }
        }
        if (result == 0) {
            outcome = "refused";  // the platform makes no metafile of the bytes
        } else {
            outcome = resultName(result);
            EXPECT_NE(outcome, "other") << "result " << result;
            if (result == VEC_OK) {
                objects = handle.objects.count;
                EXPECT_TRUE(vectest::drawingIsConsistent(handle, vectest::Uses::exactVertices));
                EXPECT_EQ(handle.is3D, 0);
                EXPECT_EQ(render(&handle), VEC_OK);
                Ko_VecFree(&handle);
            } else {
                EXPECT_TRUE(isEmpty(handle));
            }
        }
        EXPECT_EQ(IkLiveBlocks(), blocksBefore) << "the import or the rendering leaked";
        ++tally[outcome];
        std::printf("%-8s %6d objects  %s\n", outcome.c_str(), static_cast<int>(objects),
                    name.c_str());
        lines << name << '\t' << outcome << '\n';

        const auto before = baseline.find(name);
        if (before == baseline.end()) {
            std::printf("         (not in the baseline)\n");
        } else if (before->second == "ok") {
            EXPECT_EQ(outcome, "ok") << "imported before and no longer does";
        }
    }
    std::printf("totals:");
    for (const auto& [outcome, count] : tally) std::printf(" %s %d", outcome.c_str(), count);
    std::printf("\n");
    if (std::getenv("KOVEC_PRINT_CORPUS_BASELINE") != nullptr) {
        std::printf("---- baseline ----\n%s", lines.str().c_str());
    }
}

}  // namespace
