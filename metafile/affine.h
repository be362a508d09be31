// affine.h: points and affine maps of the plane, in double precision, for the reader's
// coordinate spaces (logical, page, device). A map takes (x, y) to
// (x m11 + y m21 + dx, x m12 + y m22 + dy), the order of the metafiles' own transform records.
#ifndef KOVEC_METAFILE_AFFINE_H
#define KOVEC_METAFILE_AFFINE_H

#include <cmath>

namespace vec::playback {

struct Point {
    double x;
    double y;
};

struct Affine {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    Point apply(Point p) const {
        return Point{p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy};
    }
    // A distance vector: the map without its offset.
    Point applyLinear(Point v) const { return Point{v.x * m11 + v.y * m21, v.x * m12 + v.y * m22}; }

    // This map, then `next`.
    Affine then(const Affine& next) const {
        Affine r;
        r.m11 = m11 * next.m11 + m12 * next.m21;
        r.m12 = m11 * next.m12 + m12 * next.m22;
        r.m21 = m21 * next.m11 + m22 * next.m21;
        r.m22 = m21 * next.m12 + m22 * next.m22;
        r.dx = dx * next.m11 + dy * next.m21 + next.dx;
        r.dy = dx * next.m12 + dy * next.m22 + next.dy;
        return r;
    }

    double determinant() const { return m11 * m22 - m12 * m21; }
    // Whether the map turns nothing into a line or a point, and has no overflowed term.
    bool invertible() const {
        double d = determinant();
        return std::isfinite(d) && d != 0 && std::isfinite(dx) && std::isfinite(dy);
    }
    // How long a unit along x and along y come out.
    double scaleX() const { return std::hypot(m11, m12); }
    double scaleY() const { return std::hypot(m21, m22); }
    // Whether the axes stay parallel to the device's (no turn or shear).
    bool axisAligned() const { return m12 == 0 && m21 == 0; }

    static Affine scaling(double sx, double sy) {
        Affine a;
        a.m11 = sx;
        a.m22 = sy;
        return a;
    }
    static Affine translation(double x, double y) {
        Affine a;
        a.dx = x;
        a.dy = y;
        return a;
    }
};

}  // namespace vec::playback

#endif
