// build_scenario.cpp: adding lines that share their vertices (mode 0), against the memory
// floor: a plain loop over the same vertex bytes that the sharing look-ups must read, the
// vertices below the one found, or all of them when the point is new. The look-up is a scan by
// contract, so both grow with the square of the size; the ratio says what the library costs on
// top of reading that memory.
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

struct Segment {
    VecPoint start;
    VecPoint end;
};

// A grid of 100 columns drawn row by row: a line to the right and a line down from every grid
// point, so that every point but the first row's ends two lines or more.
std::vector<Segment> gridLines(int count) {
    constexpr int kColumns = 100;
    std::vector<Segment> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int row = 0; static_cast<int>(lines.size()) < count; ++row) {
        for (int column = 0; column < kColumns && static_cast<int>(lines.size()) < count;
             ++column) {
            float x = column * 10.0f, y = row * 10.0f;
            lines.push_back(Segment{{x, y, 0, 0}, {x + 10, y, 0, 0}});
            if (static_cast<int>(lines.size()) < count) {
                lines.push_back(Segment{{x, y, 0, 0}, {x, y + 10, 0, 0}});
            }
        }
    }
    return lines;
}

// What the sharing look-ups read: for each point in turn, how many vertices the scan passes
// over, and the vertices in the order they are made.
struct Lookups {
    std::vector<int32_t> scanned;
    std::vector<VecPoint> vertices;
};

Lookups lookupsOf(const std::vector<Segment>& lines) {
    Lookups lookups;
    std::unordered_map<uint64_t, int32_t> made;
    auto visit = [&](const VecPoint& p) {
        // The grid's coordinates are whole numbers well inside 32 bits.
        uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
        auto found = made.find(key);
        if (found != made.end()) {
            lookups.scanned.push_back(found->second + 1);
            return;
        }
        lookups.scanned.push_back(static_cast<int32_t>(lookups.vertices.size()));
        made.emplace(key, static_cast<int32_t>(lookups.vertices.size()));
        lookups.vertices.push_back(VecPoint{p.x, p.y, p.z, 1});
    };
    for (const Segment& s : lines) {
        visit(s.start);
        visit(s.end);
    }
    return lookups;
}

// Reads every word of the first `count` vertices; the result keeps the loop from being dropped.
uint32_t readVertices(const uint32_t* words, int32_t count) {
    uint32_t folded = 0;
    for (int32_t i = 0; i < count * 4; ++i) folded ^= words[i];
    return folded;
}

volatile uint32_t sink;

}  // namespace

void buildScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const std::vector<int> sizes =
        tiny ? std::vector<int>{2000} : std::vector<int>{20000, 50000, 100000};
    double previous = 0;
    int previousSize = 0;
    for (int size : sizes) {
        const std::vector<Segment> lines = gridLines(size);
        const Lookups lookups = lookupsOf(lines);
        int32_t vertexCount = -1, useCounts = -1, objectCount = -1;
        Row row;
        row.scenario = "build";
        row.size = std::to_string(size) + " lines";
        row.goal = 2.0;
        row.timing = measurePair(
            report.options(),
            [&] {
                VecHandle handle;
                Ko_VecInit(&handle);
                VecPen pen;
                std::memset(&pen, 0, sizeof pen);
                pen.size = sizeof pen;
                pen.logPen.lopnWidth.x = 1;
                int32_t penIndex = Ko_VecAddPen(&handle, &pen);
                VecLineInput input;
                std::memset(&input, 0, sizeof input);
                input.size = sizeof input;
                input.type = VEC_LINE;
                input.pen = penIndex;
                Stopwatch watch;
                for (const Segment& s : lines) {
                    input.startPoint = s.start;
                    input.endPoint = s.end;
                    Ko_VecAddLine(&handle, &input);
                }
                double elapsed = watch.elapsedMs();
                vertexCount = handle.vertices.count;
                objectCount = handle.objects.count;
                useCounts = 0;
                for (int32_t i = 0; i < handle.vertices.count; ++i) {
                    useCounts +=
                        static_cast<VecPoint*>(Ko_VecArrayGet(&handle.vertices, i))->useCount;
                }
                Ko_VecFree(&handle);
                return elapsed;
            },
            [&] {
                const auto* words = reinterpret_cast<const uint32_t*>(lookups.vertices.data());
                uint32_t folded = 0;
                Stopwatch watch;
                for (int32_t scanned : lookups.scanned) folded ^= readVertices(words, scanned);
                double elapsed = watch.elapsedMs();
                sink = folded;
                return elapsed;
            });
        report.check(objectCount == size, "build", "every line was added");
        report.check(vertexCount == static_cast<int32_t>(lookups.vertices.size()), "build",
                     "the library shares the vertices the floor counts (" +
                         std::to_string(vertexCount) + " against " +
                         std::to_string(lookups.vertices.size()) + ")");
        report.check(useCounts == 2 * size, "build", "two uses per line");
        row.note = std::to_string(lookups.vertices.size()) + " vertices";
        if (previous > 0) {
            char growth[96];
            std::snprintf(growth, sizeof growth, "; x%.2f time for x%.1f lines",
                          row.timing.ours.medianMs / previous,
                          static_cast<double>(size) / previousSize);
            row.note += growth;
        }
        previous = row.timing.ours.medianMs;
        previousSize = size;
        report.add(row);
    }
}

}  // namespace bench
