// hittest_scenario.cpp: Ko_VecHitTest at random device points over 10 000 objects, against the
// work no hit test can avoid: projecting every object once per call with the projection
// functions. A hit test ends at the first object hit, so a second row takes only points that
// hit nothing, where it too must go through every object.
#include <cstdio>
#include <vector>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

constexpr DrawingMix kHitMix = {6000, 3000, 600, 400, 20};
constexpr DrawingMix kTinyHitMix = {60, 30, 6, 4, 2};

// What a hit test cannot avoid for one point: every object projected once. Returns a sum of
// the projected coordinates, so that the work cannot be left out (in floating point: a
// conversion to a 64-bit integer would cost more than some projections).
double projectAll(VecHandle* handle) {
    VecTransformInfo transform;
    VecProjectionInfo projection;
    Ko_VecTransformInit(&transform, handle);
    Ko_VecProjectionInit(&projection, handle);
    double sum = 0;
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&handle->objects, i));
        switch (object->type) {
            case VEC_LINE: {
                VecLineInput out;
                Ko_VecProjectionLine(handle, &projection, &transform,
                                     reinterpret_cast<const VecLineObject*>(object), &out);
                sum += out.startPoint.x + out.endPoint.y;
                break;
            }
            case VEC_TEXT: {
                VecTextInput out;
                Ko_VecProjectionText(handle, &projection, &transform,
                                     reinterpret_cast<const VecTextObject*>(object), &out);
                sum += out.position.x;
                break;
            }
            case VEC_POLYGON: {
                VecPolygonInput out;
                Ko_VecProjectionPolygon(handle, &projection, &transform,
                                        reinterpret_cast<const VecPolygonObject*>(object), &out,
                                        nullptr);
                sum += out.cornerPoints[0].x + out.cornerPoints[2].y;
                break;
            }
            case VEC_ELLIPTICAL: {
                VecEllipticalInput out;
                Ko_VecProjectionElliptical(handle, &projection, &transform,
                                           reinterpret_cast<const VecEllipticalObject*>(object),
                                           &out);
                sum += out.centerPoint.x + out.radii.y;
                break;
            }
            default:
                break;
        }
    }
    return sum;
}

volatile double sink;

}  // namespace

void hittestScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const int calls = tiny ? 20 : 1000;
    VecHandle handle;
    buildLayeredDrawing(&handle, tiny ? kTinyHitMix : kHitMix, 7);
    Random random(11);
    std::vector<POINT> points;
    for (int i = 0; i < calls; ++i) {
        points.push_back(POINT{random.range(0, kTargetSize - 1), random.range(0, kTargetSize - 1)});
    }
    // Points that hit nothing, drawn from the same source until there are as many.
    std::vector<POINT> misses;
    std::vector<int32_t> hitIndex;
    for (const POINT& p : points) {
        const VecObject* hit = Ko_VecHitTest(&handle, &p);
        hitIndex.push_back(
            hit == nullptr ? -1
                           : static_cast<int32_t>((reinterpret_cast<const char*>(hit) -
                                                   static_cast<const char*>(handle.objects.data)) /
                                                  handle.objects.elementSize));
    }
    for (int tries = 0; static_cast<int>(misses.size()) < calls && tries < 100 * calls; ++tries) {
        POINT p{random.range(0, kTargetSize - 1), random.range(0, kTargetSize - 1)};
        if (Ko_VecHitTest(&handle, &p) == nullptr) misses.push_back(p);
    }
    report.check(static_cast<int>(misses.size()) == calls, "hittest", "enough points hit nothing");

    int hits = 0;
    double meanIndex = 0;
    for (int32_t index : hitIndex) {
        if (index < 0) continue;
        ++hits;
        meanIndex += index;
    }
    if (hits > 0) meanIndex /= hits;

    const std::vector<POINT>* sets[2] = {&points, &misses};
    for (int set = 0; set < 2; ++set) {
        const std::vector<POINT>& chosen = *sets[set];
        int answered = 0, projected = 0;
        Row row;
        row.scenario = set == 0 ? "hittest" : "hittest (misses)";
        row.size = std::to_string(chosen.size()) + " x " + std::to_string(handle.objects.count);
        row.goal = 1.5;
        row.timing = measurePair(
            report.options(),
            [&] {
                int found = 0;
                Stopwatch watch;
                for (const POINT& p : chosen) found += Ko_VecHitTest(&handle, &p) != nullptr;
                double elapsed = watch.elapsedMs();
                answered = found;
                return elapsed;
            },
            [&] {
                double sum = 0;
                Stopwatch watch;
                for (size_t i = 0; i < chosen.size(); ++i) sum += projectAll(&handle);
                double elapsed = watch.elapsedMs();
                sink = sum;
                projected = static_cast<int>(chosen.size());
                return elapsed;
            });
        report.check(projected == static_cast<int>(chosen.size()), "hittest",
                     "the comparison projected everything once per point");
        if (set == 0) {
            report.check(answered == hits, "hittest", "the same points hit in every run");
            char note[96];
            std::snprintf(note, sizeof note, "%d hits, mean index hit %.0f", hits, meanIndex);
            row.note = note;
        } else {
            report.check(answered == 0, "hittest", "the missing points still miss");
            row.note = "every object tested";
        }
        report.add(row);
    }
    Ko_VecFree(&handle);
}

}  // namespace bench
