// The development corpus: real metafiles written by other programs, some malformed on purpose.
// Every file must import without a crash or a leak, to VEC_OK or a failure code, and what it
// imports to must render. The test prints each file's result and object count, and compares
// the results with tests/metafile/corpus_baseline.txt: a file that imported before and no
// longer does fails the test. The corpus is found in shared/corpus/dev beside the source tree
// (KOVEC_SOURCE_DIR, which the test run sets); without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/metafile_file.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/metafile_helpers.h"
#include "support/drawing_check.h"

namespace {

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

TEST(Corpus, EveryFileImportsToAResultAndRenders) {
    const std::string source = sourceDirectory();
    if (source.empty()) GTEST_SKIP() << "KOVEC_SOURCE_DIR is not set";
    const Corpus corpus = findCorpus(source);
    if (corpus.names.empty()) GTEST_SKIP() << "no corpus at " << corpus.directory;
    const auto baseline = readBaseline(source + "\\tests\\metafile\\corpus_baseline.txt");
    EXPECT_FALSE(baseline.empty()) << "no baseline beside the test";

    std::map<std::string, int> tally;
    std::ostringstream lines;
    for (const std::string& name : corpus.names) {
        SCOPED_TRACE(name);
        if (!endsWith(name, ".emf") && !endsWith(name, ".wmf")) continue;
        const int32_t blocksBefore = IkLiveBlocks();
        const std::vector<uint8_t> bytes = readFile(corpus.directory + "\\" + name);
        ASSERT_FALSE(bytes.empty());

        std::string outcome;
        int32_t objects = 0;
        ReferenceDC dc;
        VecHandle handle;
        Ko_VecInit(&handle);
        int32_t result = 0;
        LoadedMetafile metafile;
        std::string error;
        if (metafileFromBytes(bytes, name, &metafile, &error)) {
            result = metafile.enhanced != nullptr
                         ? Ko_VecConvertFromEMF(dc.get(), &handle, metafile.enhanced)
                         : Ko_VecConvertFromWMF(dc.get(), &handle, metafile.windows);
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
