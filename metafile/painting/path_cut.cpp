// path_cut.cpp: figures cut to the view (see path_cut.h).
#include "metafile/painting/path_cut.h"

#include <cmath>

#include "metafile/cubic_curves.h"

namespace vec::playback {
namespace {

enum : uint8_t { kClose = 0x01, kLine = 0x02, kCurve = 0x04, kMove = 0x06 };

// Curves crossing the view are flattened to within a tenth of a unit, finer than a pixel at
// three times the view's size, in at most 64 lines each.
constexpr double kTolerance = 0.1;

uint8_t kindOf(uint8_t type) {
    return static_cast<uint8_t>(type & ~kClose);
}

// The figure from `start` to `end` as points along it, curves flattened; `closed` whether it
// closes back to its first point.
bool flattenFigure(const Point* points, const uint8_t* types, uint32_t start, uint32_t end,
                   BlockArray<Point>* out, bool* closed) {
    out->clear();
    *closed = false;
    if (!out->push(points[start])) return false;
    for (uint32_t i = start + 1; i < end; ++i) {
        if (kindOf(types[i]) == kCurve && i + 2 < end) {
            const Point c[4] = {points[i - 1], points[i], points[i + 1], points[i + 2]};
            const uint32_t pieces = cubicPieces(c, kTolerance, 64);
            for (uint32_t k = 1; k <= pieces; ++k) {
                if (!out->push(k == pieces ? c[3] : onCubic(c, double(k) / pieces))) return false;
            }
            i += 2;
        } else if (!out->push(points[i])) {
            return false;
        }
        if (types[i] & kClose) *closed = true;
    }
    return true;
}

bool wholeInside(const ClipBox& box, const Point* points, uint32_t start, uint32_t end) {
    for (uint32_t i = start; i < end; ++i) {
        if (!box.contains(points[i])) return false;
    }
    return true;
}

bool copyFigure(const Point* points, const uint8_t* types, uint32_t start, uint32_t end,
                CutFigures* out) {
    if (!out->points.append(points + start, end - start) ||
        !out->types.append(types + start, end - start)) {
        return false;
    }
    out->types[out->types.size() - (end - start)] = kMove;
    return true;
}

// One edge of the box: inside where side() <= 0.
struct Edge {
    double nx, ny, limit;
    double side(Point p) const { return p.x * nx + p.y * ny - limit; }
};

Point between(Point a, Point b, double t) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

uint32_t figureEnd(const uint8_t* types, uint32_t n, uint32_t start) {
    uint32_t i = start + 1;
    while (i < n && kindOf(types[i]) != kMove) ++i;
    return i;
}

bool cutAreas(const ClipBox& box, const Point* points, const uint8_t* types, uint32_t n,
              CutFigures* out) {
    const Edge edges[4] = {
        {-1, 0, -box.left}, {1, 0, box.right}, {0, -1, -box.top}, {0, 1, box.bottom}};
    BlockArray<Point> ring, cut;
    for (uint32_t start = 0; start < n;) {
        const uint32_t end = figureEnd(types, n, start);
        if (wholeInside(box, points, start, end)) {
            if (!copyFigure(points, types, start, end, out)) return false;
            out->types.back() |= kClose;
            start = end;
            continue;
        }
        bool closed;
        if (!flattenFigure(points, types, start, end, &ring, &closed)) return false;
        // Each edge keeps the ring's part on its inner side, with the pieces of the edge
        // between where the ring leaves and comes back.
        for (const Edge& e : edges) {
            cut.clear();
            const uint32_t count = ring.size();
            for (uint32_t i = 0; i < count; ++i) {
                const Point p = ring[i], q = ring[(i + 1) % count];
                const double sp = e.side(p), sq = e.side(q);
                if (sp <= 0 && !cut.push(p)) return false;
                if ((sp <= 0) != (sq <= 0) && !cut.push(between(p, q, sp / (sp - sq)))) {
                    return false;
                }
            }
            ring.clear();
            if (!ring.append(cut.data(), cut.size())) return false;
            if (ring.size() < 3) break;
        }
        if (ring.size() >= 3) {
            const uint32_t at = out->points.size();
            if (!out->points.append(ring.data(), ring.size()) ||
                !out->types.reserve(uint64_t{at} + ring.size())) {
                return false;
            }
            out->types.push(kMove);
            for (uint32_t i = 1; i < ring.size(); ++i) out->types.push(kLine);
            out->types.back() |= kClose;
        }
        start = end;
    }
    return true;
}

bool cutOutlines(const ClipBox& box, const Point* points, const uint8_t* types, uint32_t n,
                 CutFigures* out) {
    BlockArray<Point> line;
    for (uint32_t start = 0; start < n;) {
        const uint32_t end = figureEnd(types, n, start);
        if (wholeInside(box, points, start, end)) {
            if (!copyFigure(points, types, start, end, out)) return false;
            start = end;
            continue;
        }
        bool closed;
        if (!flattenFigure(points, types, start, end, &line, &closed)) return false;
        const Point first = line[0];  // pushing may move the block line[0] lies in
        if (closed && !line.push(first)) return false;
        // Runs of segments inside become open figures; a run goes on while each segment
        // begins where the last one inside ended.
        bool running = false;
        for (uint32_t i = 0; i + 1 < line.size(); ++i) {
            Point a = line[i], b = line[i + 1];
            if (!clipSegment(box, &a, &b)) {
                running = false;
                continue;
            }
            const bool joins = running && a.x == line[i].x && a.y == line[i].y;
            if (!joins) {
                if (!out->points.push(a) || !out->types.push(kMove)) return false;
            }
            if (!out->points.push(b) || !out->types.push(kLine)) return false;
            running = b.x == line[i + 1].x && b.y == line[i + 1].y;
        }
        start = end;
    }
    return true;
}

}  // namespace vec::playback
