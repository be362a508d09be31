// cubic_curves.h: cubic curves of four control points as the reader flattens them, into the
// fewest lines that stay within a tolerance of the curve.
#ifndef KOVEC_METAFILE_CUBIC_CURVES_H
#define KOVEC_METAFILE_CUBIC_CURVES_H

#include <cmath>
#include <cstdint>

#include "metafile/affine.h"

namespace vec::playback {

// Lines along the curve p[0..3]: enough that none strays farther than `tolerance` from it, at
// most `most`, so that a curve spanning the whole plane stays a few hundred lines.
inline uint32_t cubicPieces(const Point* p, double tolerance, uint32_t most) {
    // The control polygon's largest departure from the chord bounds the curve's.
    const double ddx =
        std::fabs(p[0].x - 2 * p[1].x + p[2].x) + std::fabs(p[1].x - 2 * p[2].x + p[3].x);
    const double ddy =
        std::fabs(p[0].y - 2 * p[1].y + p[2].y) + std::fabs(p[1].y - 2 * p[2].y + p[3].y);
    const double dd = std::hypot(ddx, ddy);
    if (!(dd > 0)) return 1;
    const double n = std::ceil(std::sqrt(dd * 0.75 / tolerance));
    if (!(n < most)) return most;
    return n < 1 ? 1 : static_cast<uint32_t>(n);
}

// The point at `t` (0 to 1) along the curve.
inline Point onCubic(const Point* p, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Point{a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
                 a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y};
}

}  // namespace vec::playback

#endif
