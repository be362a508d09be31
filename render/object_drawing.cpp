// object_drawing.cpp: drawing each object type with GDI from its projected coordinates. Every
// projected coordinate becomes a device integer by truncation toward zero, as in hit testing,
// so that what is drawn is what is hit.
#include <cstring>

#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "render/bezier_lines.h"
#include "render/render_pass.h"

namespace vec {
namespace {

POINT devicePoint(const VecPoint& p) {
    return POINT{toDevice(p.x), toDevice(p.y)};
}

template <class Record>
const Record* resource(const VecArray& array, int32_t index) {
    return static_cast<const Record*>(Ko_VecArrayGet(&array, index));
}

COLORREF penColor(const VecPen* pen) {
    return pen != nullptr ? pen->logPen.lopnColor : 0;
}

}  // namespace

void drawLine(RenderPass& pass, const VecLineObject& line) {
    const VecPen* pen = resource<VecPen>(pass.handle->pens, line.pen);
    usePen(pass, pen, line.selected != 0);
    VecLineInput projected;
    if (!Ko_VecProjectionLine(pass.handle, &pass.projection, &pass.transform, &line, &projected))
        return;
    POINT a = devicePoint(projected.startPoint);
    POINT b = devicePoint(projected.endPoint);
    if (a.x == b.x && a.y == b.y) {
        // GDI draws nothing for a line of one point.
        SetPixel(pass.dc, a.x, a.y, penColor(pen));
        if (line.selected) drawMarker(pass.dc, a.x, a.y);
        return;
    }
    MoveToEx(pass.dc, a.x, a.y, nullptr);
    LineTo(pass.dc, b.x, b.y);
    if (line.selected) {
        drawMarker(pass.dc, a.x, a.y);
        drawMarker(pass.dc, b.x, b.y);
    }
}

void drawText(RenderPass& pass, const VecTextObject& text) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.handle;
    const VecFont* font = resource<VecFont>(h.fonts, text.font);
    if (font != nullptr) {
        // The same height the text projection reports, in device units.
        float height = static_cast<float>(static_cast<double>(h.scale.y) * text.extent.y *
                                          pass.projection.scaleY);  // as the text projection has it
        int32_t negated = toDevice(-static_cast<double>(height));
        if (negated >= 0) return;  // under one device unit high, or upside down
        LOGFONTA wanted = font->logFont;
        wanted.lfHeight = -negated;
        uint32_t angle =
            static_cast<uint32_t>(toDevice(h.rotation.z)) + static_cast<uint32_t>(text.angle);
        wanted.lfEscapement = static_cast<LONG>(angle * 10u);
        wanted.lfOrientation = wanted.lfEscapement;
        useFont(pass, wanted);
    }
    VecTextInput projected;
    if (!Ko_VecProjectionText(pass.handle, &pass.projection, &pass.transform, &text, &projected))
        return;
    int32_t x = toDevice(projected.position.x);
    int32_t y = toDevice(projected.position.y);
    int32_t x2 = toDevice(static_cast<double>(projected.position.x) + projected.extent.x);
    int32_t y2 = toDevice(static_cast<double>(projected.position.y) + projected.extent.y);
    SetTextColor(pass.dc, text.color);
    TextOutA(pass.dc, x, y, text.text, lstrlenA(text.text));
    if (text.selected) {
        drawMarker(pass.dc, x, y);
        drawMarker(pass.dc, x2, y2);
        drawMarker(pass.dc, x, y2);
        drawMarker(pass.dc, x2, y);
    }
}

void drawPolygon(RenderPass& pass, const VecPolygonObject& polygon) {
    const VecHandle& h = *pass.handle;
    const VecPen* pen = resource<VecPen>(h.pens, polygon.pen);
    usePen(pass, pen, polygon.selected != 0);
    useBrush(pass, resource<VecBrush>(h.brushes, polygon.brush), polygon.selected != 0,
             penColor(pen));
    VecPolygonInput projected;
    if (!Ko_VecProjectionPolygon(pass.handle, &pass.projection, &pass.transform, &polygon,
                                 &projected, nullptr)) {
        return;
    }
    POINT corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = devicePoint(projected.cornerPoints[i]);
    Polygon(pass.dc, corners, 4);
    if (polygon.selected) {
        for (const POINT& c : corners) drawMarker(pass.dc, c.x, c.y);
    }
}

void drawElliptical(RenderPass& pass, const VecEllipticalObject& elliptical) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.handle;
    const VecPen* pen = resource<VecPen>(h.pens, elliptical.pen);
    bool selected = elliptical.selected != 0;
    usePen(pass, pen, selected);
    useBrush(pass, resource<VecBrush>(h.brushes, elliptical.brush), selected, penColor(pen));
    VecEllipticalInput projected;
    if (!Ko_VecProjectionElliptical(pass.handle, &pass.projection, &pass.transform, &elliptical,
                                    &projected)) {
        return;
    }
    POINT c = devicePoint(projected.centerPoint);
    int32_t rx = toDevice(projected.radii.x);
    int32_t ry = toDevice(projected.radii.y);
    // Sums of device coordinates wrap rather than overflow; GDI clips what lies far outside.
    int32_t left = deviceSub(c.x, rx), right = deviceAdd(c.x, rx);
    int32_t top = deviceSub(c.y, ry), bottom = deviceAdd(c.y, ry);
    if (elliptical.fullEllipse) {
        Ellipse(pass.dc, left, top, right, bottom);
        if (selected) {
            drawMarker(pass.dc, c.x, top);
            drawMarker(pass.dc, c.x, bottom);
            drawMarker(pass.dc, left, c.y);
            drawMarker(pass.dc, right, c.y);
        }
        return;
    }
    POINT s = devicePoint(projected.startPoint);
    POINT e = devicePoint(projected.endPoint);
    // An arc from a point to itself would be drawn as the whole ellipse.
    if (s.x == e.x && s.y == e.y) return;
    Arc(pass.dc, left, top, right, bottom, s.x, s.y, e.x, e.y);
    if (selected) {
        drawMarker(pass.dc, s.x, s.y);
        drawMarker(pass.dc, e.x, e.y);
    }
}

void drawSpline(RenderPass& pass, const VecSplineObject& spline) {
    usePen(pass, resource<VecPen>(pass.handle->pens, spline.pen), spline.selected != 0);
    VecSplineInput projected;
    std::memset(&projected, 0, sizeof projected);
    if (!Ko_VecProjectionSpline(pass.handle, &pass.projection, &pass.transform, &spline,
                                &projected)) {
        return;
    }
    int32_t count = projected.pointCount;
    POINT* points = count > 0 ? allocateArray<POINT>(count) : nullptr;
    if (points != nullptr) {
        for (int32_t i = 0; i < count; ++i) points[i] = devicePoint(projected.points[i]);
        // A Windows metafile keeps no curve, so there the spline is recorded as lines through it.
        if (GetObjectType(pass.dc) == OBJ_METADC) {
            drawBezierAsLines(pass.dc, points, count);
        } else {
            PolyBezier(pass.dc, points, static_cast<DWORD>(count));
        }
        if (spline.selected) {
            for (int32_t i = 0; i < count; ++i) drawMarker(pass.dc, points[i].x, points[i].y);
        }
    }
    releaseBlock(points);
    releaseBlock(projected.points);
}

}  // namespace vec
