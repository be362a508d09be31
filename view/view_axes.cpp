// view_axes.cpp: the linear part of a drawing's view (see view_axes.h).
#include "view/view_axes.h"

#include <cmath>

#include "geometry/matrix.h"

namespace vec {
namespace {

// A drawing step through the transform's turns and scale (never its centre or translation,
// which only move) and the projection's turn, tilt and scales, without truncation.
void deviceStep(const ViewPass& pass, VecPoint step, double* dx, double* dy) {
    const VecTransformInfo& t = pass.transform;
    vecMatrixMulByVector(&step, &t.matrixX, &step);
    vecMatrixMulByVector(&step, &t.matrixY, &step);
    vecMatrixMulByVector(&step, &t.matrixZ, &step);
    const double x = static_cast<double>(step.x) * t.scale.x;
    const double y = static_cast<double>(step.y) * t.scale.y;
    const double z = static_cast<double>(step.z) * t.scale.z;
    const VecProjectionInfo& p = pass.projection;
    *dx = p.scaleX * (x * p.cosTurn - y * p.sinTurn);
    *dy = -(p.scaleY * (z * p.negSinTilt + y * p.cosTurnCosTilt + x * p.sinTurnCosTilt));
}

}  // namespace

ViewAxes vecViewAxes(const ViewPass& pass) {
    ViewAxes axes;
    deviceStep(pass, VecPoint{1, 0, 0, 0}, &axes.xx, &axes.xy);
    deviceStep(pass, VecPoint{0, 1, 0, 0}, &axes.yx, &axes.yy);
    return axes;
}

double vecStrokeScale(const ViewAxes& axes) {
    const double area = std::fabs(axes.xx * axes.yy - axes.xy * axes.yx);
    return std::isfinite(area) ? std::sqrt(area) : 0;
}

bool vecAxesUpright(const ViewAxes& axes) {
    return axes.xy == 0 && axes.yx == 0;
}

ViewedDirection vecViewedDirection(double tenths, double scaleX, double scaleY) {
    if (scaleX == scaleY && scaleX > 0) {
        // The common view, the same scale on both axes: the direction is kept, and lengths are
        // scaled exactly, without the sine's rounding.
        auto whole = static_cast<int64_t>(std::llround(std::fmod(tenths, 3600.0)));
        if (whole < 0) whole += 3600;
        return ViewedDirection{static_cast<int32_t>(whole % 3600), scaleX};
    }
    constexpr double kPi = 3.14159265358979323846;
    const double radians = tenths * kPi / 1800.0;
    const double x = scaleX * std::cos(radians);
    const double y = scaleY * std::sin(radians);
    auto rounded = static_cast<int64_t>(std::llround(std::atan2(y, x) * 1800.0 / kPi));
    rounded %= 3600;
    if (rounded < 0) rounded += 3600;
    return ViewedDirection{static_cast<int32_t>(rounded), std::hypot(x, y)};
}

int32_t vecDeviceLength(double units, double scale) {
    const double v = units * scale;
    if (!(std::fabs(v) < 1e9)) return 0;
    return static_cast<int32_t>(std::lround(v));
}

int32_t vecDeviceFontHeight(double units, double scale) {
    const double v = units * scale;
    if (!(std::fabs(v) < 1e9)) return 0;
    // A thousandth of a unit is float noise in the drawing's sizes.
    auto whole = static_cast<int32_t>(std::trunc(v + std::copysign(1e-3, v)));
    if (whole == 0 && std::fabs(v) >= 0.5) whole = v < 0 ? -1 : 1;
    return whole;
}

}  // namespace vec
