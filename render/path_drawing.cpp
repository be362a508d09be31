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
#include "render/path_calls.h"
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

// The device context's path, flattened, stroked with the cosmetic pen and its
// open ends drawn as a solid one-pixel geometric pen draws them (path_calls.h). False, the
// path flattened but left to stroke, when a flattened figure repeats a point.
bool strokeFlattenedThin(RenderPass& pass, COLORREF color) {
    if (!FlattenPath(pass.dc)) return false;
    const int n = GetPath(pass.dc, nullptr, nullptr, 0);
    if (n < 2) return false;
    POINT* points = vecAllocateArray<POINT>(n);
    BYTE* types = vecAllocateArray<BYTE>(n);
    INT* lengths = vecAllocateArray<INT>(n);
    PathFigures figures;
    const bool drawn = points != nullptr && types != nullptr && lengths != nullptr &&
                       GetPath(pass.dc, points, types, n) == n &&
                       vecPathFigures(points, types, n, lengths, &figures) && figures.linesOnly &&
                       !figures.pointLike;
    if (drawn) {
        VecPen thin{};
        thin.logPen.lopnStyle = PS_SOLID;
        thin.logPen.lopnWidth.x = 1;
        thin.logPen.lopnColor = color;
        vecUsePen(pass, &thin, false);
        StrokePath(pass.dc);
        const POINT* figure = points;
        for (int32_t f = 0; f < figures.count; ++f) {
            if ((types[figure - points + lengths[f] - 1] & VEC_PT_CLOSEFIGURE) == 0) {
                vecDrawFigureEnds(pass.dc, figure, &lengths[f], 1, color);
            }
            figure += lengths[f];
        }
    }
    vecReleaseBlock(points);
    vecReleaseBlock(types);
    vecReleaseBlock(lengths);
    return drawn;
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
    enum class Outline { none, pen, stroke };
    Outline outline = Outline::none;
    COLORREF outlineColor = 0;
    const VecPen* pen = nullptr;
    VecPen dotted{};
    GeometricPen stroke;
    std::memset(&stroke, 0, sizeof stroke);  // compared byte for byte with the next stroke's
    if (path.stroke != nullptr) {
        if (vecGeometricPen(*path.stroke, pass.strokeScale, &stroke)) {
            outlineColor = stroke.color;
            if (selected) {
                // Selected, the outline is dotted one pixel wide, as every kind's is.
                dotted.logPen.lopnStyle = PS_SOLID;
                dotted.logPen.lopnWidth.x = 1;
                dotted.logPen.lopnColor = stroke.color;
                pen = &dotted;
                outline = Outline::pen;
            } else {
                outline = Outline::stroke;
            }
        }
    } else {
        pen = vecPenAt(&h, path.pen);
        if (pen != nullptr && pen->logPen.lopnStyle != PS_NULL) {
            outlineColor = pen->logPen.lopnColor;
            outline = Outline::pen;
        }
    }

    const int32_t count = path.pointCount;
    POINT* points = path.vertexIndices != nullptr ? vecPassPoints(pass, count) : nullptr;
    if (points == nullptr || !vecProjectVertices(pass.view, path.vertexIndices, count, points))
        return;
    if (brush == nullptr && outline == Outline::none) return;
    const uint8_t* types = VEC_PATH_TYPES(path.vertexIndices, count);

    // On a plain device a path of lines is drawn with the shape calls, and a solid stroke one
    // pixel wide with the cosmetic pen, wherever the platform draws the same pixels that way.
    PathFigures figures;
    INT* lengths = pass.plainDevice && !selected ? vecPassFigureLengths(pass, count) : nullptr;
    const bool plain =
        lengths != nullptr && vecPathFigures(points, types, count, lengths, &figures);
    const bool shapeable =
        plain && figures.linesOnly && (figures.closed ? figures.shortest >= 3 : figures.open);
    const bool thin = plain && outline == Outline::stroke && stroke.width == 1 &&
                      (stroke.style & PS_STYLE_MASK) == PS_SOLID && stroke.dashCount == 0 &&
                      !figures.pointLike && (figures.closed || shapeable);
    const bool onePixelPen = outline == Outline::pen && pen->logPen.lopnStyle == PS_SOLID &&
                             pen->logPen.lopnWidth.x <= 1;
    const bool shapeCalls = shapeable && (outline == Outline::none || thin || onePixelPen);
    // Any other outline under such a stroke (open curves, open and closed figures together, a
    // point repeated) is flattened by the platform first, so that its last segments are known.
    const bool thinFlattened = plain && !thin && outline == Outline::stroke && stroke.width == 1 &&
                               (stroke.style & PS_STYLE_MASK) == PS_SOLID && stroke.dashCount == 0;

    VecPen thinPen{};
    if (thin) {
        thinPen.logPen.lopnStyle = PS_SOLID;
        thinPen.logPen.lopnWidth.x = 1;
        thinPen.logPen.lopnColor = stroke.color;
        pen = &thinPen;
        outline = Outline::pen;
    }
    bool outlined = outline != Outline::none;
    auto useOutline = [&] {
        if (outline == Outline::pen) {
            vecUsePen(pass, pen, selected);
        } else if (outline == Outline::stroke) {
            if ((stroke.style & PS_JOIN_MASK) == PS_JOIN_MITER) {
                useMiterLimit(pass, path.stroke->miterLimit);
            }
            outlined = vecUseStroke(pass, stroke);
        }
    };
    useOutline();
    if (brush != nullptr) vecUseBrush(pass, brush, selected, outlineColor);
    if (brush == nullptr && !outlined) return;

    const int fillMode = path.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE;
    const bool ownFillMode = brush != nullptr && fillMode != pass.callersFillMode;
    if (ownFillMode) SetPolyFillMode(pass.dc, fillMode);
    if (shapeCalls && figures.closed) {
        if (!outlined) vecUseNullPen(pass);
        if (brush == nullptr) vecUseNullBrush(pass);
        vecDrawClosedFigures(pass.dc, points, count, lengths, figures.count);
    } else if (shapeCalls) {
        // As the path form does, the fill closes the figures and the outline leaves them open.
        if (brush != nullptr) {
            vecUseNullPen(pass);
            vecDrawClosedFigures(pass.dc, points, count, lengths, figures.count);
            if (outlined) useOutline();
        }
        if (outlined) {
            vecDrawOpenFigures(pass.dc, points, lengths, figures.count);
            if (thin) vecDrawFigureEnds(pass.dc, points, lengths, figures.count, stroke.color);
        }
    } else if (brush != nullptr && outlined && vecOutlineClosed(types, count)) {
        if (vecTraceOutline(pass.dc, points, types, count)) StrokeAndFillPath(pass.dc);
    } else {
        // The platform's stroke-and-fill closes open figures for the outline too; an open
        // figure is closed for its fill alone.
        if (brush != nullptr && vecTraceOutline(pass.dc, points, types, count)) {
            FillPath(pass.dc);
        }
        if (outlined && vecTraceOutline(pass.dc, points, types, count)) {
            if (!thinFlattened || !strokeFlattenedThin(pass, stroke.color)) StrokePath(pass.dc);
        }
    }
    if (ownFillMode) SetPolyFillMode(pass.dc, pass.callersFillMode);
    if (selected) {
        for (int32_t i = 0; i < count; ++i) vecDrawMarker(pass.dc, points[i].x, points[i].y);
    }
}

}  // namespace vec
