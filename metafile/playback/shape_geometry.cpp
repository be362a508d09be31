// shape_geometry.cpp: curved shapes as cubic figures (see shape_geometry.h).
#include "metafile/playback/shape_geometry.h"

#include <cmath>

#include "geometry/degrees.h"
#include "metafile/playback/path_figures.h"

namespace vec::playback {
namespace {

// The angle of the ray through p on the box's ellipse; 0 for the centre itself.
double rayAngle(const Box& box, Point p) {
    const Point c = box.center();
    const double rx = box.radiusX(), ry = box.radiusY();
    // Each difference is multiplied by the other axis's radius, which has the same effect as
    // dividing it by its own, so the result is the angle ellipsePoint takes and not the plain
    // slope of the ray. In a box 200 wide and 100 high with its corner at the origin, the point
    // (200, 0) gives 5000 and -5000, hence 45 degrees. A radius of zero counts as 1 so that it
    // does not wipe out the other difference.
    const double dx = (p.x - c.x) * (ry > 0 ? ry : 1);
    const double dy = (p.y - c.y) * (rx > 0 ? rx : 1);
    if (dx == 0 && dy == 0) return 0;
    // The minus sign makes the angle grow counterclockwise although y grows downward.
    return std::atan2(-dy, dx);
}

// The derivative of ellipsePoint at an angle.
Point ellipseTangent(const Box& box, double angle) {
    return Point{-box.radiusX() * std::sin(angle), -box.radiusY() * std::cos(angle)};
}

// Cubics along the span, the first starting at the span's start point (already in place).
bool addCurves(Figures& figures, const Box& box, ArcSpan span, const Affine& toDevice) {
    // The small allowance keeps rounding in a sweep of whole quarter turns from costing an extra
    // piece: 90 degrees gives one piece, 100 degrees gives two of 50.
    const int pieces = static_cast<int>(std::ceil(std::fabs(span.sweep) / (kPi / 2) - 1e-9));
    // A zero sweep still gets one piece, which keeps the division below defined.
    const int n = pieces < 1 ? 1 : pieces > 8 ? 8 : pieces;
    const double step = span.sweep / n;
    // The length of the control arms as a share of the tangent, about 0.5523 for a quarter turn.
    // It takes the sign of the step, so a clockwise span needs no case of its own.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = span.startAngle;
    for (int i = 0; i < n; ++i) {
        const double b = a + step;
        const Point p0 = ellipsePoint(box, a), p3 = ellipsePoint(box, b);
        const Point t0 = ellipseTangent(box, a), t3 = ellipseTangent(box, b);
        const Point c1{p0.x + k * t0.x, p0.y + k * t0.y};
        const Point c2{p3.x - k * t3.x, p3.y - k * t3.y};
        if (!figures.bezierTo(toDevice.apply(c1), toDevice.apply(c2), toDevice.apply(p3))) {
            return false;
        }
        a = b;
    }
    return true;
}

}  // namespace

Point ellipsePoint(const Box& box, double angle) {
    const Point c = box.center();
    return Point{c.x + box.radiusX() * std::cos(angle), c.y - box.radiusY() * std::sin(angle)};
}

ArcSpan arcSpan(const Box& box, Point start, Point end, bool counterclockwise) {
    const double a = rayAngle(box, start);
    const double b = rayAngle(box, end);
    // Both angles come from atan2, so the difference may be zero or negative; the loops bring it
    // above zero and to at most a full turn. From 90 to 0 degrees counterclockwise, -90 becomes
    // 270; clockwise it is 90, returned as -90.
    double sweep = counterclockwise ? b - a : a - b;
    while (sweep <= 1e-12) sweep += 2 * kPi;
    while (sweep > 2 * kPi + 1e-12) sweep -= 2 * kPi;
    return ArcSpan{a, counterclockwise ? sweep : -sweep};
}

bool addEllipse(Figures& figures, const Box& box, const Affine& toDevice) {
    if (!figures.moveTo(toDevice.apply(ellipsePoint(box, 0)))) return false;
    if (!addCurves(figures, box, ArcSpan{0, 2 * kPi}, toDevice)) return false;
    figures.close();
    return true;
}

bool addArc(Figures& figures, const Box& box, ArcSpan span, ArcKind kind, const Affine& toDevice,
            bool continueFigure) {
    const Point start = toDevice.apply(ellipsePoint(box, span.startAngle));
    if (kind == ArcKind::pie) {
        // The line out from the centre is drawn here, the one back to it by close() at the end.
        if (!figures.moveTo(toDevice.apply(box.center())) || !figures.lineTo(start)) return false;
    } else if (continueFigure && !figures.empty()) {
        if (!figures.lineTo(start)) return false;
    } else if (!figures.moveTo(start)) {
        return false;
    }
    if (!addCurves(figures, box, span, toDevice)) return false;
    if (kind != ArcKind::open) figures.close();
    return true;
}

bool addRoundRect(Figures& figures, const Box& box, Point corner, const Affine& toDevice) {
    const double left = box.left < box.right ? box.left : box.right;
    const double right = box.left < box.right ? box.right : box.left;
    const double top = box.top < box.bottom ? box.top : box.bottom;
    const double bottom = box.top < box.bottom ? box.bottom : box.top;
    // The corner gives full widths, so 40 by 20 means radii of 20 and 10; in a box 30 wide the
    // first is cut to 15.
    double rx = std::fabs(corner.x) / 2, ry = std::fabs(corner.y) / 2;
    if (rx > (right - left) / 2) rx = (right - left) / 2;
    if (ry > (bottom - top) / 2) ry = (bottom - top) / 2;
    // This is already where the first corner starts, so the first lineTo in the loop has no
    // length.
    if (!figures.moveTo(toDevice.apply(Point{right, top + ry}))) return false;
    // Counterclockwise from the right side's top: top right, top left, bottom left, bottom
    // right corners, each a quarter of its corner ellipse.
    const Box corners[4] = {{right - 2 * rx, top, right, top + 2 * ry},
                            {left, top, left + 2 * rx, top + 2 * ry},
                            {left, bottom - 2 * ry, left + 2 * rx, bottom},
                            {right - 2 * rx, bottom - 2 * ry, right, bottom}};
    for (int i = 0; i < 4; ++i) {
        const ArcSpan quarter{i * kPi / 2, kPi / 2};
        if (!figures.lineTo(toDevice.apply(ellipsePoint(corners[i], quarter.startAngle)))) {
            return false;
        }
        if (rx > 0 && ry > 0 && !addCurves(figures, corners[i], quarter, toDevice)) return false;
    }
    // Closing draws the right side, from the end of the bottom right corner up to the starting
    // point.
    figures.close();
    return true;
}

bool addRectangle(Figures& figures, const Box& box, const Affine& toDevice) {
    const Point corners[4] = {
        {box.right, box.top}, {box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    if (!figures.moveTo(toDevice.apply(corners[0]))) return false;
    for (int i = 1; i < 4; ++i) {
        if (!figures.lineTo(toDevice.apply(corners[i]))) return false;
    }
    figures.close();
    return true;
}

}  // namespace vec::playback
