// painter.cpp: device-space strokes, fills and texts as drawing objects (see painter.h).
#include "metafile/painting/painter.h"

#include <cmath>
#include <cstring>

#include "geometry/degrees.h"
#include "metafile/block_array.h"
#include "metafile/gdi_objects.h"
#include "metafile/painting/import_builder.h"
#include "metafile/painting/path_cut.h"

namespace vec::playback {
namespace {

// Coordinates this far out are beyond any picture; keeping them finite as floats keeps the
// drawing's box and every product the renderer forms finite too.
constexpr double kFarthest = 1e9;

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Exact comparison is enough here: it only finds segments whose ends coincide before any rounding.
bool same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// The smallest and largest coordinates of the points.
void boundsOf(const Point* p, uint32_t n, Point* low, Point* high) {
    *low = *high = p[0];
    // The first point seeds both corners, so n must be at least 1; callers return early on empty
    // input before they get here.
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

// The comparisons are written negated so that a NaN, which fails both, ends at -1e9 instead of
// passing through. An infinity is held at the end it points to, so 1e300 becomes 1e9.
float drawingCoordinate(double v) {
    if (!(v > -kFarthest)) return static_cast<float>(-kFarthest);
    if (!(v < kFarthest)) return static_cast<float>(kFarthest);
    return static_cast<float>(v);
}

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

// Halves round towards larger device coordinates: (2.5, 3.2) gives floor(3.0) = 3 and floor(3.7) =
// 3, so the drawing point is (3, -3), while x = -2.5 gives -2.
VecPoint Painter::drawingPoint(Point p) {
    // At the whole pixels the platform rounds its points to; y turns upward, 0 staying +0.
    return VecPoint{drawingCoordinate(std::floor(p.x + 0.5)),
                    drawingCoordinate(0.0 - std::floor(p.y + 0.5)), 0.0f, 0};
}

// In exact mode only the sign of y and the range change, so (2.25, 3.75) becomes (2.25, -3.75).
// Subtracting from 0.0 rather than negating keeps a zero y at +0 here too.
VecPoint Painter::pointOf(Point p) const {
    if (!exact_) return drawingPoint(p);
    return VecPoint{drawingCoordinate(p.x), drawingCoordinate(0.0 - p.y), 0.0f, 0};
}

// Needs at least one point. A single point that is not finite drops the whole shape, and this is
// tested first so that the box compared with the view is made of real numbers.
Painter::Reach Painter::reachOf(const Point* points, uint32_t n) const {
    for (uint32_t i = 0; i < n; ++i) {
        if (!finite(points[i])) return Reach::none;
    }
    Point low, high;
    boundsOf(points, n, &low, &high);
    if (!shows(low, high)) return Reach::none;
    // The two extreme corners stand for all the points, because the view is an axis-aligned box.
    // Curves are covered as well, since a cubic never leaves the box of its control points.
    // Without a clip the answer can only be none or inside, so code that handles across may rely
    // on clip_ being set.
    if (!clipping_ || (clip_.contains(low) && clip_.contains(high))) return Reach::inside;
    return Reach::across;
}

// A shape wholly in view goes to addFigures as one path with pen and brush together. One that
// crosses the edge is split, because closing a cut area runs along the view's edge, and stroking
// that same ring would draw a border the picture does not have.
bool Painter::path(const Point* points, const uint8_t* types, uint32_t n, const Stroke& stroke,
                   const Fill& fill, bool winding) {
    if ((!stroke.visible && !fill.visible) || n < 2) return true;
    const Reach reach = reachOf(points, n);
    if (reach == Reach::none) return true;
    if (reach == Reach::inside) {
        return addFigures(points, types, n, stroke, fill, winding);
    }
    // Partly outside: the fill's area and the outline's pieces inside, as two paths.
    if (fill.visible) {
        // The areas are added before the outline so that the stroke lies over the fill. The
        // default Stroke is invisible, which keeps the cut edges undrawn.
        CutFigures areas;
        if (!cutAreas(clip_, points, types, n, &areas) ||
            !addFigures(areas.points.data(), areas.types.data(), areas.points.size(), Stroke(),
                        fill, winding)) {
            return false;
        }
    }
    if (!stroke.visible) return true;
    // The outline is cut from the original points, not from the areas. An empty result needs no
    // test, because addFigures accepts fewer than two points and adds nothing.
    CutFigures outlines;
    return cutOutlines(clip_, points, types, n, &outlines) &&
           addFigures(outlines.points.data(), outlines.types.data(), outlines.points.size(), stroke,
                      Fill(), winding);
}

// Rebuilds the figures in normal form, then hands them over once, or twice when an opaque
// background has to go underneath. The two arrays are members shared by successive paths, so they
// must be cleared first, and the builder's calls must come before the next path refills them.
bool Painter::addFigures(const Point* points, const uint8_t* types, uint32_t n,
                         const Stroke& stroke, const Fill& fill, bool winding) {
    if ((!stroke.visible && !fill.visible) || n < 2) return true;
    BlockArray<VecPoint>& drawn = drawn_;
    BlockArray<uint8_t>& kinds = kinds_;
    drawn.clear();
    kinds.clear();
    // Each input point yields at most one output point, so room for n covers the pushes below,
    // whose results are not looked at.
    if (!drawn.reserve(n) || !kinds.reserve(n)) return false;
    auto kindAt = [types](uint32_t i) {
        return static_cast<uint8_t>(types[i] & ~VEC_PT_CLOSEFIGURE);
    };
    // Each figure from its move, its lines and whole curves; one without a segment draws
    // nothing and is left out.
    for (uint32_t i = 0; i < n;) {
        const uint32_t start = drawn.size();
        // A figure's first point is stored as a move whatever its own type says. A point that
        // follows a closed figure without a move therefore opens the next figure.
        drawn.push(pointOf(points[i]));
        kinds.push(VEC_PT_MOVETO);
        ++i;
        uint32_t segments = 0;
        bool closed = false;
        while (i < n && kindAt(i) != VEC_PT_MOVETO && !closed) {
            // A curve is taken only when three curve points in a row remain; the length test comes
            // before the types are read ahead. Otherwise points fall back to lines one at a time:
            // with a move and two curve points, n is 3, i + 2 is 3, and both become lines.
            if (kindAt(i) == VEC_PT_BEZIERTO && i + 2 < n && kindAt(i + 1) == VEC_PT_BEZIERTO &&
                kindAt(i + 2) == VEC_PT_BEZIERTO) {
                for (uint32_t k = 0; k < 3; ++k) {
                    drawn.push(pointOf(points[i + k]));
                    kinds.push(VEC_PT_BEZIERTO);
                }
                // Only the third point's flag closes a curve; a close flag on either control point
                // is dropped.
                closed = (types[i + 2] & VEC_PT_CLOSEFIGURE) != 0;
                i += 3;
            } else {
                drawn.push(pointOf(points[i]));
                kinds.push(VEC_PT_LINETO);
                closed = (types[i] & VEC_PT_CLOSEFIGURE) != 0;
                ++i;
            }
            ++segments;
        }
        // Two moves in a row make the first a figure of one point. Cutting both arrays back to
        // `start` removes it and keeps points and types the same length.
        if (segments == 0) {
            drawn.truncate(start);
            kinds.truncate(start);
        } else if (closed) {
            // The flag was stripped while copying, so it is put back on the figure's last point,
            // which exists because there was at least one segment.
            kinds.back() |= VEC_PT_CLOSEFIGURE;
        }
    }
    // A kept figure has at least two points, so this is true only when no figure was left.
    if (drawn.size() < 2) return true;
    const auto count = static_cast<int32_t>(drawn.size());
    const int32_t rule = winding ? VEC_FILL_WINDING : VEC_FILL_ALTERNATE;
    if (fill.visible && fill.opaqueBackground) {
        const LOGBRUSH back = solidBrush(fill.background);
        if (!builder_.addPath(drawn.data(), kinds.data(), count, nullPen(), &back, rule, nullptr))
            return false;
    }
    // At least one of stroke and fill is visible here. An invisible stroke still needs a pen
    // description, hence the null pen, while an invisible fill is passed as no brush at all. The
    // geometric pen is pointed to within the caller's Stroke, where its dash lengths follow the
    // record.
    const LOGPEN pen = stroke.visible ? stroke.pen : nullPen();
    const VecStroke* geometric =
        stroke.visible && stroke.geometric ? &stroke.geometricPen.stroke : nullptr;
    return builder_.addPath(drawn.data(), kinds.data(), count, pen,
                            fill.visible ? &fill.brush : nullptr, rule, geometric);
}

bool Painter::gradient(int32_t mode, const Point* points, const VecGradientColor* colors,
                       uint32_t n, const uint32_t* meshes, uint32_t meshCount) {
    if (n == 0 || meshCount == 0) return true;
    const Reach reach = reachOf(points, n);
    if (reach == Reach::none) return true;
    // With nothing to cut, the meshes stay one object and keep the caller's vertex numbers.
    if (reach == Reach::inside) {
        return addGradientPart(mode, points, colors, n, meshes, meshCount);
    }
    // Reaching past the view: each mesh alone, rectangles cut to the view with the colours
    // where the cut edges lie.
    const uint32_t corners = mode == VEC_GRADIENT_TRIANGLE ? 3 : 2;
    // `meshes` is a flat list, three vertex numbers per triangle or two opposite corners per
    // rectangle, so mesh m starts at corners * m. The numbers index points and colors directly and
    // must be below n.
    for (uint32_t m = 0; m < meshCount; ++m) {
        const uint32_t* mesh = meshes + corners * m;
        Point part[3];
        VecGradientColor partColors[3];
        for (uint32_t k = 0; k < corners; ++k) {
            part[k] = points[mesh[k]];
            partColors[k] = colors[mesh[k]];
        }
        Point lo, hi;
        boundsOf(part, corners, &lo, &hi);
        // Besides saving work, this makes the colour interpolation below sound: when the mesh
        // meets the view, clamping an end leaves it between the two original ends, so the fraction
        // stays within 0 to 1.
        if (!clip_.meets(lo, hi)) continue;
        if (corners == 2) {
            const bool across = mode == VEC_GRADIENT_RECT_H;
            Point& a = part[0];
            Point& b = part[1];
            // The colours run along one axis only, x for the horizontal mode and y otherwise.
            // These are copies of the original ends, which the fractions need after a and b, being
            // references into part, are overwritten.
            const double a0 = across ? a.x : a.y, b0 = across ? b.x : b.y;
            auto colorAt = [&](double t) {
                auto mix = [t](uint16_t u, uint16_t v) {
                    return static_cast<uint16_t>(std::lround(u + (double(v) - u) * t));
                };
                return VecGradientColor{mix(partColors[0].red, partColors[1].red),
                                        mix(partColors[0].green, partColors[1].green),
                                        mix(partColors[0].blue, partColors[1].blue),
                                        mix(partColors[0].alpha, partColors[1].alpha)};
            };
            const double lowEdge = across ? clip_.left : clip_.top;
            const double highEdge = across ? clip_.right : clip_.bottom;
            auto cut = [&](double v) {
                return v < lowEdge ? lowEdge : v > highEdge ? highEdge : v;
            };
            const double a1 = cut(a0), b1 = cut(b0);
            // With a view from 0 to 100 and ends at -50 and 150, the cut ends are 0 and 100, at
            // fractions 50 / 200 = 0.25 and 150 / 200 = 0.75. A red running from 0 to 65280
            // becomes 16320 to 48960. Ends that coincide keep their colours, which avoids dividing
            // by zero.
            const VecGradientColor ca = b0 != a0 ? colorAt((a1 - a0) / (b0 - a0)) : partColors[0];
            const VecGradientColor cb = b0 != a0 ? colorAt((b1 - a0) / (b0 - a0)) : partColors[1];
            // Both colours are worked out before either is stored, because colorAt reads
            // partColors by reference; storing ca first would spoil cb.
            partColors[0] = ca;
            partColors[1] = cb;
            if (across) {
                a.x = a1;
                b.x = b1;
                // The colour does not change along the other axis, so its coordinates are simply
                // held to the view.
                a.y = std::fmin(std::fmax(a.y, clip_.top), clip_.bottom);
                b.y = std::fmin(std::fmax(b.y, clip_.top), clip_.bottom);
            } else {
                a.y = a1;
                b.y = b1;
                a.x = std::fmin(std::fmax(a.x, clip_.left), clip_.right);
                b.x = std::fmin(std::fmax(b.x, clip_.left), clip_.right);
            }
        }
        // A triangle that reaches past the view is kept whole.
        const uint32_t own[3] = {0, 1, 2};
        // The mesh now has vertices of its own, so it is numbered from 0 and becomes a separate
        // gradient object.
        if (!addGradientPart(mode, part, partColors, corners, own, 1)) return false;
    }
    return true;
}

bool Painter::addGradientPart(int32_t mode, const Point* points, const VecGradientColor* colors,
                              uint32_t n, const uint32_t* meshes, uint32_t meshCount) {
    BlockArray<VecPoint> drawn;
    if (!drawn.reserve(n)) return false;
    for (uint32_t i = 0; i < n; ++i) drawn.push(pointOf(points[i]));
    return builder_.addGradient(mode, drawn.data(), colors, static_cast<int32_t>(n), meshes,
                                static_cast<int32_t>(meshCount));
}

// A segment whose ends coincide is left out, which is why pixel goes to the builder directly. The
// stroke's plain pen is used even when it also carries a geometric one.
bool Painter::line(Point a, Point b, const Stroke& stroke) {
    if (!stroke.visible || same(a, b) || !finite(a) || !finite(b)) return true;
    // a and b are this call's own copies, so clipSegment may move them to the view's edge without
    // touching the caller's points.
    if (clipping_ && !clipSegment(clip_, &a, &b)) return true;
    return builder_.addLine(pointOf(a), pointOf(b), stroke.pen);
}

// Each segment becomes a line object of its own and is clipped alone. If memory runs out part way,
// the lines already added stay in the builder. A closing line between equal ends is dropped by
// line.
bool Painter::polyline(const Point* points, uint32_t n, bool closed, const Stroke& stroke) {
    if (!stroke.visible || n < 2) return true;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (!line(points[i], points[i + 1], stroke)) return false;
    }
    return !closed || line(points[n - 1], points[0], stroke);
}

// The pen's width stays 0, which stands for one pixel.
bool Painter::pixel(Point p, COLORREF color) {
    if (!finite(p) || (clipping_ && !clip_.contains(p))) return true;
    LOGPEN pen{};
    pen.lopnStyle = kPenSolid;
    pen.lopnColor = color;
    return builder_.addLine(pointOf(p), pointOf(p), pen);
}

bool Painter::image(const Point (&corners)[3], const ImageSpec& image, const Fill* pattern) {
    // The missing corner completes the parallelogram: (0, 0), (10, 0) and (0, 5) give (10, 5). It
    // takes part in the visibility box because a turned image may show only there. It also needs
    // its own finite test, since the sum can overflow even when the three corners are finite.
    const Point fourth{corners[1].x + corners[2].x - corners[0].x,
                       corners[1].y + corners[2].y - corners[0].y};
    Point low = fourth, high = fourth;
    for (const Point& c : corners) {
        if (!finite(c)) return true;
        low = Point{std::min(low.x, c.x), std::min(low.y, c.y)};
        high = Point{std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    if (!finite(fourth) || !shows(low, high)) return true;
    // Images stay on the whole pixels the platform places them at.
    const VecPoint placed[3] = {drawingPoint(corners[0]), drawingPoint(corners[1]),
                                drawingPoint(corners[2])};
    // An image that is partly in view is kept whole. Of the pattern only the brush is passed on;
    // its visibility and background are not read.
    return builder_.addImage(placed, image, pattern != nullptr ? &pattern->brush : nullptr);
}

bool Painter::beziers(const Point* points, uint32_t n, const Stroke& stroke) {
    if (!stroke.visible || n < 4) return true;
    BlockArray<VecPoint> drawn;
    if (!drawn.reserve(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        if (!finite(points[i])) return true;
        drawn.push(pointOf(points[i]));
    }
    Point low, high;
    boundsOf(points, n, &low, &high);
    if (!shows(low, high)) return true;
    // Points that do not complete a segment are cut off: n = 6 gives 6 - 5 % 3 = 4, while n = 7
    // stays 7. They were still counted in the visibility box above, and one that is not finite
    // drops the curve.
    return builder_.addSpline(drawn.data(), static_cast<int32_t>(n - (n - 1) % 3), stroke.pen);
}

// Exact mode hands over to path. Otherwise a quadrilateral inside the view is one polygon, and one
// that crosses the edge is taken apart into fill pieces and outline segments.
bool Painter::quad(const Point (&corners)[4], const Stroke& stroke, const Fill& fill) {
    if (exact_) {
        static constexpr uint8_t kTypes[4] = {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO,
                                              VEC_PT_LINETO | VEC_PT_CLOSEFIGURE};
        return path(corners, kTypes, 4, stroke, fill, false);
    }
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
        // Each of the view's four sides can add at most one corner to a convex polygon, so four
        // corners grow to eight at most. Fewer than three left means there is no area to fill.
        Point cut[8];
        const uint32_t n = clipConvex(clip_, corners, 4, cut);
        if (fill.visible && n >= 3) {
            if (fill.opaqueBackground) {
                piecePen_ = nullPen();
                pieceBrush_ = solidBrush(fill.background);
                if (!addCutPiece(cut, n)) return false;
            }
            // The pieces of a solid fill are outlined in the fill's colour to hide the seams
            // between them; with another brush such a line would show as an edge.
            piecePen_ = fill.brush.lbStyle == kBrushSolid
                            ? LOGPEN{kPenSolid, {0, 0}, fill.brush.lbColor}
                            : nullPen();
            pieceBrush_ = fill.brush;
            if (!addCutPiece(cut, n)) return false;
        }
        for (int i = 0; i < 4; ++i) {
            // The outline follows the original corners, after the fill so that it lies on top, and
            // line clips each side. The view's edge is therefore not stroked, and an invisible
            // stroke adds nothing.
            if (!line(corners[i], corners[(i + 1) % 4], stroke)) return false;
        }
        return true;
    }
    VecPoint drawn[4];
    for (int i = 0; i < 4; ++i) drawn[i] = pointOf(corners[i]);
    // The background goes in as a polygon of its own before the hatch, because later objects are
    // drawn over earlier ones.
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
        // Each step covers two triangles of the fan, and a last single triangle repeats its end
        // corner. Five corners give 0 1 2 3 and then 0 3 4 4; three give 0 1 2 2. The fan fits
        // only a convex area, and piecePen_ and pieceBrush_ must be set beforehand.
        const Point& c = corners[i + 2 < n ? i + 2 : i + 1];
        VecPoint drawn[4] = {pointOf(corners[0]), pointOf(corners[i]), pointOf(corners[i + 1]),
                             pointOf(c)};
        if (!builder_.addPolygon(drawn, piecePen_, pieceBrush_)) return false;
    }
    return true;
}

// The callback cutIntoPieces runs for each piece, static so that it can be passed as a plain
// function with the painter as its context. Returning false stops the cutting, and pieceFailed_
// records that storage was the reason, so that drawPieces can tell this from an area too intricate
// to cut.
bool Painter::addPiece(void* painter, const Point (&corners)[4]) {
    auto* self = static_cast<Painter*>(painter);
    if (self->clipping_) {
        bool inside = true;
        for (const Point& c : corners) inside = inside && self->clip_.contains(c);
        if (!inside) {
            Point cut[8];
            const uint32_t n = clipConvex(self->clip_, corners, 4, cut);
            // A piece with nothing left in view counts as stored, so the cutting goes on with the
            // next one.
            self->pieceFailed_ = n >= 3 && !self->addCutPiece(cut, n);
            return !self->pieceFailed_;
        }
    }
    VecPoint drawn[4];
    for (int i = 0; i < 4; ++i) drawn[i] = self->pointOf(corners[i]);
    self->pieceFailed_ = !self->builder_.addPolygon(drawn, self->piecePen_, self->pieceBrush_);
    return !self->pieceFailed_;
}

// `approximated` is set but not cleared here, so the caller has to start it at false and can
// gather it over several fills.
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

// The pieces take their pen and brush from members, so these are set before each drawPieces call.
// An opaque background cuts the same outlines twice, first for the background and then for the
// brush.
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
    // Radii may come in negative from a mirrored picture, so their absolute values are used for
    // the box and the object alike. They are lengths, which is why they are neither turned with y
    // nor rounded. An ellipse partly in view is kept whole.
    if (!finite(center) || !std::isfinite(rx) || !std::isfinite(ry)) return true;
    if (!shows(Point{center.x - std::fabs(rx), center.y - std::fabs(ry)},
               Point{center.x + std::fabs(rx), center.y + std::fabs(ry)})) {
        return true;
    }
    const VecPoint c = pointOf(center);
    const VecPoint radii{drawingCoordinate(std::fabs(rx)), drawingCoordinate(std::fabs(ry)), 0.0f,
                         0};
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
    // The box is that of the whole ellipse, so an arc may be kept although the part it covers lies
    // out of view. The centre and both ends go through pointOf, so they are turned together and
    // the arc keeps its direction as seen.
    if (!shows(Point{center.x - std::fabs(rx), center.y - std::fabs(ry)},
               Point{center.x + std::fabs(rx), center.y + std::fabs(ry)})) {
        return true;
    }
    const VecPoint radii{drawingCoordinate(std::fabs(rx)), drawingCoordinate(std::fabs(ry)), 0.0f,
                         0};
    return builder_.addArc(pointOf(center), radii, pointOf(start), pointOf(end), stroke.pen,
                           nullBrush());
}

bool Painter::text(Point position, Point size, int32_t angle, COLORREF color, const char* text,
                   const LOGFONTA& font) {
    // The null test has to come before the first character is read. Empty texts end here, so
    // frameCorner does not use this method.
    if (!finite(position) || text == nullptr || text[0] == '\0') return true;
    // The cell, turned by the angle, must reach into the view.
    const double a = angle * kPi / 180;
    // The angle is in whole degrees, counterclockwise as seen, hence the minus sign with y
    // pointing down. A 40 by 10 cell at (100, 100) turned by 90 has along = (0, -40) and down =
    // (10, 0), so its corners are (100, 100), (100, 60), (110, 60) and (110, 100).
    const Point along{std::cos(a) * size.x, -std::sin(a) * size.x};
    const Point down{std::sin(a) * size.y, std::cos(a) * size.y};
    const Point cell[4] = {position,
                           {position.x + along.x, position.y + along.y},
                           {position.x + along.x + down.x, position.y + along.y + down.y},
                           {position.x + down.x, position.y + down.y}};
    Point low, high;
    boundsOf(cell, 4, &low, &high);
    if (!shows(low, high)) return true;
    const VecPoint extent{drawingCoordinate(size.x), drawingCoordinate(size.y), 0.0f, 0};
    return builder_.addText(pointOf(position), extent, angle, color, text, font);
}

// The corner is not tested against the view, because it has to count towards the drawing's extent
// wherever it lies.
bool Painter::frameCorner(Point corner) {
    if (!finite(corner)) return true;
    LOGFONTA font;
    // Clearing the whole structure makes the font of both corners identical and leaves no field
    // unset.
    std::memset(&font, 0, sizeof font);
    return builder_.addText(pointOf(corner), VecPoint{0, 0, 0, 0}, 0, 0, "", font);
}

}  // namespace vec::playback
