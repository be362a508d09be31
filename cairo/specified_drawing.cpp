// specified_drawing.cpp: lines, polygons, elliptical objects, splines and the selection's
// markers from their projected coordinates, truncated to device integers as the GDI renderer
// truncates them, and drawn as its calls draw them: a line without its last pixel, a polygon
// filled by the alternate rule and outlined, an ellipse whose curve runs half a pixel inside the
// box it is given, an arc counterclockwise from the direction of its start to that of its end,
// a spline as the Bezier segments of its points.
#include <cmath>
#include <cstring>

#include "cairo/cairo_pass.h"
#include "cairo/outline.h"
#include "cairo/paint_styles.h"
#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "view/object_projection.h"

namespace vec::native {
namespace {

struct Device {
    int32_t x, y;
};

Device devicePoint(const VecPoint& p) {
    return Device{vecToDevice(p.x), vecToDevice(p.y)};
}

COLORREF penColor(const VecPen* pen) {
    return pen != nullptr ? pen->logPen.lopnColor : 0;
}

bool fillAndStroke(CairoPass& pass, Outline& outline, bool fill) {
    if (fill && setBrush(pass)) fillOutline(pass, outline, CAIRO_FILL_RULE_EVEN_ODD);
    strokeOutline(pass, outline, pass.pen);
    return !pass.outOfMemory;
}

}  // namespace

void drawMarker(CairoPass& pass, int32_t x, int32_t y) {
    // Rectangle(x - 4, y - 4, x + 4, y + 4) outlines the pixels x - 4 to x + 3.
    const double o = pass.offset;
    const double l = static_cast<double>(x) - 4 + o, t = static_cast<double>(y) - 4 + o;
    const double r = static_cast<double>(x) + 3 + o, b = static_cast<double>(y) + 3 + o;
    Outline outline;
    if (!outline.moveTo(l, t) || !outline.lineTo(r, t) || !outline.lineTo(r, b) ||
        !outline.lineTo(l, b) || !outline.close()) {
        pass.outOfMemory = true;
        return;
    }
    const PenStyle blue = {true, 0x00FF0000, 1, nullptr, 0};
    strokeOutline(pass, outline, blue);
}

void drawLine(CairoPass& pass, const VecLineObject& line) {
    const VecPen* pen = vecPenAt(pass.view.handle, line.pen);
    usePen(pass, pen, line.selected != 0);
    VecLineInput projected;
    if (!vecProjectLine(pass.view, line, &projected)) return;
    const Device a = devicePoint(projected.startPoint);
    const Device b = devicePoint(projected.endPoint);
    if (a.x == b.x && a.y == b.y) {
        // GDI draws nothing for a line of one point: the GDI renderer sets the pixel.
        setPixel(pass, a.x, a.y, penColor(pen));
        if (line.selected) drawMarker(pass, a.x, a.y);
        return;
    }
    Outline outline;
    const double o = pass.offset;
    if (!outline.moveTo(a.x + o, a.y + o) || !outline.lineTo(b.x + o, b.y + o)) {
        pass.outOfMemory = true;
        return;
    }
    strokeOutline(pass, outline, pass.pen);
    if (line.selected) {
        drawMarker(pass, a.x, a.y);
        drawMarker(pass, b.x, b.y);
    }
}

void drawPolygon(CairoPass& pass, const VecPolygonObject& polygon) {
    const VecHandle& h = *pass.view.handle;
    const VecPen* pen = vecPenAt(&h, polygon.pen);
    usePen(pass, pen, polygon.selected != 0);
    useBrush(pass, vecBrushAt(&h, polygon.brush), polygon.selected != 0, penColor(pen));
    VecPolygonInput projected;
    if (!vecProjectPolygon(pass.view, polygon, &projected)) return;
    Device corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = devicePoint(projected.cornerPoints[i]);
    Outline outline;
    const double o = pass.offset;
    bool ok = outline.moveTo(corners[0].x + o, corners[0].y + o);
    for (int i = 1; ok && i < 4; ++i) ok = outline.lineTo(corners[i].x + o, corners[i].y + o);
    if (!ok || !outline.close()) {
        pass.outOfMemory = true;
        return;
    }
    if (!fillAndStroke(pass, outline, true)) return;
    if (polygon.selected) {
        for (const Device& c : corners) drawMarker(pass, c.x, c.y);
    }
}

void drawElliptical(CairoPass& pass, const VecEllipticalObject& elliptical) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecPen* pen = vecPenAt(&h, elliptical.pen);
    const bool selected = elliptical.selected != 0;
    usePen(pass, pen, selected);
    useBrush(pass, vecBrushAt(&h, elliptical.brush), selected, penColor(pen));
    VecEllipticalInput projected;
    if (!vecProjectElliptical(pass.view, elliptical, &projected)) return;
    const Device c = devicePoint(projected.centerPoint);
    const int32_t rx = vecToDevice(projected.radii.x);
    const int32_t ry = vecToDevice(projected.radii.y);
    // The box as the GDI renderer gives it, wrapping as its sums do, put the right way round as
    // the platform does.
    int64_t left = vecDeviceSub(c.x, rx), right = vecDeviceAdd(c.x, rx);
    int64_t top = vecDeviceSub(c.y, ry), bottom = vecDeviceAdd(c.y, ry);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The curve through the centres of the box's first and last pixels.
    const double shift = pass.offset - 0.5;
    const double cx = static_cast<double>(left + right) / 2 + shift;
    const double cy = static_cast<double>(top + bottom) / 2 + shift;
    double radiusX = static_cast<double>(right - left - 1) / 2;
    double radiusY = static_cast<double>(bottom - top - 1) / 2;
    if (radiusX < 0) radiusX = 0;
    if (radiusY < 0) radiusY = 0;
    Outline outline;
    if (elliptical.fullEllipse) {
        if (!outline.ellipse(cx, cy, radiusX, radiusY)) {
            pass.outOfMemory = true;
            return;
        }
        if (!fillAndStroke(pass, outline, true)) return;
        if (selected) {
            const auto l = static_cast<int32_t>(left), r = static_cast<int32_t>(right);
            const auto t = static_cast<int32_t>(top), b = static_cast<int32_t>(bottom);
            drawMarker(pass, c.x, t);
            drawMarker(pass, c.x, b);
            drawMarker(pass, l, c.y);
            drawMarker(pass, r, c.y);
        }
        return;
    }
    const Device s = devicePoint(projected.startPoint);
    const Device e = devicePoint(projected.endPoint);
    // An arc from a point to itself would be drawn as the whole ellipse.
    if (s.x == e.x && s.y == e.y) return;
    const double o = pass.offset;
    const double nx = radiusX > 0 ? radiusX : 1, ny = radiusY > 0 ? radiusY : 1;
    const double a0 = std::atan2((s.y + o - cy) / ny, (s.x + o - cx) / nx);
    const double a1 = std::atan2((e.y + o - cy) / ny, (e.x + o - cx) / nx);
    if (!outline.arc(cx, cy, radiusX, radiusY, a0, a1, false, true)) {
        pass.outOfMemory = true;
        return;
    }
    strokeOutline(pass, outline, pass.pen);
    if (selected) {
        drawMarker(pass, s.x, s.y);
        drawMarker(pass, e.x, e.y);
    }
}

void drawSpline(CairoPass& pass, const VecSplineObject& spline) {
    usePen(pass, vecPenAt(pass.view.handle, spline.pen), spline.selected != 0);
    VecSplineInput projected;
    std::memset(&projected, 0, sizeof projected);
    if (!vecProjectSpline(pass.view, spline, &projected)) {
        // The projection keeps the count when it had no block for the points.
        if (projected.pointCount > 0) pass.outOfMemory = true;
        return;
    }
    const int32_t count = projected.pointCount;
    const double o = pass.offset;
    // PolyBezier draws nothing for a count that is not one more than a multiple of three.
    if (count >= 4 && (count - 1) % 3 == 0) {
        Outline outline;
        const Device first = devicePoint(projected.points[0]);
        bool ok = outline.moveTo(first.x + o, first.y + o);
        for (int32_t i = 1; ok && i + 2 < count; i += 3) {
            const Device p1 = devicePoint(projected.points[i]);
            const Device p2 = devicePoint(projected.points[i + 1]);
            const Device p3 = devicePoint(projected.points[i + 2]);
            ok = outline.curveTo(p1.x + o, p1.y + o, p2.x + o, p2.y + o, p3.x + o, p3.y + o);
        }
        if (ok) {
            strokeOutline(pass, outline, pass.pen);
        } else {
            pass.outOfMemory = true;
        }
    }
    if (spline.selected && !pass.outOfMemory) {
        for (int32_t i = 0; i < count; ++i) {
            const Device p = devicePoint(projected.points[i]);
            drawMarker(pass, p.x, p.y);
        }
    }
    vecReleaseBlock(projected.points);
}

}  // namespace vec::native
