// tessellation.h: curves as the points of short straight pieces, fine enough that the pieces
// stay within a fraction of a pixel of the curve GDI draws.
#ifndef KOVEC_ENGINES_TESSELLATION_H
#define KOVEC_ENGINES_TESSELLATION_H

#include <cstdint>

namespace eng {

// Pieces for a whole ellipse whose larger radius is `radius` device units: the gap between
// each piece and the curve stays under a third of a pixel. At least 12, at most 360.
int32_t ellipseSegments(double radius);

// Pieces for one cubic Bezier segment whose control polygon is `length` device units long.
int32_t bezierSegments(double length);

// The point at t (0 to 1) of the cubic with control values a, b, c, d.
inline double bezier(double a, double b, double c, double d, double t) {
    double u = 1.0 - t;
    return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
}

// GDI's arc runs counterclockwise on the device from the ray through the start point to the ray
// through the end point. Gives the ellipse's parameter angles (radians, y up) at both rays,
// with end > start and end - start at most two pi, for an ellipse of radii rx, ry centred at
// (cx, cy) in device units (y down).
void arcAngles(double cx, double cy, double rx, double ry, double sx, double sy, double ex,
               double ey, double& start, double& end);

}  // namespace eng

#endif
