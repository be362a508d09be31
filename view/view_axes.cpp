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

}  // namespace vec
