// outline_rules.h: the two rules by which hit testing decides that a device point lies on a
// projected outline: the distance of a point to a segment, and the relative tolerance of the
// elliptical outlines. Kept inline so that both can be checked on their own.
#ifndef KOVEC_HITTEST_OUTLINE_RULES_H
#define KOVEC_HITTEST_OUTLINE_RULES_H

#include <cstdint>

namespace vec {

// A device point widened to 64 bits, so that a probe one unit beside the end of the 32-bit
// range and the differences of any two device coordinates are exact.
struct DevicePoint {
    int64_t x;
    int64_t y;
};

namespace detail {

inline uint64_t magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

inline bool between(int64_t value, int64_t a, int64_t b) {
    return a <= b ? a <= value && value <= b : b <= value && value <= a;
}

}  // namespace detail

// 1 when P lies within half a device unit of the closed segment from A to B, else 0. A segment
// of one point is passed only by that point. Exact in unsigned 64-bit integers for any 32-bit
// device coordinates:
// - a point outside the segment's bounding rectangle is at least one unit from every point of
//   it; inside that rectangle the foot of the perpendicular lies on the segment, so the test is
//   4 * cross^2 <= length^2, with cross = (P - A) x (B - A);
// - there each component of P - A has the sign of B - A and at most its size, so both products
//   of the cross product fit in 64 bits (below 2^64) and so does their difference;
// - a cross product of 2^32 or more fails at once (4 * 2^64 exceeds any squared length), and
//   length^2 / 4 is taken as the sum of the quarters of both squares, which cannot overflow.
inline int32_t vecPointOnSegment(DevicePoint p, DevicePoint a, DevicePoint b) {
    if (!detail::between(p.x, a.x, b.x) || !detail::between(p.y, a.y, b.y)) return 0;
    uint64_t dx = detail::magnitude(b.x - a.x);
    uint64_t dy = detail::magnitude(b.y - a.y);
    uint64_t vx = detail::magnitude(p.x - a.x);
    uint64_t vy = detail::magnitude(p.y - a.y);
    uint64_t across = vx * dy;
    uint64_t along = vy * dx;
    uint64_t cross = across >= along ? across - along : along - across;
    if (cross > 0xFFFFFFFFu) return 0;
    uint64_t squareX = dx * dx;
    uint64_t squareY = dy * dy;
    uint64_t quarterLength = squareX / 4 + squareY / 4 + (squareX % 4 + squareY % 4) / 4;
    return cross * cross <= quarterLength ? 1 : 0;
}

// The single-precision 0.04, compared in double precision.
inline constexpr double kOutlineTolerance = static_cast<double>(0.04f);

// Whether the relative deviation |difference / divisor| stays below the tolerance. A deviation
// that is undefined (both 0) passes; one that is infinite (only the divisor 0) fails, as does
// one that is not a number for any other reason.
inline bool vecPassesTolerance(double difference, double divisor) {
    if (divisor == 0) return difference == 0;
    double deviation = difference / divisor;
    if (deviation < 0) deviation = -deviation;
    return deviation < kOutlineTolerance;
}

}  // namespace vec

#endif
