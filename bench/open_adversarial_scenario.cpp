// open_adversarial_scenario.cpp: opening valid but hostile metafiles, as the open scenario opens
// a file (Ko_VecImportMetafile of its bytes and the first rendering, fitted, into a 800 x 800
// DIB section), against the platform's playback of the same bytes into the same bitmap. Each
// family of files repeats one record pattern (tests/support/hostile_metafiles.h): a new colour
// for every pixel, pen, brush or font, deep nesting of saved states, long texts and large
// poly-polygons, small bitmaps by every bitmap record, run-length bitmaps that declare a
// thousand times their bytes in pixels, at 1, 4 and 16 times a base size, so that the rows show
// whether the time grows in proportion to the bytes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/platform_playback.h"
#include "kovec.h"
#include "scenarios.h"
#include "support/hostile_metafiles.h"

namespace bench {
namespace {

constexpr int kImageSize = 800;

struct Family {
    const char* name;
    vectest::Hostile kind;
    uint32_t base;  // repetitions at the base size
    uint32_t variant;
};

// Ours: import the bytes and draw the drawing, fitted, into the bitmap; the drawing freed after.
double openWithImport(const std::vector<uint8_t>& bytes, IkBitmap* bitmap, int32_t* result,
                      VecImportReport* report) {
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return 0;
    VecHandle handle;
    Ko_VecInit(&handle);
    report->size = sizeof *report;
    Stopwatch watch;
    *result = Ko_VecImportMetafile(&handle, bytes.data(), static_cast<int32_t>(bytes.size()),
                                   nullptr, report);
    if (*result == VEC_OK) {
        handle.viewport = RECT{0, 0, bitmap->width, bitmap->height};
        Ko_VecSetBackgroundColor(&handle, RGB(255, 255, 255));
        Ko_VecRealizeDC(dc, &handle, 1);
        GdiFlush();
    }
    const double elapsed = watch.elapsedMs();
    if (*result == VEC_OK) Ko_VecFree(&handle);
    IkReleaseBitmapDC(dc);
    return elapsed;
}

double openWithPlatform(const std::vector<uint8_t>& bytes, IkBitmap* bitmap, bool* played) {
    Stopwatch watch;
    *played = playMetafile(bytes, bitmap);
    GdiFlush();
    return watch.elapsedMs();
}

}  // namespace

void openAdversarialScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const Family families[] = {
        {"distinct pixels", vectest::Hostile::pixels, 10000, 0},
        {"distinct pens", vectest::Hostile::pens, 2500, 0},
        {"distinct brushes", vectest::Hostile::brushes, 2500, 0},
        {"distinct fonts", vectest::Hostile::fonts, 1000, 0},
        {"deep nesting", vectest::Hostile::nesting, 10000, 1},
        {"long texts", vectest::Hostile::texts, 100, 3},
        {"large poly-polygons", vectest::Hostile::polyPolygons, 100, 14},
        {"small bitmaps", vectest::Hostile::bitmaps, 500, 8},
        {"run-length bombs", vectest::Hostile::runBombs, 16, 0},
    };
    IkBitmap bitmap;
    if (!IkBitmapCreate(&bitmap, kImageSize, kImageSize, 32)) {
        report.check(false, "open (adversarial)", "the bitmap can be made");
        return;
    }
    for (const Family& family : families) {
        double previousMs = 0;
        size_t previousBytes = 0;
        for (const uint32_t times :
             tiny ? std::vector<uint32_t>{1} : std::vector<uint32_t>{1, 4, 16}) {
            const uint32_t count = tiny ? family.base / 50 + 1 : family.base * times;
            const std::vector<uint8_t> bytes =
                vectest::hostileMetafile(family.kind, count, true, family.variant);
            int32_t result = VEC_OK;
            bool played = true;
            VecImportReport imported{};
            Row row;
            row.scenario = "open (adversarial)";
            row.size = std::string(family.name) + " x" + std::to_string(times);
            row.goal = 2.0;
            row.timing = measurePair(
                report.options(),
                [&] { return openWithImport(bytes, &bitmap, &result, &imported); },
                [&] { return openWithPlatform(bytes, &bitmap, &played); });
            report.check(result == VEC_OK, "open (adversarial)", "the import read " + row.size);
            report.check(played, "open (adversarial)", "the platform played " + row.size);
            char note[160];
            std::snprintf(
                note, sizeof note, "%zu bytes, %d records, %d passed over (%d past the budget)",
                bytes.size(), static_cast<int>(imported.records),
                static_cast<int>(imported.passedOver), static_cast<int>(imported.overBudget));
            row.note = note;
            if (previousMs > 0) {
                char growth[96];
                std::snprintf(growth, sizeof growth, "; x%.2f time for x%.2f bytes",
                              row.timing.ours.medianMs / previousMs,
                              static_cast<double>(bytes.size()) / previousBytes);
                row.note += growth;
            }
            previousMs = row.timing.ours.medianMs;
            previousBytes = bytes.size();
            report.add(row);
        }
    }
    IkBitmapFree(&bitmap);
}

}  // namespace bench
