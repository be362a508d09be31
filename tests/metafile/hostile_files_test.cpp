// The faithful import of valid but hostile files, as callers see it: every repeated pattern
// (distinct pixels, pens, brushes and fonts, deep nesting, long texts, large poly-polygons,
// paths of many curves, counts that claim too much) imports in both formats with what it draws;
// the deepest nesting of one state costs nothing; saved states and paths past the reader's
// budget are passed over, counted and named in the report while the rest plays; bitmaps whose
// bytes cannot hold them are malformed, and run-length bombs stay within the budget; the fuzz
// seeds reach every record the reader draws; and no file of the development corpus comes near
// the budget. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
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
              std::tuple{Hostile::nesting, 8000u, 1u, 1, 0, 1},
              std::tuple{Hostile::nesting, 8000u, 3u, 1, 0, 1},  // a clip at every level
              std::tuple{Hostile::texts, 100u, 3u, -1, -1, -1},
              std::tuple{Hostile::polyPolygons, 50u, 6u, -1, -1, -1},
              std::tuple{Hostile::curves, 300u, 0u, -1, -1, -1},
              std::tuple{Hostile::hugeCounts, 100u, 0u, -1, -1, -1},
              std::tuple{Hostile::bitmaps, 64u, 8u, -1, -1, -1},
              std::tuple{Hostile::patterns, 64u, 0u, -1, -1, -1},
              std::tuple{Hostile::clips, 64u, 0u, -1, -1, -1},
              std::tuple{Hostile::gradients, 64u, 0u, -1, -1, -1},
              std::tuple{Hostile::gradients, 64u, 1u, -1, -1, -1},
              std::tuple{Hostile::geometricPens, 64u, 0u, -1, -1, -1},
              std::tuple{Hostile::placedTexts, 64u, 0u, -1, -1, -1}}) {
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
            } else if (kind != Hostile::gradients || !enhanced) {
                // (Gradient fills are not drawn by every import yet: only that they import.)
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
    EXPECT_EQ(vectest::ofType(vectest::drawnObjects(imported.handle), VEC_PATH).size(), 1u);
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
        const auto lines = vectest::ofType(vectest::drawnObjects(imported.handle), VEC_PATH);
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
        EXPECT_EQ(vectest::ofType(vectest::drawnObjects(h), VEC_PATH).size(), 1u);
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
    EXPECT_EQ(vectest::ofType(vectest::drawnObjects(after.handle), VEC_PATH).size(), 1u);
}

// The bytes the drawing's images keep.
uint64_t imageBytes(const VecHandle& h) {
    uint64_t bytes = 0;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        if (object->type == VEC_IMAGE) {
            bytes += reinterpret_cast<const VecImageObject*>(object)->pixels->size;
        }
    }
    return bytes;
}

int32_t imageCount(const VecHandle& h) {
    int32_t n = 0;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        n += static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i))->type == VEC_IMAGE;
    }
    return n;
}

TEST(HostileFiles, EveryBitmapRecordDrawsItsImageAndOneItsBytesCannotHoldIsMalformed) {
    // Each family of bitmap records alone: as written, each record an image; with bitmaps that
    // declare more rows than their bits hold, each record passed over as malformed, and no block
    // asked for it.
    for (const bool enhanced : {true, false}) {
        for (uint32_t family = 0; family < (enhanced ? 8u : 4u); ++family) {
            SCOPED_TRACE(testing::Message() << (enhanced ? "EMF" : "WMF") << " family " << family);
            Imported drawn;
            const Result d = import(drawn, hostileMetafile(Hostile::bitmaps, 40, enhanced, family));
            ASSERT_EQ(d.status, VEC_OK);
            EXPECT_EQ(imageCount(drawn.handle), 40);
            EXPECT_EQ(d.report.malformed, 0);
            Imported refused;
            const Result r =
                import(refused, hostileMetafile(Hostile::bitmaps, 40, enhanced, 16 + family));
            ASSERT_EQ(r.status, VEC_OK);
            EXPECT_EQ(imageCount(refused.handle), 0);
            EXPECT_EQ(r.report.malformed, 40);
        }
    }
}

TEST(HostileFiles, RunLengthBombsStayWithinTheBudget) {
    // 200 run-length bitmaps of 4 KB that each declare a million pixels: 800 MB of pixels from
    // under a megabyte. What the drawing keeps stays within the budget the file's size gives;
    // the rest is passed over, counted and named, and the records after them play.
    for (const bool enhanced : {true, false}) {
        for (const uint32_t variant : {0u, 1u}) {
            SCOPED_TRACE(testing::Message()
                         << (enhanced ? "EMF" : "WMF") << " variant " << variant);
            const std::vector<uint8_t> bytes = hostileMetafile(
                {{Hostile::runBombs, 200, variant}, {Hostile::pens, 1, 0}}, enhanced);
            Imported imported;
            const Result r = import(imported, bytes);
            ASSERT_EQ(r.status, VEC_OK);
            const int32_t images = imageCount(imported.handle);
            EXPECT_GE(images, 1);
            EXPECT_GT(r.report.overBudget, 100);
            EXPECT_EQ(images + r.report.overBudget, 200);
            EXPECT_EQ(passedOverOfType(r.report, enhanced ? 81 : 0x0F43), r.report.overBudget);
            EXPECT_LE(imageBytes(imported.handle), 8 * bytes.size() + (8u << 20));
            EXPECT_EQ(vectest::ofType(vectest::drawnObjects(imported.handle), VEC_PATH).size(), 1u);
        }
    }
}

// The source tree as this platform names it.
std::string sourceDirectory() {
    const char* source = std::getenv("KOVEC_SOURCE_DIR");
    if (source == nullptr || *source == '\0') return {};
    std::string base = source;
#ifdef _WIN32
    if (base[0] == '/') base = "Z:" + base;
#endif
    return base;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// The record types of a metafile, the enhanced ones above 0x10000 apart from the Windows ones.
void recordTypes(const std::vector<uint8_t>& f, std::set<uint32_t>& types) {
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16) |
               static_cast<uint32_t>(f[at + 3]) << 24;
    };
    if (f.size() >= 8 && u32(0) == 1) {
        for (size_t at = 0; at + 8 <= f.size() && u32(at + 4) >= 8;) {
            types.insert(0x10000 | u32(at));
            at += u32(at + 4);
        }
        return;
    }
    size_t at = f.size() >= 4 && u32(0) == 0x9AC6CDD7u ? 22 : 0;
    for (at += 18; at + 6 <= f.size() && u32(at) >= 3; at += 2 * size_t{u32(at)}) {
        types.insert(static_cast<uint32_t>(f[at + 4] | f[at + 5] << 8));
    }
}

TEST(HostileFiles, TheFuzzSeedsReachEveryRecordTheReaderTakes) {
    // The seeds of the hostile files' target (recipes, expanded) and the import target's own
    // seeds beside the corpus, between them, hold every bitmap, pattern brush, clipping,
    // gradient, placed text and geometric pen record the reader draws.
    const std::string source = sourceDirectory();
    if (source.empty()) GTEST_SKIP() << "no source tree";
    std::set<uint32_t> reached;
    int seeds = 0;
    for (const bool recipes : {true, false}) {
        const std::string dir = source + (recipes ? "/tests/fuzz/seeds/metafile_hostile"
                                                  : "/tests/fuzz/seeds/metafile_import");
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::vector<uint8_t> seed = fileBytes(entry.path());
            recordTypes(
                recipes ? vectest::hostileFromRecipe(seed.data(), seed.size(), 1 << 20) : seed,
                reached);
            ++seeds;
        }
    }
    EXPECT_GT(seeds, 30);
    const uint32_t emf = 0x10000;
    for (const uint32_t type :
         {emf | 76,  emf | 77, emf | 78, emf | 79, emf | 80, emf | 81, emf | 114,
          emf | 116,                                                              // bitmaps
          emf | 93,  emf | 94,                                                    // patterns
          emf | 26,  emf | 29, emf | 30, emf | 33, emf | 34, emf | 67, emf | 75,  // clipping
          emf | 118, emf | 84, emf | 95,  // gradients, texts with advances, geometric pens
          0x0F43u,   0x0B41u,  0x0940u,  0x0D33u,  0x0142u,  0x061Du,  0x0416u,
          0x0415u,   0x0220u,  0x001Eu,  0x0127u,  0x0A32u,  0x02FAu}) {
        EXPECT_EQ(reached.count(type), 1u) << std::hex << "record type " << (type & 0xFFFF)
                                           << (type > 0xFFFF ? " (EMF)" : " (WMF)");
    }
}

// The development corpus beside the source tree, as this platform names it.
std::filesystem::path corpusDirectory() {
    const std::string base = sourceDirectory();
    if (base.empty()) return {};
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
