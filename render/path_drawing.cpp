// path_drawing.cpp: a path as the platform draws one: its outline traced as the device
// context's path at the projected vertices, filled with the brush by the fill rule and stroked
// with the cosmetic pen as the specified kinds use pens, or with the stroke as a geometric pen
// whose width and dashes scale with the view. The view is affine, so the projected control
// points give exactly the projected curve.
#include <cstring>

#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "render/device_points.h"
#include "render/geometric_pen.h"
#include "render/path_outline.h"
#include "render/render_pass.h"

namespace vec {
namespace {

void useMiterLimit(RenderPass& pass, float limit) {
    if (!(limit >= 1)) limit = 10;  // the platform's own default
    if (pass.miterLimit == limit) return;
    FLOAT previous = 0;
    if (!SetMiterLimit(pass.dc, limit, &previous)) return;
    if (pass.miterLimit == 0) pass.callersMiterLimit = previous;
    pass.miterLimit = limit;
}

}  // namespace

void vecRestoreMiterLimit(RenderPass& pass) {
    if (pass.miterLimit != 0 && pass.callersMiterLimit >= 1) {
        SetMiterLimit(pass.dc, pass.callersMiterLimit, nullptr);
    }
}

void vecDrawPath(RenderPass& pass, const VecPathObject& path) {
    const VecHandle& h = *pass.view.handle;
    const bool selected = path.selected != 0;
    const VecBrush* brush = vecBrushAt(&h, path.brush);
    bool outline = false;
    COLORREF outlineColor = 0;
    if (path.stroke != nullptr) {
        GeometricPen pen;
        std::memset(&pen, 0, sizeof pen);  // compared byte for byte with the next stroke's
        if (vecGeometricPen(*path.stroke, pass.strokeScale, &pen)) {
            outlineColor = pen.color;
            if (selected) {
                // Selected, the outline is dotted one pixel wide, as every kind's is.
                VecPen dotted{};
                dotted.logPen.lopnStyle = PS_SOLID;
                dotted.logPen.lopnWidth.x = 1;
                dotted.logPen.lopnColor = pen.color;
                vecUsePen(pass, &dotted, true);
                outline = true;
            } else {
                if ((pen.style & PS_JOIN_MASK) == PS_JOIN_MITER) {
                    useMiterLimit(pass, path.stroke->miterLimit);
                }
                outline = vecUseStroke(pass, pen);
            }
        }
    } else {
        const VecPen* pen = vecPenAt(&h, path.pen);
        if (pen != nullptr && pen->logPen.lopnStyle != PS_NULL) {
            vecUsePen(pass, pen, selected);
            outlineColor = pen->logPen.lopnColor;
            outline = true;
        }
    }
    if (brush != nullptr) vecUseBrush(pass, brush, selected, outlineColor);

    const int32_t count = path.pointCount;
    POINT* points = vecDevicePoints(pass.view, path.vertexIndices, count);
    if (points != nullptr && (brush != nullptr || outline)) {
        const uint8_t* types = VEC_PATH_TYPES(path.vertexIndices, count);
        const int fillMode = path.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE;
        const bool ownFillMode = brush != nullptr && fillMode != pass.callersFillMode;
        if (ownFillMode) SetPolyFillMode(pass.dc, fillMode);
        if (brush != nullptr && outline && vecOutlineClosed(types, count)) {
            if (vecTraceOutline(pass.dc, points, types, count)) StrokeAndFillPath(pass.dc);
        } else {
            // The platform's stroke-and-fill closes open figures for the outline too; an open
            // figure is closed for its fill alone.
            if (brush != nullptr && vecTraceOutline(pass.dc, points, types, count)) {
                FillPath(pass.dc);
            }
            if (outline && vecTraceOutline(pass.dc, points, types, count)) StrokePath(pass.dc);
        }
        if (ownFillMode) SetPolyFillMode(pass.dc, pass.callersFillMode);
        if (selected) {
            for (int32_t i = 0; i < count; ++i) vecDrawMarker(pass.dc, points[i].x, points[i].y);
        }
    }
    vecReleaseBlock(points);
}

}  // namespace vec
