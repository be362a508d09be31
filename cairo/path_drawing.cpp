// path_drawing.cpp: paths and clip outlines at their vertices' device points, truncated as every
// kind's points are. A path is filled by its rule with its brush, then outlined by its cosmetic
// pen or its geometric stroke; its open figures are closed for the fill only, as the platform's
// FillPath and StrokePath have them. The view is affine, so the projected control points give
// the projected curve.
#include "cairo/path_drawing.h"

#include "cairo/paint_styles.h"
#include "model/drawing.h"

namespace vec::native {

OutlineResult traceOutline(const CairoPass& pass, const int32_t* vertexIndices, int32_t count,
                           Outline* outline, POINT* first) {
    if (vertexIndices == nullptr || count < 1) return OutlineResult::unusable;
    const uint8_t* types = VEC_PATH_TYPES(vertexIndices, count);
    // A first point that is no move would draw from wherever the last drawing left the pen.
    if ((types[0] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_MOVETO) return OutlineResult::unusable;
    const double o = pass.offset;
    POINT controls[2] = {};
    int32_t pending = 0;
    for (int32_t i = 0; i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(pass.view.handle, vertexIndices[i]);
        if (vertex == nullptr) return OutlineResult::unusable;
        POINT p;
        vecLogicalToPhysical(pass.view, &p, vertex);
        if (i == 0 && first != nullptr) *first = p;
        const uint8_t type = types[i] & ~VEC_PT_CLOSEFIGURE;
        bool ok = true;
        if (type == VEC_PT_MOVETO) {
            if (pending != 0) return OutlineResult::unusable;
            ok = outline->moveTo(p.x + o, p.y + o);
        } else if (type == VEC_PT_LINETO) {
            if (pending != 0) return OutlineResult::unusable;
            ok = outline->lineTo(p.x + o, p.y + o);
        } else if (type == VEC_PT_BEZIERTO) {
            if (pending < 2) {
                controls[pending++] = p;
                continue;
            }
            ok = outline->curveTo(controls[0].x + o, controls[0].y + o, controls[1].x + o,
                                  controls[1].y + o, p.x + o, p.y + o);
            pending = 0;
        } else {
            return OutlineResult::unusable;
        }
        if (ok && (types[i] & VEC_PT_CLOSEFIGURE) != 0) ok = outline->close();
        if (!ok) return OutlineResult::noMemory;
    }
    return pending == 0 ? OutlineResult::traced : OutlineResult::unusable;
}

void drawPath(CairoPass& pass, const VecPathObject& path) {
    const VecHandle& h = *pass.view.handle;
    const bool selected = path.selected != 0;
    const VecBrush* brush = vecBrushAt(&h, path.brush);
    bool outline = false;
    bool geometric = false;
    COLORREF outlineColor = 0;
    StrokeStyle stroke;
    if (path.stroke != nullptr) {
        if (strokeStyle(*path.stroke, pass.strokeScale, &stroke)) {
            outlineColor = stroke.color;
            if (selected) {
                // Selected, the outline is dotted one pixel wide, as every kind's is.
                VecPen dotted{};
                dotted.logPen.lopnStyle = PS_SOLID;
                dotted.logPen.lopnWidth.x = 1;
                dotted.logPen.lopnColor = stroke.color;
                usePen(pass, &dotted, true);
            } else {
                geometric = true;
            }
            outline = true;
        }
    } else {
        const VecPen* pen = vecPenAt(&h, path.pen);
        if (pen != nullptr && (pen->logPen.lopnStyle & PS_STYLE_MASK) != PS_NULL) {
            usePen(pass, pen, selected);
            outlineColor = pen->logPen.lopnColor;
            outline = true;
        }
    }
    if (brush != nullptr) useBrush(pass, brush, selected, outlineColor);
    if (brush == nullptr && !outline) return;

    Outline traced;
    POINT first = {};
    const OutlineResult result =
        traceOutline(pass, path.vertexIndices, path.pointCount, &traced, &first);
    if (result == OutlineResult::noMemory) pass.outOfMemory = true;
    if (result != OutlineResult::traced) return;
    if (brush != nullptr && setBrush(pass)) {
        fillOutline(
            pass, traced,
            path.fillRule == VEC_FILL_WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    }
    if (outline) {
        if (geometric) {
            strokeGeometric(pass, traced, stroke);
        } else {
            strokeOutline(pass, traced, pass.pen);
        }
    }
    if (selected) {
        for (int32_t i = 0; i < path.pointCount; ++i) {
            const VecPoint* vertex = vecVertexAt(&h, path.vertexIndices[i]);
            if (vertex == nullptr) continue;
            POINT p;
            vecLogicalToPhysical(pass.view, &p, vertex);
            drawMarker(pass, p.x, p.y);
        }
    }
}

}  // namespace vec::native
