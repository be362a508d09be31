// view_constants.cpp: the library's transform and projection records turned into shader rows.
// The rotation matrices and sines come from the library itself, so the shaders turn the drawing
// by exactly the library's whole-degree angles.
#include "view_constants.h"

#include <cmath>

namespace eng {
namespace {

float finiteOrZero(float value) {
    // An empty extent makes the fitted scale infinite; the library then places every point
    // at the viewport's middle, as a scale of 0 does here.
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

bool frontalView(const VecHandle& h) {
    return h.rotation.x == 0.0f && h.rotation.y == 0.0f && h.camera.turn == 0 && h.camera.tilt == 0;
}

void fillViewConstants(ShaderConstants& c, const VecHandle& h, int32_t width, int32_t height,
                       bool bottomUp) {
    VecTransformInfo transform;
    VecProjectionInfo projection;
    Ko_VecTransformInit(&transform, &h);
    Ko_VecProjectionInit(&projection, &h);

    // The library turns a row vector by matrixX, then matrixY, then matrixZ.
    VecMatrix xy, xyz;
    Ko_VecMatrixMultiply(&xy, &transform.matrixY, &transform.matrixX);
    Ko_VecMatrixMultiply(&xyz, &transform.matrixZ, &xy);
    const float scale[3] = {transform.scale.x, transform.scale.y, transform.scale.z};
    const float move[3] = {transform.translation.x, transform.translation.y,
                           transform.translation.z};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) c.row[j][i] = xyz.m[4 * i + j] * scale[j];
        c.row[j][3] = move[j];
    }
    c.origin[0] = transform.center.x;
    c.origin[1] = transform.center.y;
    c.origin[2] = transform.center.z;
    c.origin[3] = h.is3D != 0 ? 1.0f : 0.0f;

    c.turnTilt[0] = projection.cosTurn;
    c.turnTilt[1] = projection.sinTurn;
    c.turnTilt[2] = projection.cosTilt;
    c.turnTilt[3] = -projection.negSinTilt;

    c.scales[0] = finiteOrZero(projection.scaleX);
    c.scales[1] = finiteOrZero(projection.scaleY);
    c.scales[2] = h.scale.x;
    c.scales[3] = h.scale.y;

    c.device[0] = static_cast<float>(projection.halfWidth - projection.panOffsetX);
    c.device[1] = static_cast<float>(projection.halfHeight - projection.panOffsetY);
    c.device[2] = width > 0 ? 2.0f / static_cast<float>(width) : 0.0f;
    c.device[3] = height > 0 ? 2.0f / static_cast<float>(height) : 0.0f;

    // Depth spans the box's half diagonal once turned and scaled, and the translation.
    double dx = static_cast<double>(h.maxPoint.x) - h.minPoint.x;
    double dy = static_cast<double>(h.maxPoint.y) - h.minPoint.y;
    double dz = static_cast<double>(h.maxPoint.z) - h.minPoint.z;
    double largest =
        std::fmax(std::fabs(scale[0]), std::fmax(std::fabs(scale[1]), std::fabs(scale[2])));
    double reach =
        0.5 * std::sqrt(dx * dx + dy * dy + dz * dz) * largest +
        std::sqrt(static_cast<double>(move[0]) * move[0] + move[1] * move[1] + move[2] * move[2]);
    if (!std::isfinite(reach) || reach <= 0.0) reach = 1.0;
    c.shading[0] = static_cast<float>(0.5 / (reach * 1.01));
    int32_t objects = h.objects.count > 0 ? h.objects.count : 0;
    c.shading[1] = 1.0f / (4.0f * static_cast<float>(objects) + 8.0f);
    int32_t ambient = h.ambientLight < 0 ? 0 : (h.ambientLight > 100 ? 100 : h.ambientLight);
    c.shading[2] = static_cast<float>(ambient) / 100.0f;
    c.shading[3] = h.useLights != 0 ? 1.0f : 0.0f;

    c.target[0] = static_cast<float>(width);
    c.target[1] = static_cast<float>(height);
    c.target[2] = bottomUp ? 1.0f : 0.0f;
    c.target[3] = frontalView(h) ? 1.0f : 0.0f;
    c.modes[0] = static_cast<float>(h.polygonMode);
    c.modes[1] = c.modes[2] = c.modes[3] = 0.0f;
}

float viewDepth(const ShaderConstants& c, const VecPoint& p) {
    const float q[3] = {p.x - c.origin[0], p.y - c.origin[1], p.z - c.origin[2]};
    float d[3];
    for (int j = 0; j < 3; ++j)
        d[j] = c.row[j][0] * q[0] + c.row[j][1] * q[1] + c.row[j][2] * q[2] + c.row[j][3];
    float toward =
        c.turnTilt[3] * (d[0] * c.turnTilt[1] + d[1] * c.turnTilt[0]) + d[2] * c.turnTilt[2];
    float z = 0.5f - toward * c.shading[0];
    return z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
}

float orderDepth(const ShaderConstants& c, uint32_t order, uint32_t layer) {
    return 1.0f -
           (static_cast<float>(order) * 4.0f + static_cast<float>(layer) + 1.0f) * c.shading[1];
}

}  // namespace eng
