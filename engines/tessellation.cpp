// tessellation.cpp: segment counts from the sagitta of a chord (r (1 - cos(a / 2)) for a piece
// of angle a), and the arc's end rays turned into the ellipse's own parameter.
#include "tessellation.h"

#include <cmath>

namespace eng {

int32_t ellipseSegments(double radius) {
    if (!std::isfinite(radius) || radius <= 1.0) return 12;
    double half = std::acos(1.0 - 0.3 / radius);
    double count = std::ceil(3.14159265358979 / half);
    if (count < 12) return 12;
    return count > 360 ? 360 : static_cast<int32_t>(count);
}

int32_t bezierSegments(double length) {
    if (!std::isfinite(length) || length <= 4.0) return 2;
    double count = std::ceil(std::sqrt(length) * 1.5);
    return count > 128 ? 128 : static_cast<int32_t>(count);
}

void arcAngles(double cx, double cy, double rx, double ry, double sx, double sy, double ex,
               double ey, double& start, double& end) {
    // The ray at angle theta meets the ellipse where tan(phi) = (rx / ry) tan(theta).
    start = std::atan2(rx * (cy - sy), ry * (sx - cx));
    end = std::atan2(rx * (cy - ey), ry * (ex - cx));
    const double turn = 2.0 * 3.14159265358979323846;
    while (end <= start) end += turn;
    while (end - start > turn) end -= turn;
}

}  // namespace eng
