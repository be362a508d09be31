// bezier.h: cubic Bezier segments in device space, in double precision: a point at a parameter,
// the halves of a segment, and how far the curve can stray from its chord. The renderer cuts
// splines into lines with them where a device context has no curve; picking follows the curve
// the renderer draws. Inline, as the small math of the floor is.
#ifndef KOVEC_GEOMETRY_BEZIER_H
#define KOVEC_GEOMETRY_BEZIER_H

#include <cmath>

namespace vec {

struct PlanePoint {
    double x;
    double y;
};

// A start point, two control points and an end point.
struct BezierSegment {
    PlanePoint p[4];
};

// One coordinate of the curve at parameter t (0 at the start, 1 at the end).
inline double vecBezierCoordinate(double a, double b, double c, double d, double t) {
    const double u = 1.0 - t;
    return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
}

inline PlanePoint vecBezierPoint(const BezierSegment& s, double t) {
    return PlanePoint{vecBezierCoordinate(s.p[0].x, s.p[1].x, s.p[2].x, s.p[3].x, t),
                      vecBezierCoordinate(s.p[0].y, s.p[1].y, s.p[2].y, s.p[3].y, t)};
}

inline PlanePoint vecMidpoint(PlanePoint a, PlanePoint b) {
    return PlanePoint{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

// The two halves of the segment, split at t = 1/2; together they are the same curve.
inline void vecSplitBezier(const BezierSegment& s, BezierSegment* first, BezierSegment* second) {
    const PlanePoint ab = vecMidpoint(s.p[0], s.p[1]);
    const PlanePoint bc = vecMidpoint(s.p[1], s.p[2]);
    const PlanePoint cd = vecMidpoint(s.p[2], s.p[3]);
    const PlanePoint abc = vecMidpoint(ab, bc);
    const PlanePoint bcd = vecMidpoint(bc, cd);
    const PlanePoint mid = vecMidpoint(abc, bcd);
    *first = BezierSegment{{s.p[0], ab, abc, mid}};
    *second = BezierSegment{{mid, bcd, cd, s.p[3]}};
}

// The distance from p to the closed segment from a to b.
inline double vecDistanceToSegment(PlanePoint p, PlanePoint a, PlanePoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// A bound on the distance of any point of the curve from the chord between its ends: the curve
// lies in the hull of its four points, so the farther control point bounds it.
inline double vecBezierStray(const BezierSegment& s) {
    return std::fmax(vecDistanceToSegment(s.p[1], s.p[0], s.p[3]),
                     vecDistanceToSegment(s.p[2], s.p[0], s.p[3]));
}

}  // namespace vec

#endif
