// bezier.cpp: cubic Bezier segments (see bezier.h).
#include "geometry/bezier.h"

#include <cmath>

namespace vec {
namespace {

// Evaluates, halves and bounds cubic curves held as four points. Evaluation runs one polynomial
// for x and again for y, halving averages neighbouring points in three rounds, and the stray bound
// takes the larger of the two control points' distances to the chord. No state is kept between
// calls.
PlanePoint middle(PlanePoint a, PlanePoint b) {
    return PlanePoint{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

}  // namespace

double vecBezierCoordinate(double a, double b, double c, double d, double t) {
    const double u = 1.0 - t;
    return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
}

PlanePoint vecBezierPoint(const BezierSegment& s, double t) {
    return PlanePoint{vecBezierCoordinate(s.p[0].x, s.p[1].x, s.p[2].x, s.p[3].x, t),
                      vecBezierCoordinate(s.p[0].y, s.p[1].y, s.p[2].y, s.p[3].y, t)};
}

void vecSplitBezier(const BezierSegment& s, BezierSegment* first, BezierSegment* second) {
    const PlanePoint ab = middle(s.p[0], s.p[1]);
    const PlanePoint bc = middle(s.p[1], s.p[2]);
    const PlanePoint cd = middle(s.p[2], s.p[3]);
    const PlanePoint abc = middle(ab, bc);
    const PlanePoint bcd = middle(bc, cd);
    // Both halves store this point, so they join without a gap. Coordinates 0, 0, 8, 8 split into
    // 0, 0, 2, 4 and 4, 6, 8, 8. The first output must not be s itself, because writing it
    // replaces s.p[3] before the second half reads it.
    const PlanePoint mid = middle(abc, bcd);
    *first = BezierSegment{{s.p[0], ab, abc, mid}};
    *second = BezierSegment{{mid, bcd, cd, s.p[3]}};
}

double vecBezierStray(const BezierSegment& s) {
    return std::fmax(vecDistanceToSegment(s.p[1], s.p[0], s.p[3]),
                     vecDistanceToSegment(s.p[2], s.p[0], s.p[3]));
}

double vecDistanceToSegment(PlanePoint p, PlanePoint a, PlanePoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // When a and b coincide there is no direction to project on, so t is 0 and the distance to a
    // results.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Beyond an end the nearer end counts: for (7, 4) and the segment (0, 0) to (4, 0), t falls
    // from 1.75 to 1 and the distance is 5.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

}  // namespace vec
