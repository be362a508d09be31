// bezier_lines.cpp: each cubic segment is cut into pieces about four device units long along
// its control polygon (at least one, at most 64), evaluated at even parameter steps. The pieces
// are drawn as a pen move and line draws, not as one Polyline: a metafile import reads a long
// polyline as a closed figure, and the spline would come back with a line from its end to its
// start.
#include "render/bezier_lines.h"

#include <cmath>

#include "kernel/kernel.h"

namespace vec {
namespace {

constexpr double kPieceLength = 4.0;
constexpr int32_t kMostPieces = 64;

double distance(const POINT& a, const POINT& b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

int32_t piecesOf(const POINT* p) {
    const double length = distance(p[0], p[1]) + distance(p[1], p[2]) + distance(p[2], p[3]);
    const double pieces = std::ceil(length / kPieceLength);
    if (!(pieces >= 1.0)) return 1;
    return pieces > kMostPieces ? kMostPieces : static_cast<int32_t>(pieces);
}

double cubic(double a, double b, double c, double d, double t) {
    const double u = 1.0 - t;
    return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
}

// The nearest device unit; points on the curve lie between their control points, so no
// conversion leaves the range of the segment's own coordinates.
LONG nearest(double v) {
    return static_cast<LONG>(std::floor(v + 0.5));
}

}  // namespace

bool vecDrawBezierAsLines(HDC dc, const POINT* points, int32_t count) {
    if (count < 4 || (count - 1) % 3 != 0) return true;
    int64_t total = 1;
    for (int32_t s = 0; s + 3 < count; s += 3) total += piecesOf(points + s);
    POINT* line = vecAllocateArray<POINT>(total);
    if (line == nullptr) return false;
    int32_t n = 0;
    line[n++] = points[0];
    for (int32_t s = 0; s + 3 < count; s += 3) {
        const POINT* p = points + s;
        const int32_t pieces = piecesOf(p);
        for (int32_t k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            line[n++] = POINT{nearest(cubic(p[0].x, p[1].x, p[2].x, p[3].x, t)),
                              nearest(cubic(p[0].y, p[1].y, p[2].y, p[3].y, t))};
        }
        line[n++] = p[3];
    }
    MoveToEx(dc, line[0].x, line[0].y, nullptr);
    for (int32_t i = 1; i < n; ++i) LineTo(dc, line[i].x, line[i].y);
    vecReleaseBlock(line);
    return true;
}

}  // namespace vec
