// import_scenario.cpp: Ko_VecConvertFromWMF of a Windows metafile of lines, polygons and
// ellipses at random, mostly distinct points, against EnumMetaFile over the same metafile with
// a callback that does nothing: the least any reader of its records pays. Three sizes show
// whether the import's time grows in proportion to the records.
#include <cstdio>
#include <vector>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

int CALLBACK countRecord(HDC, HANDLETABLE*, METARECORD*, int, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return 1;
}

int16_t coordinate(Random& random) {
    return static_cast<int16_t>(random.range(-30000, 30000));
}

// A memory metafile of about `records` records: a pen and a brush, then groups of a line
// (move and line), a four-cornered polygon and an ellipse. `shapes` receives the objects the
// import makes of them.
HMETAFILE makeMetafile(int records, int* shapes) {
    HDC dc = CreateMetaFileA(nullptr);
    if (dc == nullptr) return nullptr;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
    HBRUSH brush = CreateSolidBrush(RGB(255, 240, 200));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    Random random(3);
    *shapes = 0;
    for (int group = 0; group < (records - 4) / 4; ++group) {
        MoveToEx(dc, coordinate(random), coordinate(random), nullptr);
        LineTo(dc, coordinate(random), coordinate(random));
        POINT corners[4];
        int16_t x = coordinate(random), y = coordinate(random);
        for (POINT& c : corners) c = POINT{x + random.range(0, 500), y + random.range(0, 500)};
        Polygon(dc, corners, 4);
        int16_t left = coordinate(random), top = coordinate(random);
        Ellipse(dc, left, top, left + random.range(2, 600), top + random.range(2, 600));
        *shapes += 3;
    }
    HMETAFILE metafile = CloseMetaFile(dc);
    DeleteObject(pen);
    DeleteObject(brush);
    return metafile;
}

}  // namespace

void importScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const std::vector<int> sizes =
        tiny ? std::vector<int>{400} : std::vector<int>{25000, 50000, 100000};
    HDC reference = CreateCompatibleDC(nullptr);
    double previous = 0;
    for (int records : sizes) {
        int shapes = 0;
        HMETAFILE metafile = makeMetafile(records, &shapes);
        const std::string size = std::to_string(records) + " records";
        if (metafile == nullptr) {
            report.check(false, "import", "the metafile can be recorded");
            continue;
        }
        // Whether the import works at all, before anything is timed.
        VecHandle probe;
        int32_t result = Ko_VecConvertFromWMF(reference, &probe, metafile);
        int32_t objects = probe.objects.count;
        if (result == VEC_OK) Ko_VecFree(&probe);
        if (result != VEC_OK) {
            report.unavailable("import", size,
                               "Ko_VecConvertFromWMF returned " + std::to_string(result));
            DeleteMetaFile(metafile);
            continue;
        }
        int enumerated = 0;
        int32_t lastResult = VEC_OK;
        Row row;
        row.scenario = "import";
        row.size = size;
        row.goal = 3.0;
        row.timing = measurePair(
            report.options(),
            [&] {
                VecHandle handle;
                Stopwatch watch;
                lastResult = Ko_VecConvertFromWMF(reference, &handle, metafile);
                double elapsed = watch.elapsedMs();
                Ko_VecFree(&handle);
                return elapsed;
            },
            [&] {
                int counted = 0;
                Stopwatch watch;
                EnumMetaFile(reference, metafile, countRecord, reinterpret_cast<LPARAM>(&counted));
                double elapsed = watch.elapsedMs();
                enumerated = counted;
                return elapsed;
            });
        report.check(lastResult == VEC_OK, "import", "every import succeeded");
        report.check(objects == shapes, "import",
                     "every shape became an object (" + std::to_string(objects) + " of " +
                         std::to_string(shapes) + ")");
        report.check(
            enumerated >= records - 8 && enumerated <= records + 8, "import",
            "the metafile holds the records asked for (" + std::to_string(enumerated) + ")");
        char note[128];
        std::snprintf(note, sizeof note, "%d objects; %.3f us per record", objects,
                      1000.0 * row.timing.ours.medianMs / enumerated);
        row.note = note;
        if (previous > 0) {
            char growth[64];
            std::snprintf(growth, sizeof growth, "; x%.2f time for x2 records",
                          row.timing.ours.medianMs / previous);
            row.note += growth;
        }
        previous = row.timing.ours.medianMs;
        report.add(row);
        DeleteMetaFile(metafile);
    }
    DeleteDC(reference);
}

}  // namespace bench
