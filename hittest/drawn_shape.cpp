// drawn_shape.cpp: the figure the renderer paints for each object type, built from the same
// projection and truncation and the same rules the renderer follows (see drawn_shape.h). The
// margins are what the platform's rasteriser was measured to paint beyond the ideal figure.
#include "hittest/drawn_shape.h"

#include <cmath>
#include <cstdlib>

#include "geometry/degrees.h"
#include "geometry/device_units.h"
#include "geometry/sine_table.h"
#include "model/drawing.h"
#include "view/object_projection.h"
#include "view/view_axes.h"

namespace vec {
namespace {

// One-pixel pens, fills and text boxes: the rasteriser stays within a twentieth of a pixel of
// the figure, so half a pixel is ample.
constexpr double kThinMargin = 0.5;
// Pens wider than a pixel: wide lines and outlines are painted up to 1.33 pixels beyond their
// ideal stroke at some slopes, wide ellipses and arcs up to 1.5.
constexpr double kWideMargin = 1.75;
// Glyphs turned to an angle reach up to 1.2 pixels out of their box.
constexpr double kTextMargin = 1.5;
// PolyBezier flattens a curve into chords that stray up to 1.6 pixels from the curve.
constexpr double kCurveMargin = 2.0;

PlanePoint planePoint(const VecPoint& projected) {
    return PlanePoint{static_cast<double>(vecToDevice(projected.x)),
                      static_cast<double>(vecToDevice(projected.y))};
}

PlanePoint planePoint(const POINT& device) {
    return PlanePoint{static_cast<double>(device.x), static_cast<double>(device.y)};
}

// The device point of an existing vertex, as the renderer passes it to the device.
POINT vecDeviceOf(const ViewPass& view, int32_t vertexIndex) {
    POINT device{0, 0};
    const VecPoint* vertex = vecVertexAt(view.handle, vertexIndex);
    if (vertex != nullptr) vecLogicalToPhysical(view, &device, vertex);
    return device;
}

struct Pen {
    bool draws;
    double halfWidth;
    bool wide;
    bool insideFrame;
};

// An object without a pen record is drawn with whatever pen is selected; it is taken as one
// pixel wide. A pen's width is its magnitude, and at least one pixel.
Pen penOf(const VecHandle* handle, int32_t index) {
    const VecPen* pen = vecPenAt(handle, index);
    if (pen == nullptr) return Pen{true, 0.5, false, false};
    if (pen->logPen.lopnStyle == PS_NULL) return Pen{false, 0.0, false, false};
    const double width = std::fabs(static_cast<double>(pen->logPen.lopnWidth.x));
    const bool wide = width > 1;
    return Pen{true, (wide ? width : 1.0) / 2, wide,
               wide && pen->logPen.lopnStyle == PS_INSIDEFRAME};
}

// Without a brush record the renderer leaves whatever brush is selected; it is taken as not
// filling. A selected object is hatched for show, which is not its own fill.
bool fills(const VecHandle* handle, int32_t index) {
    const VecBrush* brush = vecBrushAt(handle, index);
    return brush != nullptr && brush->logBrush.lbStyle != BS_NULL;
}

int32_t clampToDevice(double value) {
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The box around [low, high] on both axes, widened by `reach` and rounded outward by one more
// unit, so that rounding in the measures can never leave a point of the figure outside it.
DeviceBox boxAround(PlanePoint low, PlanePoint high, double reach) {
    return DeviceBox{
        clampToDevice(std::floor(low.x - reach) - 1), clampToDevice(std::floor(low.y - reach) - 1),
        clampToDevice(std::ceil(high.x + reach) + 1), clampToDevice(std::ceil(high.y + reach) + 1)};
}

void widen(PlanePoint p, PlanePoint* low, PlanePoint* high) {
    low->x = std::fmin(low->x, p.x);
    low->y = std::fmin(low->y, p.y);
    high->x = std::fmax(high->x, p.x);
    high->y = std::fmax(high->y, p.y);
}

void boxCorners(DrawnShape* shape) {
    PlanePoint low = shape->corner[0];
    PlanePoint high = low;
    for (int32_t i = 1; i < shape->cornerCount; ++i) widen(shape->corner[i], &low, &high);
    shape->box = boxAround(low, high, shape->halfWidth + shape->margin);
}

void strokeWith(const Pen& pen, DrawnShape* shape) {
    shape->stroked = pen.draws;
    shape->halfWidth = pen.draws ? pen.halfWidth : 0.0;
    shape->margin = pen.wide ? kWideMargin : kThinMargin;
}

bool lineShape(const ShapePass& pass, const VecLineObject& line, DrawnShape* shape) {
    VecLineInput projected;
    if (!vecProjectLine(pass.view, line, &projected)) return false;
    const PlanePoint a = planePoint(projected.startPoint);
    const PlanePoint b = planePoint(projected.endPoint);
    shape->corner[0] = a;
    shape->corner[1] = b;
    if (a.x == b.x && a.y == b.y) {
        // Set as one pixel in the pen's colour, whatever the pen's style and width.
        shape->outline = DrawnShape::Outline::kDot;
        shape->cornerCount = 1;
        shape->stroked = true;
        shape->halfWidth = 0.5;
        shape->margin = kThinMargin;
    } else {
        shape->outline = DrawnShape::Outline::kCorners;
        shape->cornerCount = 2;
        strokeWith(penOf(pass.view.handle, line.pen), shape);
        if (!shape->stroked) return false;
    }
    boxCorners(shape);
    return true;
}

// The box from the text's position, as wide and high as its projected extent, turned about the
// position by the text's angle counterclockwise on the screen, as the font's escapement turns
// the glyphs.
bool textShape(const ShapePass& pass, const VecTextObject& text, DrawnShape* shape) {
    if (!pass.frontal) return false;
    VecTextInput projected;
    if (!vecProjectText(pass.view, text, &projected)) return false;
    const VecHandle* handle = pass.view.handle;
    // With a font, a text under one device unit high (or upside down) is not drawn.
    if (vecFontAt(handle, text.font) != nullptr &&
        vecToDevice(-static_cast<double>(projected.extent.y)) >= 0) {
        return false;
    }
    const uint32_t sum =
        static_cast<uint32_t>(vecToDevice(handle->rotation.z)) + static_cast<uint32_t>(text.angle);
    const int32_t degrees = vecNormalDegrees(static_cast<int32_t>(sum));
    const double c = vecCos(degrees);
    const double s = vecSin(degrees);
    const PlanePoint origin = planePoint(projected.position);
    const double w = projected.extent.x;
    const double h = projected.extent.y;
    // Along the text (cos, -sin) and down across it (sin, cos), in device space.
    shape->corner[0] = origin;
    shape->corner[1] = PlanePoint{origin.x + w * c, origin.y - w * s};
    shape->corner[2] = PlanePoint{origin.x + w * c + h * s, origin.y - w * s + h * c};
    shape->corner[3] = PlanePoint{origin.x + h * s, origin.y + h * c};
    shape->outline = DrawnShape::Outline::kCorners;
    shape->cornerCount = 4;
    shape->closed = true;
    shape->filled = true;
    shape->stroked = false;
    shape->halfWidth = 0;
    shape->margin = kTextMargin;
    boxCorners(shape);
    return true;
}

bool polygonShape(const ShapePass& pass, const VecPolygonObject& polygon, DrawnShape* shape) {
    VecPolygonInput projected;
    if (!vecProjectPolygon(pass.view, polygon, &projected)) return false;
    for (int i = 0; i < 4; ++i) shape->corner[i] = planePoint(projected.cornerPoints[i]);
    shape->outline = DrawnShape::Outline::kCorners;
    shape->cornerCount = 4;
    shape->closed = true;
    strokeWith(penOf(pass.view.handle, polygon.pen), shape);
    shape->filled = fills(pass.view.handle, polygon.brush);
    if (!shape->stroked && !shape->filled) return false;
    boxCorners(shape);
    return true;
}

// The direction of t from the centre c, counterclockwise on the screen from the positive x
// direction; a point at the centre counts as direction 0.
double directionOf(PlanePoint c, PlanePoint t) {
    return std::atan2(c.y - t.y, t.x - c.x);
}

PlanePoint curvePoint(const DrawnShape& shape, double t) {
    return PlanePoint{shape.center.x + shape.rx * std::cos(t),
                      shape.center.y - shape.ry * std::sin(t)};
}

// Ellipse(l, t, r, b) paints the ellipse inscribed in the pixels l to r - 1 and t to b - 1: its
// curve runs through their centres, half a pixel inside the box it is given. An arc runs from
// the direction of its start point to that of its end point, seen from the box's own centre.
bool ellipticalShape(const ShapePass& pass, const VecEllipticalObject& elliptical,
                     DrawnShape* shape) {
    if (!pass.frontal) return false;
    VecEllipticalInput projected;
    if (!vecProjectElliptical(pass.view, elliptical, &projected)) return false;
    const PlanePoint c = planePoint(projected.centerPoint);
    const double rx = std::fabs(static_cast<double>(vecToDevice(projected.radii.x)));
    const double ry = std::fabs(static_cast<double>(vecToDevice(projected.radii.y)));
    if (rx == 0 || ry == 0) return false;  // an empty box paints nothing
    const Pen pen = penOf(pass.view.handle, elliptical.pen);
    strokeWith(pen, shape);
    shape->outline = DrawnShape::Outline::kEllipse;
    shape->center = PlanePoint{c.x - 0.5, c.y - 0.5};
    shape->rx = rx - 0.5;
    shape->ry = ry - 0.5;
    // An inside-frame pen keeps its stroke inside the box, unless it is wider than the box.
    if (pen.insideFrame && rx >= pen.halfWidth && ry >= pen.halfWidth) {
        shape->rx -= pen.halfWidth - 0.5;
        shape->ry -= pen.halfWidth - 0.5;
    }
    shape->startAngle = 0;
    shape->sweep = 2 * kPi;
    if (elliptical.fullEllipse) {
        shape->filled = fills(pass.view.handle, elliptical.brush);
        if (!shape->stroked && !shape->filled) return false;
    } else {
        const PlanePoint s = planePoint(projected.startPoint);
        const PlanePoint e = planePoint(projected.endPoint);
        if ((s.x == e.x && s.y == e.y) || !shape->stroked) return false;
        // Directions become parameters of the curve, which keep their order.
        const double from = directionOf(c, s);
        const double to = directionOf(c, e);
        const double start = std::atan2(shape->rx * std::sin(from), shape->ry * std::cos(from));
        const double end = std::atan2(shape->rx * std::sin(to), shape->ry * std::cos(to));
        double sweep = end - start;
        while (sweep <= 0) sweep += 2 * kPi;  // equal directions: the whole ellipse
        // The platform draws the whole ellipse when the arc's ends on the curve fall on one
        // pixel.
        const PlanePoint first = curvePoint(*shape, start);
        const PlanePoint last = curvePoint(*shape, start + sweep);
        if (std::lround(first.x) == std::lround(last.x) &&
            std::lround(first.y) == std::lround(last.y)) {
            sweep = 2 * kPi;
        }
        shape->startAngle = start;
        shape->sweep = sweep;
    }
    shape->box = boxAround(PlanePoint{shape->center.x - shape->rx, shape->center.y - shape->ry},
                           PlanePoint{shape->center.x + shape->rx, shape->center.y + shape->ry},
                           shape->halfWidth + shape->margin);
    return true;
}

// PolyBezier draws a start point and three points a segment, and nothing for other counts.
bool splineShape(const ShapePass& pass, const VecSplineObject& spline, DrawnShape* shape) {
    const int32_t count = spline.pointCount;
    if (count < 4 || (count - 1) % 3 != 0 || spline.vertexIndices == nullptr) return false;
    strokeWith(penOf(pass.view.handle, spline.pen), shape);
    if (!shape->stroked) return false;
    PlanePoint low{0, 0};
    PlanePoint high{0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const VecPoint* vertex = vecVertexAt(pass.view.handle, spline.vertexIndices[i]);
        if (vertex == nullptr) return false;
        POINT device;
        vecLogicalToPhysical(pass.view, &device, vertex);
        const PlanePoint p{static_cast<double>(device.x), static_cast<double>(device.y)};
        if (i == 0) low = high = p;
        widen(p, &low, &high);
    }
    shape->outline = DrawnShape::Outline::kSpline;
    shape->pass = &pass;
    shape->spline = &spline;
    shape->margin = kCurveMargin;
    // The curve lies in the hull of its points.
    shape->box = boxAround(low, high, shape->halfWidth + shape->margin);
    return true;
}

// ---- The further kinds ---------------------------------------------------------------------

// A geometric stroke's style bits, as the header lays them out.
constexpr uint32_t kLineStyleBits = 0x000F;
constexpr uint32_t kCapBits = 0x0F00;
constexpr uint32_t kJoinBits = 0xF000;
constexpr uint32_t kCapSquare = 0x0100;
constexpr uint32_t kCapFlat = 0x0200;
constexpr uint32_t kJoinBevel = 0x1000;
constexpr uint32_t kJoinMiter = 0x2000;

// Device pixels per drawing unit of a stroke's width, as the renderer scales it.
double strokeScale(const ViewPass& view) {
    return vecStrokeScale(vecViewAxes(view));
}

// How far beyond the outline's points a stroke of this style reaches, in half widths: a miter
// up to its limit, a square cap the diagonal of its half square.
double strokeReach(const StrokeStyle& style) {
    double reach = 1;
    if (style.join == StrokeJoin::kMiter) reach = std::fmax(reach, style.miterLimit);
    if (style.cap == StrokeCap::kSquare) reach = std::fmax(reach, std::sqrt(2.0));
    return reach;
}

// A path is outlined by its geometric stroke when it has one, as wide as the renderer makes its
// pen (the nearest whole pixel, one at least) with its caps and joins; else by its cosmetic pen,
// which the platform draws round at its ends and corners, and not at all without a pen record.
// Dashes are not followed: the gaps of a dashed outline are found as its dashes are.
void pathStroke(const ShapePass& pass, const VecPathObject& path, DrawnShape* shape) {
    shape->style = StrokeStyle{0.5, StrokeCap::kRound, StrokeJoin::kRound, 1};
    const VecStroke* stroke = path.stroke;
    if (stroke == nullptr) {
        const VecPen* pen = vecPenAt(pass.view.handle, path.pen);
        strokeWith(pen != nullptr ? penOf(pass.view.handle, path.pen) : Pen{false, 0, false, false},
                   shape);
        shape->style.halfWidth = shape->halfWidth;
        return;
    }
    if ((stroke->style & kLineStyleBits) == PS_NULL) {
        shape->stroked = false;
        shape->margin = kThinMargin;
        return;
    }
    const double exact = static_cast<double>(stroke->width) * strokeScale(pass.view);
    const double width = exact > 0 && exact < 2147483647.0 ? std::floor(exact + 0.5) : 0.0;
    const bool wide = width > 1;
    shape->stroked = true;
    shape->halfWidth = wide ? width / 2 : 0.5;
    shape->margin = wide ? kWideMargin : kThinMargin;
    const uint32_t cap = stroke->style & kCapBits;
    const uint32_t join = stroke->style & kJoinBits;
    shape->style.cap = cap == kCapSquare ? StrokeCap::kSquare
                       : cap == kCapFlat ? StrokeCap::kFlat
                                         : StrokeCap::kRound;
    shape->style.join = join == kJoinBevel   ? StrokeJoin::kBevel
                        : join == kJoinMiter ? StrokeJoin::kMiter
                                             : StrokeJoin::kRound;
    shape->style.miterLimit =
        std::isfinite(stroke->miterLimit) ? std::fmax(1.0, stroke->miterLimit) : 1.0;
    shape->style.halfWidth = shape->halfWidth;
}

bool pathShape(const ShapePass& pass, const VecPathObject& path, DrawnShape* shape) {
    const OutlineSource source = vecOutlineOfPath(path);
    if (!vecOutlineProjects(pass.view, source)) return false;
    pathStroke(pass, path, shape);
    shape->filled = fills(pass.view.handle, path.brush);
    if (!shape->stroked && !shape->filled) return false;
    shape->outline = DrawnShape::Outline::kPath;
    shape->path = &path;
    shape->pass = &pass;
    shape->fillRule = path.fillRule;
    // The platform flattens curves into chords of its own, which stray from the curve as a
    // spline's do.
    const uint8_t* types = source.types;
    for (int32_t i = 0; i < source.pointCount; ++i) {
        if ((types[i] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_BEZIERTO) {
            shape->margin = std::fmax(shape->margin, kCurveMargin);
            break;
        }
    }
    // The curves lie in the hull of their points, and the stroke within its reach of them.
    PlanePoint low{0, 0};
    PlanePoint high{0, 0};
    for (int32_t i = 0; i < source.pointCount; ++i) {
        const PlanePoint p = planePoint(vecDeviceOf(pass.view, source.vertexIndices[i]));
        if (i == 0) low = high = p;
        widen(p, &low, &high);
    }
    const double reach = shape->stroked ? shape->halfWidth * strokeReach(shape->style) : 0.0;
    shape->box = boxAround(low, high, reach + shape->margin);
    return true;
}

void filledCorners(DrawnShape* shape, int32_t count, double margin) {
    shape->outline = DrawnShape::Outline::kCorners;
    shape->cornerCount = count;
    shape->closed = true;
    shape->filled = true;
    shape->stroked = false;
    shape->halfWidth = 0;
    shape->margin = margin;
    boxCorners(shape);
}

// The parallelogram the pixels are placed on: the source's top-left, top-right and bottom-left
// corners, and the fourth as the device completes it.
bool imageShape(const ShapePass& pass, const VecImageObject& image, DrawnShape* shape) {
    PlanePoint c[3];
    for (int k = 0; k < 3; ++k) {
        const VecPoint* vertex = vecVertexAt(pass.view.handle, image.corners[k]);
        if (vertex == nullptr) return false;
        c[k] = planePoint(vecDeviceOf(pass.view, image.corners[k]));
    }
    shape->corner[0] = c[0];
    shape->corner[1] = c[1];
    shape->corner[2] = PlanePoint{c[1].x + c[2].x - c[0].x, c[1].y + c[2].y - c[0].y};
    shape->corner[3] = c[2];
    filledCorners(shape, 4, kThinMargin);
    return true;
}

// Like the other texts, drawn only in the face-on view, and not when its height comes to less
// than half a device unit.
bool placedTextShape(const ShapePass& pass, const VecPlacedTextObject& text, DrawnShape* shape) {
    if (!pass.frontal) return false;
    if (!(std::fabs(static_cast<double>(text.height)) * strokeScale(pass.view) >= 0.5))
        return false;
    VecPoint corners[4];
    if (!vecPlacedTextBox(*pass.view.handle, text, corners)) return false;
    for (int k = 0; k < 4; ++k) {
        POINT device{0, 0};
        vecLogicalToPhysical(pass.view, &device, &corners[k]);
        shape->corner[k] = PlanePoint{static_cast<double>(device.x), static_cast<double>(device.y)};
    }
    filledCorners(shape, 4, kTextMargin);
    return true;
}

bool gradientShape(const ShapePass& pass, const VecGradientObject& gradient, DrawnShape* shape) {
    struct Bounds {
        PlanePoint low;
        PlanePoint high;
        bool any;
    } bounds{{0, 0}, {0, 0}, false};
    vecForEachMeshPiece(
        pass.view, gradient,
        [](const FigurePiece& piece, void* context) {
            auto& b = *static_cast<Bounds*>(context);
            for (int32_t k = 0; k < piece.count; ++k) {
                if (!b.any) b.low = b.high = piece.corner[k];
                b.any = true;
                widen(piece.corner[k], &b.low, &b.high);
            }
            return true;
        },
        &bounds);
    if (!bounds.any) return false;
    shape->outline = DrawnShape::Outline::kMeshes;
    shape->gradient = &gradient;
    shape->pass = &pass;
    shape->filled = true;
    shape->stroked = false;
    shape->margin = kThinMargin;
    shape->box = boxAround(bounds.low, bounds.high, shape->margin);
    return true;
}

}  // namespace

ShapePass vecBeginShapePass(const VecHandle* handle) {
    return ShapePass{vecBeginViewPass(handle), vecIsFrontalView(handle)};
}

bool vecDrawnShapeOf(const ShapePass& pass, const VecObject& object, DrawnShape* shape) {
    *shape = DrawnShape{};
    switch (object.type) {
        case VEC_LINE:
            return lineShape(pass, reinterpret_cast<const VecLineObject&>(object), shape);
        case VEC_TEXT:
            return textShape(pass, reinterpret_cast<const VecTextObject&>(object), shape);
        case VEC_POLYGON:
            return polygonShape(pass, reinterpret_cast<const VecPolygonObject&>(object), shape);
        case VEC_ELLIPTICAL:
            return ellipticalShape(pass, reinterpret_cast<const VecEllipticalObject&>(object),
                                   shape);
        case VEC_SPLINE:
            return splineShape(pass, reinterpret_cast<const VecSplineObject&>(object), shape);
        case VEC_PATH:
            return pathShape(pass, reinterpret_cast<const VecPathObject&>(object), shape);
        case VEC_IMAGE:
            return imageShape(pass, reinterpret_cast<const VecImageObject&>(object), shape);
        case VEC_PLACED_TEXT:
            return placedTextShape(pass, reinterpret_cast<const VecPlacedTextObject&>(object),
                                   shape);
        case VEC_GRADIENT:
            return gradientShape(pass, reinterpret_cast<const VecGradientObject&>(object), shape);
        default:  // a clip is never drawn itself
            return false;
    }
}

}  // namespace vec
