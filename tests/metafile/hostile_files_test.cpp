// The faithful import of valid but hostile files, as callers see it: every repeated pattern
// (distinct pixels, pens, brushes and fonts, deep nesting, long texts, large poly-polygons,
// paths of many curves, counts that claim too much) imports in both formats with what it draws;
// the deepest nesting of one state costs nothing; saved states and paths past the reader's
// budget are passed over, counted and named in the report while the rest plays; and no file of
// the development corpus comes near the budget. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kovec.h"
#include "metafile/support/metafile_records.h"
#include "support/hostile_metafiles.h"

namespace {

using vectest::Drawn;
using vectest::Hostile;
using vectest::hostileMetafile;
using vectest::Imported;

struct Result {
    int32_t status;
    VecImportReport report;
};

Result import(Imported& imported, const std::vector<uint8_t>& bytes) {
    Result r{};
    r.report.size = sizeof r.report;
    r.status = vectest::importBytes(bytes, &imported.handle, &r.report);
    return r;
}

int32_t passedOverOfType(const VecImportReport& report, int32_t type) {
    for (const VecRecordCount& c : report.passedOverTypes) {
        if (c.type == type) return c.count;
    }
    return 0;
}

TEST(HostileFiles, EveryPatternImportsInBothFormatsWithWhatItDraws) {
    // Each pattern with the pens, brushes and fonts it must leave (-1: not checked).
    for (const bool enhanced : {true, false}) {
        for (const auto& [kind, count, variant, pens, brushes, fonts] :
             {std::tuple{Hostile::pixels, 3000u, 0u, 3000, 0, 1},
              std::tuple{Hostile::pens, 3000u, 0u, 3000, 0, 1},
              std::tuple{Hostile::brushes, 3000u, 0u, -1, 3000, 1},
              std::tuple{Hostile::fonts, 2000u, 0u, -1, -1, 2001},
              std::tuple{Hostile::nesting, 10000u, 1u, 1, 0, 1},
              std::tuple{Hostile::nesting, 10000u, 3u, 1, 0, 1},  // a clip at every level
              std::tuple{Hostile::texts, 100u, 3u, -1, -1, -1},
              std::tuple{Hostile::polyPolygons, 50u, 6u, -1, -1, -1},
              std::tuple{Hostile::curves, 300u, 0u, -1, -1, -1},
              std::tuple{Hostile::hugeCounts, 100u, 0u, -1, -1, -1}}) {
            SCOPED_TRACE(testing::Message()
                         << (enhanced ? "EMF" : "WMF") << " kind " << static_cast<int>(kind));
            Imported imported;
            const Result r = import(imported, hostileMetafile(kind, count, enhanced, variant));
            ASSERT_EQ(r.status, VEC_OK);
            EXPECT_EQ(r.report.records,
                      r.report.exact + r.report.approximated + r.report.passedOver);
            EXPECT_EQ(r.report.overBudget, 0) << "files of this size stay within the budget";
            const VecHandle& h = imported.handle;
            if (pens >= 0) EXPECT_EQ(h.pens.count, pens);
            if (brushes >= 0) EXPECT_EQ(h.brushes.count, brushes);
            if (fonts >= 0) EXPECT_EQ(h.fonts.count, fonts);
            if (kind == Hostile::hugeCounts) {
                EXPECT_EQ(r.report.malformed, static_cast<int32_t>(3 * count));
            } else {
                EXPECT_GT(h.objects.count, 2) << "the pattern draws";
            }
        }
    }
}

TEST(HostileFiles, TheDeepestNestingOfOneStateCostsNothing) {
    // A million saves of one state, a line and one restore to the first: 8 MB of records.
    Imported imported;
    const Result r = import(imported, hostileMetafile(Hostile::nesting, 1000000, true, 2));
    ASSERT_EQ(r.status, VEC_OK);
    EXPECT_EQ(r.report.records, 1000005);
    EXPECT_EQ(r.report.passedOver, 0);
    EXPECT_EQ(vectest::ofType(vectest::drawnObjects(imported.handle), VEC_LINE).size(), 1u);
}

TEST(HostileFiles, SavesPastTheBudgetArePassedOverNamedAndTheRestPlays) {
    for (const bool enhanced : {false, true}) {
        // Each save a state of its own: 40 000 of them hold more than the budget gives a file
        // of this size (below 1 MB), so the deepest are passed over with their restores.
        Imported imported;
        const Result r = import(imported, hostileMetafile(Hostile::nesting, 40000, enhanced, 1));
        ASSERT_EQ(r.status, VEC_OK);
        const int32_t save = enhanced ? 33 : 0x001E, restore = enhanced ? 34 : 0x0127;
        const int32_t saves = passedOverOfType(r.report, save);
        EXPECT_GT(saves, 1000);
        EXPECT_LT(saves, 40000);
        EXPECT_EQ(passedOverOfType(r.report, restore), saves) << "each with its restore";
        EXPECT_EQ(r.report.overBudget, 2 * saves);
        EXPECT_EQ(r.report.passedOver, r.report.overBudget);
        const auto lines = vectest::ofType(vectest::drawnObjects(imported.handle), VEC_LINE);
        ASSERT_EQ(lines.size(), 1u) << "the line at the deepest level";
        EXPECT_EQ(lines[0].pen.lopnColor, 0u);
    }
}

TEST(HostileFiles, ClipsAtEveryLevelStayPairedWithTheirSavesPastTheBudget) {
    for (const bool enhanced : {false, true}) {
        // A state and a clip of their own at each of 40 000 levels: the deepest go past the
        // budget; every clip save the drawing holds is still restored on the way out.
        Imported imported;
        const Result r = import(imported, hostileMetafile(Hostile::nesting, 40000, enhanced, 4));
        ASSERT_EQ(r.status, VEC_OK);
        EXPECT_GT(r.report.overBudget, 0);
        int32_t saves = 0, restores = 0, clips = 0;
        const VecHandle& h = imported.handle;
        for (int32_t i = 0; i < h.objects.count; ++i) {
            const auto* o = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
            if (o->type != VEC_CLIP) continue;
            const int32_t operation = reinterpret_cast<const VecClipObject*>(o)->operation;
            saves += operation == VEC_CLIP_SAVE;
            restores += operation == VEC_CLIP_RESTORE;
            clips += operation == VEC_CLIP_INTERSECT;
        }
        EXPECT_GT(saves, 1000);
        EXPECT_EQ(restores, saves);
        EXPECT_GE(clips, saves);
        EXPECT_EQ(vectest::ofType(vectest::drawnObjects(h), VEC_LINE).size(), 1u);
    }
}

TEST(HostileFiles, APathPastTheBudgetIsPassedOverAndNamed) {
    // Ten thousand far-flung curves: flattened, they would hold some hundred times the file.
    Imported imported;
    const Result r = import(imported, hostileMetafile(Hostile::curves, 30000, true));
    ASSERT_EQ(r.status, VEC_OK);
    EXPECT_EQ(passedOverOfType(r.report, 65), 1) << "FLATTENPATH";
    EXPECT_EQ(passedOverOfType(r.report, 62), 1) << "FILLPATH";
    EXPECT_EQ(r.report.overBudget, 2);
    // What follows the path plays: a line drawn after it.
    std::vector<vectest::HostilePart> parts = {{Hostile::curves, 30000, 0}, {Hostile::pens, 1, 0}};
    Imported after;
    const Result a = import(after, hostileMetafile(parts, true));
    ASSERT_EQ(a.status, VEC_OK);
    EXPECT_EQ(vectest::ofType(vectest::drawnObjects(after.handle), VEC_LINE).size(), 1u);
}

// The development corpus beside the source tree, as this platform names it.
std::filesystem::path corpusDirectory() {
    const char* source = std::getenv("KOVEC_SOURCE_DIR");
    if (source == nullptr || *source == '\0') return {};
    std::string base = source;
#ifdef _WIN32
    if (base[0] == '/') base = "Z:" + base;
#endif
    for (const char* up : {"/..", "/../..", "/../../..", "/../../../.."}) {
        const std::filesystem::path dir = base + up + "/shared/corpus/dev";
        std::error_code error;
        if (std::filesystem::is_directory(dir, error)) return dir;
    }
    return {};
}

TEST(HostileFiles, NoFileOfTheCorpusIsCutShortByTheBudget) {
    const std::filesystem::path dir = corpusDirectory();
    if (dir.empty()) GTEST_SKIP() << "no corpus beside the source tree";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        Imported imported;
        const Result r = import(imported, bytes);
        EXPECT_EQ(r.report.overBudget, 0) << entry.path().filename().string();
        files += r.status == VEC_OK;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
