// pick_scenario.cpp: picks through the pick index against the specified hit test, at the same
// random device points over the same large drawings, in the same run: 100 000 and 1 000 000
// objects of the hittest scenario's mix and density, each shown one to one in a viewport as
// large as the drawing (a map at full scale). A second row per size times building the index
// against one hit test call that visits every object (a point where nothing is).
#include <cstdio>
#include <string>
#include <vector>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

struct Size {
    int objects;
    int extent;  // drawing units, square; the viewport is as many pixels
};

// The hittest scenario's 10 000 objects in 1 000 units, kept at that density.
constexpr Size kSizes[] = {{100000, 3162}, {1000000, 10000}};
constexpr Size kTinySizes[] = {{1000, 316}, {3000, 548}};

DrawingMix mixOf(int objects) {
    return DrawingMix{objects * 6 / 10, objects * 3 / 10, objects * 6 / 100, objects * 4 / 100, 20};
}

constexpr float kTolerance = 3;  // pixels, as a viewer's click allows

int32_t pickNearest(const VecHandle& handle, const VecPickIndex* index, POINT point) {
    VecPickHit hit{};
    VecPickQuery query{sizeof query, point, kTolerance, VEC_PICK_NEAREST, &hit, 1, 0};
    if (Ko_VecPick(&handle, index, &query) != VEC_OK) return -2;
    return query.found == 0 ? -1 : hit.index;
}

volatile int sink;

}  // namespace

void pickScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const int calls = tiny ? 20 : 1000;
    // Each 1 000 hit tests of a million objects take half a minute: three runs a side are
    // enough for a ratio this far from 1.
    Options options = report.options();
    if (!tiny) options.minRuns = options.maxRuns = 3;
    double firstBuild = 0;
    int firstObjects = 0;
    for (const Size& size : tiny ? kTinySizes : kSizes) {
        VecHandle handle;
        buildLayeredDrawingOver(&handle, mixOf(size.objects), 17, size.extent, size.extent);
        Random random(23);
        std::vector<POINT> points;
        for (int i = 0; i < calls; ++i) {
            points.push_back(
                POINT{random.range(0, size.extent - 1), random.range(0, size.extent - 1)});
        }
        VecPickIndex index;
        Ko_VecPickIndexInit(&index);
        report.check(Ko_VecPickIndexBuild(&index, &handle) == VEC_OK, "pick", "the index builds");
        // Through the index the pick answers what its full scan answers.
        int picked = 0;
        for (int i = 0; i < calls; ++i) {
            const int32_t through = pickNearest(handle, &index, points[i]);
            if (i < 20) {
                report.check(through == pickNearest(handle, nullptr, points[i]), "pick",
                             "the index answers what the full scan answers");
            }
            picked += through >= 0;
        }
        const std::string objects = std::to_string(handle.objects.count);

        Row row;
        row.scenario = "pick";
        row.size = std::to_string(calls) + " x " + objects;
        row.goal = 0.02;
        int found = 0, hit = 0;
        row.timing = measurePair(
            options,
            [&] {
                int n = 0;
                Stopwatch watch;
                for (const POINT& p : points) n += pickNearest(handle, &index, p) >= 0;
                double elapsed = watch.elapsedMs();
                found = n;
                return elapsed;
            },
            [&] {
                int n = 0;
                Stopwatch watch;
                for (const POINT& p : points) n += Ko_VecHitTest(&handle, &p) != nullptr;
                double elapsed = watch.elapsedMs();
                hit = n;
                return elapsed;
            });
        report.check(found == picked, "pick", "the same points are picked in every run");
        char note[128];
        std::snprintf(note, sizeof note,
                      "index picks within %g px vs the hit test; %d and %d of the points found",
                      kTolerance, found, hit);
        row.note = note;
        report.add(row);

        Row build;
        build.scenario = "pick (index build)";
        build.size = objects + " objects";
        const POINT nowhere{-1000000, -1000000};
        int built = 0;
        build.timing = measurePair(
            options,
            [&] {
                Stopwatch watch;
                built += Ko_VecPickIndexBuild(&index, &handle) == VEC_OK;
                return watch.elapsedMs();
            },
            [&] {
                Stopwatch watch;
                sink = Ko_VecHitTest(&handle, &nowhere) != nullptr;
                return watch.elapsedMs();
            });
        report.check(built > 0 && index.entryCount == handle.objects.count, "pick",
                     "every object is in the index");
        std::snprintf(
            note, sizeof note, "against one hit test that visits every object; %d KB",
            static_cast<int>(
                (static_cast<int64_t>(index.entryCount) * 24 + index.entryCount / 15 * 16) / 1024));
        build.note = note;
        if (firstObjects == 0) {
            firstObjects = handle.objects.count;
            firstBuild = build.timing.ours.medianMs;
        } else if (firstBuild > 0) {
            std::snprintf(note, sizeof note, "; x%.1f the build time for x%.0f the objects",
                          build.timing.ours.medianMs / firstBuild,
                          static_cast<double>(handle.objects.count) / firstObjects);
            build.note += note;
        }
        report.add(build);
        Ko_VecPickIndexFree(&index);
        Ko_VecFree(&handle);
    }
}

}  // namespace bench
