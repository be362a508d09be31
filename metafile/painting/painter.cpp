// painter.cpp: device-space strokes, fills and texts as drawing objects (see painter.h).
#include "metafile/painting/painter.h"

#include <cmath>
#include <cstring>

#include "geometry/degrees.h"
#include "metafile/block_array.h"
#include "metafile/gdi_objects.h"
#include "metafile/painting/import_builder.h"

namespace vec::playback {
namespace {

// Coordinates this far out are beyond any picture; keeping them finite as floats keeps the
// drawing's box and every product the renderer forms finite too.
constexpr double kFarthest = 1e9;

float toFloat(double v) {
    if (!(v > -kFarthest)) return static_cast<float>(-kFarthest);
    if (!(v < kFarthest)) return static_cast<float>(kFarthest);
    return static_cast<float>(v);
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// The smallest and largest coordinates of the points.
void boundsOf(const Point* p, uint32_t n, Point* low, Point* high) {
    *low = *high = p[0];
    for (uint32_t i = 1; i < n; ++i) {
        low->x = std::fmin(low->x, p[i].x);
        low->y = std::fmin(low->y, p[i].y);
        high->x = std::fmax(high->x, p[i].x);
        high->y = std::fmax(high->y, p[i].y);
    }
}

LOGBRUSH solidBrush(COLORREF color) {
    LOGBRUSH b{};
    b.lbStyle = kBrushSolid;
    b.lbColor = color;
    return b;
}

}  // namespace

LOGPEN nullPen() {
    LOGPEN p{};
    p.lopnStyle = kPenNull;
    return p;
}

LOGBRUSH nullBrush() {
    LOGBRUSH b{};
    b.lbStyle = kBrushNull;
    return b;
}

VecPoint Painter::drawingPoint(Point p) {
    // At the whole pixels the platform rounds its points to; y turns upward, 0 staying +0.
    return VecPoint{toFloat(std::floor(p.x + 0.5)), toFloat(0.0 - std::floor(p.y + 0.5)), 0.0f, 0};
}

bool Painter::line(Point a, Point b, const Stroke& stroke) {
    if (!stroke.visible || same(a, b) || !finite(a) || !finite(b)) return true;
    if (clipping_ && !clipSegment(clip_, &a, &b)) return true;
    return builder_.addLine(drawingPoint(a), drawingPoint(b), stroke.pen);
}

bool Painter::polyline(const Point* points, uint32_t n, bool closed, const Stroke& stroke) {
    if (!stroke.visible || n < 2) return true;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (!line(points[i], points[i + 1], stroke)) return false;
    }
    return !closed || line(points[n - 1], points[0], stroke);
}

bool Painter::pixel(Point p, COLORREF color) {
    if (!finite(p) || (clipping_ && !clip_.contains(p))) return true;
    LOGPEN pen{};
    pen.lopnStyle = kPenSolid;
    pen.lopnColor = color;
    return builder_.addLine(drawingPoint(p), drawingPoint(p), pen);
}

bool Painter::image(const Point (&corners)[3], const ImageSpec& image, const Fill* pattern) {
    const Point fourth{corners[1].x + corners[2].x - corners[0].x,
                       corners[1].y + corners[2].y - corners[0].y};
    Point low = fourth, high = fourth;
    for (const Point& c : corners) {
        if (!finite(c)) return true;
        low = Point{std::min(low.x, c.x), std::min(low.y, c.y)};
        high = Point{std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    if (!finite(fourth) || !shows(low, high)) return true;
    const VecPoint placed[3] = {drawingPoint(corners[0]), drawingPoint(corners[1]),
                                drawingPoint(corners[2])};
    return builder_.addImage(placed, image, pattern != nullptr ? &pattern->brush : nullptr);
}

bool Painter::beziers(const Point* points, uint32_t n, const Stroke& stroke) {
    if (!stroke.visible || n < 4) return true;
    BlockArray<VecPoint> drawn;
    if (!drawn.reserve(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (!finite(points[i])) return true;
        drawn.push(drawingPoint(points[i]));
    }
    Point low, high;
    boundsOf(points, n, &low, &high);
    if (!shows(low, high)) return true;
    return builder_.addSpline(drawn.data(), static_cast<int32_t>(n - (n - 1) % 3), stroke.pen);
}

bool Painter::quad(const Point (&corners)[4], const Stroke& stroke, const Fill& fill) {
    for (const Point& c : corners) {
        if (!finite(c)) return true;
    }
    bool inside = true;
    for (const Point& c : corners) inside = inside && (!clipping_ || clip_.contains(c));
    if (!inside) {
        // Cut by the view: the fill's part inside as pieces, the outline as cut lines.
        Point low, high;
        boundsOf(corners, 4, &low, &high);
        if (!shows(low, high)) return true;
        Point cut[8];
        const uint32_t n = clipConvex(clip_, corners, 4, cut);
        if (fill.visible && n >= 3) {
            if (fill.opaqueBackground) {
                piecePen_ = nullPen();
                pieceBrush_ = solidBrush(fill.background);
                if (!addCutPiece(cut, n)) return false;
            }
            piecePen_ = fill.brush.lbStyle == kBrushSolid
                            ? LOGPEN{kPenSolid, {0, 0}, fill.brush.lbColor}
                            : nullPen();
            pieceBrush_ = fill.brush;
            if (!addCutPiece(cut, n)) return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (!line(corners[i], corners[(i + 1) % 4], stroke)) return false;
        }
        return true;
    }
    VecPoint drawn[4];
    for (int i = 0; i < 4; ++i) drawn[i] = drawingPoint(corners[i]);
    if (fill.visible && fill.opaqueBackground &&
        !builder_.addPolygon(drawn, nullPen(), solidBrush(fill.background))) {
        return false;
    }
    if (!stroke.visible && !fill.visible) return true;
    return builder_.addPolygon(drawn, stroke.visible ? stroke.pen : nullPen(),
                               fill.visible ? fill.brush : nullBrush());
}

bool Painter::addCutPiece(const Point* corners, uint32_t n) {
    // A fan of quadrilaterals about the first corner.
    for (uint32_t i = 1; i + 1 < n; i += 2) {
        const Point& c = corners[i + 2 < n ? i + 2 : i + 1];
        VecPoint drawn[4] = {drawingPoint(corners[0]), drawingPoint(corners[i]),
                             drawingPoint(corners[i + 1]), drawingPoint(c)};
        if (!builder_.addPolygon(drawn, piecePen_, pieceBrush_)) return false;
    }
    return true;
}

bool Painter::addPiece(void* painter, const Point (&corners)[4]) {
    auto* self = static_cast<Painter*>(painter);
    if (self->clipping_) {
        bool inside = true;
        for (const Point& c : corners) inside = inside && self->clip_.contains(c);
        if (!inside) {
            Point cut[8];
            const uint32_t n = clipConvex(self->clip_, corners, 4, cut);
            self->pieceFailed_ = n >= 3 && !self->addCutPiece(cut, n);
            return !self->pieceFailed_;
        }
    }
    VecPoint drawn[4];
    for (int i = 0; i < 4; ++i) drawn[i] = drawingPoint(corners[i]);
    self->pieceFailed_ = !self->builder_.addPolygon(drawn, self->piecePen_, self->pieceBrush_);
    return !self->pieceFailed_;
}

bool Painter::drawPieces(const Outlines& outlines, bool winding, bool* approximated) {
    switch (cutIntoPieces(outlines, winding, addPiece, this)) {
        case PieceResult::done:
            return true;
        case PieceResult::stopped:
            // Either a piece could not be stored, or the area was too intricate to cut.
            if (pieceFailed_) return false;
            *approximated = true;
            return true;
        case PieceResult::noMemory:
        default:
            return false;
    }
}

bool Painter::fill(const Outlines& outlines, bool winding, const Fill& fill, bool* approximated) {
    if (!fill.visible || outlines.count == 0) return true;
    if (fill.opaqueBackground) {
        piecePen_ = nullPen();
        pieceBrush_ = solidBrush(fill.background);
        if (!drawPieces(outlines, winding, approximated)) return false;
    }
    // A solid fill's pieces are outlined in their own colour, which closes the hairline gaps
    // that rounding leaves where one piece's corner lies on another's side.
    if (fill.brush.lbStyle == kBrushSolid) {
        piecePen_ = LOGPEN{};
        piecePen_.lopnStyle = kPenSolid;
        piecePen_.lopnColor = fill.brush.lbColor;
    } else {
        piecePen_ = nullPen();
    }
    pieceBrush_ = fill.brush;
    return drawPieces(outlines, winding, approximated);
}

bool Painter::ellipse(Point center, double rx, double ry, const Stroke& stroke, const Fill& fill) {
    if (!finite(center) || !std::isfinite(rx) || !std::isfinite(ry)) return true;
    if (!shows(Point{center.x - std::fabs(rx), center.y - std::fabs(ry)},
               Point{center.x + std::fabs(rx), center.y + std::fabs(ry)})) {
        return true;
    }
    const VecPoint c = drawingPoint(center);
    const VecPoint radii{toFloat(std::fabs(rx)), toFloat(std::fabs(ry)), 0.0f, 0};
    if (fill.visible && fill.opaqueBackground &&
        !builder_.addEllipse(c, radii, nullPen(), solidBrush(fill.background))) {
        return false;
    }
    if (!stroke.visible && !fill.visible) return true;
    return builder_.addEllipse(c, radii, stroke.visible ? stroke.pen : nullPen(),
                               fill.visible ? fill.brush : nullBrush());
}

bool Painter::arc(Point center, double rx, double ry, Point start, Point end,
                  const Stroke& stroke) {
    if (!stroke.visible || !finite(center) || !finite(start) || !finite(end)) return true;
    if (!std::isfinite(rx) || !std::isfinite(ry)) return true;
    if (!shows(Point{center.x - std::fabs(rx), center.y - std::fabs(ry)},
               Point{center.x + std::fabs(rx), center.y + std::fabs(ry)})) {
        return true;
    }
    const VecPoint radii{toFloat(std::fabs(rx)), toFloat(std::fabs(ry)), 0.0f, 0};
    return builder_.addArc(drawingPoint(center), radii, drawingPoint(start), drawingPoint(end),
                           stroke.pen, nullBrush());
}

bool Painter::text(Point position, Point size, int32_t angle, COLORREF color, const char* text,
                   const LOGFONTA& font) {
    if (!finite(position) || text == nullptr || text[0] == '\0') return true;
    // The cell, turned by the angle, must reach into the view.
    const double a = angle * kPi / 180;
    const Point along{std::cos(a) * size.x, -std::sin(a) * size.x};
    const Point down{std::sin(a) * size.y, std::cos(a) * size.y};
    const Point cell[4] = {position,
                           {position.x + along.x, position.y + along.y},
                           {position.x + along.x + down.x, position.y + along.y + down.y},
                           {position.x + down.x, position.y + down.y}};
    Point low, high;
    boundsOf(cell, 4, &low, &high);
    if (!shows(low, high)) return true;
    const VecPoint extent{toFloat(size.x), toFloat(size.y), 0.0f, 0};
    return builder_.addText(drawingPoint(position), extent, angle, color, text, font);
}

bool Painter::frameCorner(Point corner) {
    if (!finite(corner)) return true;
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    return builder_.addText(drawingPoint(corner), VecPoint{0, 0, 0, 0}, 0, 0, "", font);
}

}  // namespace vec::playback
