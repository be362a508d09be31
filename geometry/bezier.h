// bezier.h: cubic Bezier segments in device space, in double precision: a point at a parameter,
// the halves of a segment, and how far the curve can stray from its chord. The renderer cuts
// splines into lines with them where a device context has no curve; picking follows the curve
// the renderer draws.
#ifndef KOVEC_GEOMETRY_BEZIER_H
#define KOVEC_GEOMETRY_BEZIER_H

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
double vecBezierCoordinate(double a, double b, double c, double d, double t);

PlanePoint vecBezierPoint(const BezierSegment& segment, double t);

// The two halves of the segment, split at t = 1/2; together they are the same curve.
void vecSplitBezier(const BezierSegment& segment, BezierSegment* first, BezierSegment* second);

// A bound on the distance of any point of the curve from the chord between its ends: the curve
// lies in the hull of its four points, so the farther control point bounds it.
double vecBezierStray(const BezierSegment& segment);

// The distance from p to the closed segment from a to b.
double vecDistanceToSegment(PlanePoint p, PlanePoint a, PlanePoint b);

}  // namespace vec

#endif
