// degrees.h: whole-degree angles as the sine table takes them. Every angle in the library is
// reduced here before it reaches Ko_VecSin or Ko_VecCos, so no caller's value can overflow.
#ifndef KOVEC_GEOMETRY_DEGREES_H
#define KOVEC_GEOMETRY_DEGREES_H

#include <cmath>
#include <cstdint>

namespace vec {

// The one value of pi the library's code uses.
inline constexpr double kPi = 3.14159265358979323846;

// The angle as 0 to 359 degrees (the non-negative remainder modulo 360).
constexpr int32_t vecNormalDegrees(int32_t degrees) {
    int32_t rest = degrees % 360;  // never overflows: the divisor is not -1
    return rest < 0 ? rest + 360 : rest;
}

// A float angle truncated toward zero to whole degrees. Within the 32-bit range this is the
// plain truncation; beyond it only the angle modulo 360 can matter to a sine, so the result is
// the truncation's remainder modulo 360 (exact, with its sign). Not finite: 0.
inline int32_t vecWholeDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double whole = std::trunc(degrees);
    if (whole >= -2147483648.0 && whole <= 2147483647.0) return static_cast<int32_t>(whole);
    return static_cast<int32_t>(std::fmod(whole, 360.0));
}

}  // namespace vec

#endif
