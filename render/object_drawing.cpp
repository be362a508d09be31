// object_drawing.cpp: drawing each object type with GDI from its projected coordinates. Every
// projected coordinate becomes a device integer by truncation toward zero, as in hit testing,
// so that what is drawn is what is hit.
#include <cstring>

#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "render/bezier_lines.h"
#include "render/render_pass.h"
#include "view/object_projection.h"

namespace vec {
namespace {

// The line, polygon, ellipse and spline code all convert here, so a marker lands on the same
// device integer as the point it marks.
POINT devicePoint(const VecPoint& p) {
    return POINT{vecToDevice(p.x), vecToDevice(p.y)};
}

// Without a pen the result is 0, which as a COLORREF is black.
COLORREF penColor(const VecPen* pen) {
    return pen != nullptr ? pen->logPen.lopnColor : 0;
}

}  // namespace

// The pen is chosen before projection, so a line that fails to project draws nothing but has
// already gone through vecUsePen.
void vecDrawLine(RenderPass& pass, const VecLineObject& line) {
    const VecPen* pen = vecPenAt(pass.view.handle, line.pen);
    vecUsePen(pass, pen, line.selected != 0);
    VecLineInput projected;
    if (!vecProjectLine(pass.view, line, &projected)) return;
    POINT a = devicePoint(projected.startPoint);
    POINT b = devicePoint(projected.endPoint);
    // The test runs on device integers, not on the projected ends: a line from x 10.2 to 10.9 at
    // one height truncates to 10 and 10 and becomes a single pixel.
    if (a.x == b.x && a.y == b.y) {
        // GDI draws nothing for a line of one point.
        SetPixel(pass.dc, a.x, a.y, penColor(pen));
        if (line.selected) vecDrawMarker(pass.dc, a.x, a.y);
        return;
    }
    MoveToEx(pass.dc, a.x, a.y, nullptr);
    // LineTo stops short of its end point, so the pixel at b is not part of the stroke.
    LineTo(pass.dc, b.x, b.y);
    if (line.selected) {
        vecDrawMarker(pass.dc, a.x, a.y);
        vecDrawMarker(pass.dc, b.x, b.y);
    }
}

// A text whose font is not found skips the sizing block and is still drawn, in whatever font the
// device context holds at that moment.
void vecDrawText(RenderPass& pass, const VecTextObject& text) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecFont* font = vecFontAt(&h, text.font);
    if (font != nullptr) {
        // The same height the text projection reports, in device units.
        float height =
            static_cast<float>(static_cast<double>(h.scale.y) * text.extent.y *
                               pass.view.projection.scaleY);  // as the text projection has it
        // Negating before the conversion keeps truncation toward zero: a height of 12.7 gives -12
        // and an lfHeight of 12, while 0.6 gives 0 and the text is skipped. The positive lfHeight
        // asks GDI for a cell height; a negative one would ask for a character height.
        int32_t negated = vecToDevice(-static_cast<double>(height));
        if (negated >= 0) return;  // under one device unit high, or upside down
        LOGFONTA wanted = font->logFont;
        wanted.lfHeight = -negated;
        // The view's rotation is truncated to a whole number before the text's own angle is added:
        // 30.7 and 15 give 45, or 450 in the tenths of a degree that lfEscapement takes. Unsigned
        // arithmetic lets extreme angles wrap instead of overflowing, and a negative sum comes
        // back negative in the cast to LONG.
        uint32_t angle =
            static_cast<uint32_t>(vecToDevice(h.rotation.z)) + static_cast<uint32_t>(text.angle);
        wanted.lfEscapement = static_cast<LONG>(angle * 10u);
        // In GDI's compatible graphics mode the two angles have to agree.
        wanted.lfOrientation = wanted.lfEscapement;
        vecUseFont(pass, wanted);
    }
    VecTextInput projected;
    if (!vecProjectText(pass.view, text, &projected)) return;
    int32_t x = vecToDevice(projected.position.x);
    int32_t y = vecToDevice(projected.position.y);
    // Position and extent are added before truncating: 10.6 and 5.6 give 16, where truncating each
    // first would give 15.
    int32_t x2 = vecToDevice(static_cast<double>(projected.position.x) + projected.extent.x);
    int32_t y2 = vecToDevice(static_cast<double>(projected.position.y) + projected.extent.y);
    SetTextColor(pass.dc, text.color);
    TextOutA(pass.dc, x, y, text.text, lstrlenA(text.text));
    if (text.selected) {
        vecDrawMarker(pass.dc, x, y);
        vecDrawMarker(pass.dc, x2, y2);
        vecDrawMarker(pass.dc, x, y2);
        vecDrawMarker(pass.dc, x2, y);
    }
}

void vecDrawPolygon(RenderPass& pass, const VecPolygonObject& polygon) {
    const VecHandle& h = *pass.view.handle;
    const VecPen* pen = vecPenAt(&h, polygon.pen);
    vecUsePen(pass, pen, polygon.selected != 0);
    vecUseBrush(pass, vecBrushAt(&h, polygon.brush), polygon.selected != 0, penColor(pen));
    VecPolygonInput projected;
    if (!vecProjectPolygon(pass.view, polygon, &projected)) return;
    POINT corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = devicePoint(projected.cornerPoints[i]);
    // Polygon joins the last corner back to the first itself, and where the sides cross, the
    // device context's fill mode decides what is inside.
    Polygon(pass.dc, corners, 4);
    if (polygon.selected) {
        for (const POINT& c : corners) vecDrawMarker(pass.dc, c.x, c.y);
    }
}

void vecDrawElliptical(RenderPass& pass, const VecEllipticalObject& elliptical) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecPen* pen = vecPenAt(&h, elliptical.pen);
    bool selected = elliptical.selected != 0;
    vecUsePen(pass, pen, selected);
    vecUseBrush(pass, vecBrushAt(&h, elliptical.brush), selected, penColor(pen));
    VecEllipticalInput projected;
    if (!vecProjectElliptical(pass.view, elliptical, &projected)) return;
    POINT c = devicePoint(projected.centerPoint);
    int32_t rx = vecToDevice(projected.radii.x);
    int32_t ry = vecToDevice(projected.radii.y);
    // Sums of device coordinates wrap rather than overflow; GDI clips what lies far outside.
    int32_t left = vecDeviceSub(c.x, rx), right = vecDeviceAdd(c.x, rx);
    int32_t top = vecDeviceSub(c.y, ry), bottom = vecDeviceAdd(c.y, ry);
    // A full ellipse never reads the projected start and end points; its markers sit at the
    // middles of the box's sides.
    if (elliptical.fullEllipse) {
        Ellipse(pass.dc, left, top, right, bottom);
        if (selected) {
            vecDrawMarker(pass.dc, c.x, top);
            vecDrawMarker(pass.dc, c.x, bottom);
            vecDrawMarker(pass.dc, left, c.y);
            vecDrawMarker(pass.dc, right, c.y);
        }
        return;
    }
    POINT s = devicePoint(projected.startPoint);
    POINT e = devicePoint(projected.endPoint);
    // An arc from a point to itself would be drawn as the whole ellipse.
    if (s.x == e.x && s.y == e.y) return;
    // The start and end points need not lie on the curve: Arc cuts the ellipse where the rays from
    // its centre through them meet it, going in the device context's arc direction. It uses the
    // pen alone, so the brush chosen above shows only on full ellipses.
    Arc(pass.dc, left, top, right, bottom, s.x, s.y, e.x, e.y);
    if (selected) {
        vecDrawMarker(pass.dc, s.x, s.y);
        vecDrawMarker(pass.dc, e.x, e.y);
    }
}

void vecDrawSpline(RenderPass& pass, const VecSplineObject& spline) {
    vecUsePen(pass, vecPenAt(pass.view.handle, spline.pen), spline.selected != 0);
    VecSplineInput projected;
    std::memset(&projected, 0, sizeof projected);
    if (!vecProjectSpline(pass.view, spline, &projected)) return;
    int32_t count = projected.pointCount;
    // An empty spline or a failed allocation leaves this null and skips the drawing, but still
    // runs on to the end so that the projected points are released.
    POINT* points = count > 0 ? vecAllocateArray<POINT>(count) : nullptr;
    if (points != nullptr) {
        for (int32_t i = 0; i < count; ++i) points[i] = devicePoint(projected.points[i]);
        // A Windows metafile keeps no curve, so there the spline is recorded as lines through it.
        if (GetObjectType(pass.dc) == OBJ_METADC) {
            vecDrawBezierAsLines(pass.dc, points, count);
        } else {
            // PolyBezier wants one starting point plus three for each curve, so counts of 4, 7 or
            // 10.
            PolyBezier(pass.dc, points, static_cast<DWORD>(count));
        }
        if (spline.selected) {
            // Markers go on the control points too, which may lie off the curve.
            for (int32_t i = 0; i < count; ++i) vecDrawMarker(pass.dc, points[i].x, points[i].y);
        }
    }
    vecReleaseBlock(points);
    // The projection's point array belongs to this function once vecProjectSpline has succeeded.
    vecReleaseBlock(projected.points);
}

// The result says whether the type is one handled here, not whether anything was drawn: a line
// that fails to project still gives true. The type field alone selects the cast, so it must match
// the structure the object really is.
bool vecDrawSpecifiedKind(RenderPass& pass, const VecObject* object) {
    switch (object->type) {
        case VEC_LINE:
            vecDrawLine(pass, *reinterpret_cast<const VecLineObject*>(object));
            return true;
        case VEC_TEXT:
            vecDrawText(pass, *reinterpret_cast<const VecTextObject*>(object));
            return true;
        case VEC_POLYGON:
            vecDrawPolygon(pass, *reinterpret_cast<const VecPolygonObject*>(object));
            return true;
        case VEC_ELLIPTICAL:
            vecDrawElliptical(pass, *reinterpret_cast<const VecEllipticalObject*>(object));
            return true;
        case VEC_SPLINE:
            vecDrawSpline(pass, *reinterpret_cast<const VecSplineObject*>(object));
            return true;
        default:
            return false;
    }
}

}  // namespace vec
