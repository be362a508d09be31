// gradient_drawing.cpp: a gradient filled by the platform's GradientFill at the projected
// vertices. Triangles go as they are. A rectangle names two opposite corners and the platform
// fills the upright box between them, so rectangles go as rectangles only while the view keeps
// the drawing's axes upright; under a turn or tilt each becomes the two triangles of its four
// projected corners, with the colour of each corner taken from the edge it lies on, which gives
// the same colours along the rectangle (they are an affine function of the point, as the
// triangles' colours are).
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "render/device_points.h"
#include "render/render_pass.h"
#include "view/view_axes.h"

namespace vec {
namespace {

TRIVERTEX corner(const POINT& at, const VecGradientColor& color) {
    TRIVERTEX v;
    v.x = at.x;
    v.y = at.y;
    v.Red = color.red;
    v.Green = color.green;
    v.Blue = color.blue;
    v.Alpha = color.alpha;
    return v;
}

// The device point of the drawing point (x, y, z), truncated as vertices are.
POINT devicePoint(const ViewPass& view, float x, float y, float z) {
    VecPoint p{x, y, z, 0};
    POINT d;
    vecLogicalToPhysical(view, &d, &p);
    return d;
}

void drawTurnedRectangles(RenderPass& pass, const VecGradientObject& gradient, const POINT* points,
                          const VecGradientColor* colors, const uint32_t* meshes) {
    const uint32_t count = static_cast<uint32_t>(gradient.vertexCount);
    const int32_t meshCount = gradient.meshCount;
    TRIVERTEX* corners = vecAllocateArray<TRIVERTEX>(4 * static_cast<int64_t>(meshCount));
    GRADIENT_TRIANGLE* triangles =
        vecAllocateArray<GRADIENT_TRIANGLE>(2 * static_cast<int64_t>(meshCount));
    if (corners != nullptr && triangles != nullptr) {
        ULONG used = 0;
        for (int32_t m = 0; m < meshCount; ++m) {
            const uint32_t a = meshes[2 * m], b = meshes[2 * m + 1];
            if (a >= count || b >= count) continue;
            const VecPoint* pa = vecVertexAt(pass.view.handle, gradient.vertexIndices[a]);
            const VecPoint* pb = vecVertexAt(pass.view.handle, gradient.vertexIndices[b]);
            // The other two corners of the upright rectangle in drawing space, at the first
            // corner's depth as the rectangle has one.
            const POINT across = devicePoint(pass.view, pb->x, pa->y, pa->z);
            const POINT down = devicePoint(pass.view, pa->x, pb->y, pa->z);
            const bool horizontal = gradient.mode == VEC_GRADIENT_RECT_H;
            TRIVERTEX* c = corners + 4 * used;
            c[0] = corner(points[a], colors[a]);
            c[1] = corner(across, horizontal ? colors[b] : colors[a]);
            c[2] = corner(points[b], colors[b]);
            c[3] = corner(down, horizontal ? colors[a] : colors[b]);
            const ULONG first = 4 * used;
            triangles[2 * used] = GRADIENT_TRIANGLE{first, first + 1, first + 2};
            triangles[2 * used + 1] = GRADIENT_TRIANGLE{first, first + 2, first + 3};
            ++used;
        }
        if (used != 0) {
            GdiGradientFill(pass.dc, corners, 4 * used, triangles, 2 * used,
                            GRADIENT_FILL_TRIANGLE);
        }
    }
    vecReleaseBlock(corners);
    vecReleaseBlock(triangles);
}

}  // namespace

void vecDrawGradient(RenderPass& pass, const VecGradientObject& gradient) {
    const int32_t count = gradient.vertexCount;
    const int32_t meshCount = gradient.meshCount;
    const bool triangles = gradient.mode == VEC_GRADIENT_TRIANGLE;
    if (!triangles && gradient.mode != VEC_GRADIENT_RECT_H &&
        gradient.mode != VEC_GRADIENT_RECT_V) {
        return;
    }
    if (meshCount < 1) return;
    POINT* points = vecDevicePoints(pass.view, gradient.vertexIndices, count);
    if (points == nullptr) return;
    const VecGradientColor* colors = VEC_GRADIENT_COLORS(&gradient);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
    // Positions are checked here too: the platform reads whatever vertex a mesh names.
    const int64_t positions = static_cast<int64_t>(meshCount) * (triangles ? 3 : 2);
    bool inside = true;
    for (int64_t i = 0; i < positions; ++i) {
        inside = inside && meshes[i] < static_cast<uint32_t>(count);
    }
    if (inside && !triangles && !vecAxesUpright(pass.axes)) {
        drawTurnedRectangles(pass, gradient, points, colors, meshes);
    } else if (inside) {
        TRIVERTEX* vertices = vecAllocateArray<TRIVERTEX>(count);
        if (vertices != nullptr) {
            for (int32_t i = 0; i < count; ++i) vertices[i] = corner(points[i], colors[i]);
            // The meshes are the platform's GRADIENT_RECT and GRADIENT_TRIANGLE as they stand.
            GdiGradientFill(pass.dc, vertices, static_cast<ULONG>(count),
                            const_cast<uint32_t*>(meshes), static_cast<ULONG>(meshCount),
                            triangles                              ? GRADIENT_FILL_TRIANGLE
                            : gradient.mode == VEC_GRADIENT_RECT_H ? GRADIENT_FILL_RECT_H
                                                                   : GRADIENT_FILL_RECT_V);
        }
        vecReleaseBlock(vertices);
    }
    if (gradient.selected) {
        for (int32_t i = 0; i < count; ++i) vecDrawMarker(pass.dc, points[i].x, points[i].y);
    }
    vecReleaseBlock(points);
}

}  // namespace vec
