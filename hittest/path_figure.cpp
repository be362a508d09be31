// path_figure.cpp: walking an outline's sub-paths in device space, and what is built on the
// walk: the fill's edges and inside test, the stroke's pieces, a gradient's meshes and a
// placed text's box (see path_figure.h).
#include "hittest/path_figure.h"

#include <cmath>

#include "geometry/degrees.h"
#include "model/drawing.h"

namespace vec {
namespace {

// Curves are cut into chords that stray from the curve by at most this many pixels; the
// deepest split is bounded so that no control point can make the walk run long.
constexpr double kFlatness = 1.0 / 8;
constexpr int kDeepestSplit = 16;
// Escapements come in tenths of a degree: 900 * kPi / 1800 is a quarter turn.
constexpr double kTenthDegree = kPi / 1800;

// The projected position is a whole-numbered POINT, so repeated vertices, and different vertices
// that land on one pixel, compare exactly equal in samePoint.
PlanePoint devicePointOf(const ViewPass& pass, const VecPoint& vertex) {
    POINT device{0, 0};
    vecLogicalToPhysical(pass, &device, &vertex);
    return PlanePoint{static_cast<double>(device.x), static_cast<double>(device.y)};
}

bool samePoint(PlanePoint a, PlanePoint b) {
    return a.x == b.x && a.y == b.y;
}

// Feeds the sub-paths of the outline to the sink: begin(first point), lineTo(point, smooth)
// for each point after it (smooth between the chords of one curve), end(closed). Stops once
// the sink's `stopped` is set. A vertex that does not exist ends the walk: such an outline is
// not drawn, and vecOutlineProjects says so beforehand.
template <class Sink>
void walkOutline(const ViewPass& pass, const OutlineSource& source, Sink& sink) {
    const int32_t n = source.pointCount;
    if (source.vertexIndices == nullptr || n <= 0) return;
    bool open = false;
    PlanePoint current{0, 0};
    int32_t i = 0;
    while (i < n && !sink.stopped) {
        const VecPoint* vertex = vecVertexAt(pass.handle, source.vertexIndices[i]);
        if (vertex == nullptr) return;
        // Without a type array each point counts as a line, so the whole outline is a single open
        // sub-path.
        const uint8_t type = source.types != nullptr ? source.types[i] : VEC_PT_LINETO;
        const uint8_t kind = type & static_cast<uint8_t>(~VEC_PT_CLOSEFIGURE);
        const PlanePoint p = devicePointOf(pass, *vertex);
        // A point that arrives while no sub-path is open starts one whatever its type, which
        // covers the first point and the one after a closed figure. The close flag of such a
        // starting point is not looked at.
        if (!open || kind == VEC_PT_MOVETO) {
            if (open) sink.end(false);
            if (sink.stopped) return;
            sink.begin(p);
            current = p;
            open = true;
            ++i;
            continue;
        }
        bool closes = (type & VEC_PT_CLOSEFIGURE) != 0;
        // A curve needs three Bezier points in a row; a shorter run goes on by straight lines.
        // Without types the kind is a line, so inside this branch source.types is not null.
        if (kind == VEC_PT_BEZIERTO && i + 2 < n &&
            (source.types == nullptr ||
             ((source.types[i + 1] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_BEZIERTO &&
              (source.types[i + 2] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_BEZIERTO))) {
            const VecPoint* second = vecVertexAt(pass.handle, source.vertexIndices[i + 1]);
            const VecPoint* third = vecVertexAt(pass.handle, source.vertexIndices[i + 2]);
            if (second == nullptr || third == nullptr) return;
            // The curve closes its figure by the flag on its end point; flags on the two control
            // points have no effect.
            closes = (source.types[i + 2] & VEC_PT_CLOSEFIGURE) != 0;
            // Splitting takes one piece off the stack and puts two back, so each level adds one
            // entry: at depth 16 at most 17 pieces wait, which fits the 18 places. Raising
            // kDeepestSplit grows both arrays with it.
            BezierSegment stack[kDeepestSplit + 2];
            int depth[kDeepestSplit + 2];
            int top = 0;
            stack[top] = BezierSegment{
                {current, p, devicePointOf(pass, *second), devicePointOf(pass, *third)}};
            depth[top++] = 0;
            // Kept now because the loop overwrites stack[0]; the next segment has to start from
            // the curve's own end point.
            const PlanePoint end = stack[0].p[3];
            while (top > 0 && !sink.stopped) {
                const BezierSegment piece = stack[--top];
                const int d = depth[top];
                // The depth limit accepts a piece even if it still strays, which bounds one curve
                // to 2^16 chords.
                if (d >= kDeepestSplit || vecBezierStray(piece) <= kFlatness) {
                    // While pieces are still waiting, the chord's end lies inside the curve and is
                    // smooth. The last chord passes false, so the corner where the curve meets the
                    // next segment gets the pen's real join.
                    sink.lineTo(piece.p[3], top > 0);
                    continue;
                }
                BezierSegment first, second;
                vecSplitBezier(piece, &first, &second);
                // The second half goes in first so that the first half comes out next; the chords
                // then reach the sink in order from start to end.
                stack[top] = second;
                depth[top++] = d + 1;
                stack[top] = first;
                depth[top++] = d + 1;
            }
            current = end;
            i += 3;
        } else {
            sink.lineTo(p, false);
            current = p;
            ++i;
        }
        if (closes && !sink.stopped) {
            sink.end(true);
            open = false;
        }
    }
    // An outline that runs out without a close flag still ends its sub-path, which gives the fill
    // its closing edge and the stroke its caps.
    if (open && !sink.stopped) sink.end(false);
}

// ---- Fill edges --------------------------------------------------------------------------------

struct EdgeSink {
    bool (*visit)(PlanePoint, PlanePoint, void*);
    void* context;
    bool stopped = false;
    PlanePoint first{0, 0};
    PlanePoint last{0, 0};

    void begin(PlanePoint p) { first = last = p; }
    // Edges of no length are dropped. The smooth flag has no meaning for a fill.
    void lineTo(PlanePoint p, bool) {
        if (!samePoint(p, last) && !visit(last, p, context)) stopped = true;
        last = p;
    }
    // The closed flag is ignored because a fill closes every sub-path: the edge back to the first
    // point is added unless the outline already returned there.
    void end(bool) {
        if (!samePoint(first, last) && !visit(last, first, context)) stopped = true;
        last = first;
    }
};

struct Crossings {
    PlanePoint p;
    int32_t crossings;
    int32_t winding;
};

// Counts the edges that a ray from p towards growing x crosses, both as a plain number and signed
// by direction. It returns true throughout, since stopping early would falsify both counts.
bool countCrossing(PlanePoint a, PlanePoint b, void* context) {
    auto& c = *static_cast<Crossings*>(context);
    const PlanePoint p = c.p;
    // Comparing both ends with the same strict test counts a shared corner once: for p.y = 5, the
    // edge from y 0 to 5 is not crossed and the one from 5 to 10 is. Horizontal edges never pass,
    // so the division below has no zero divisor.
    if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        // Strict, so that left edges are in and right edges out. For a square from x 0 to 10, a
        // point at x = 0 crosses only the right edge and is in; one at x = 10 crosses none and is
        // out.
        if (p.x < x) {
            ++c.crossings;
            c.winding += b.y > a.y ? 1 : -1;
        }
    }
    return true;
}

// ---- Stroke pieces -----------------------------------------------------------------------------

PlanePoint unit(PlanePoint from, PlanePoint to) {
    // The two points must differ, or this divides zero by zero. lineTo drops repeated points
    // before calling, and the miter calls it only when its two normals do not cancel out.
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    return PlanePoint{(to.x - from.x) / length, (to.y - from.y) / length};
}

PlanePoint offset(PlanePoint p, PlanePoint direction, double distance) {
    return PlanePoint{p.x + direction.x * distance, p.y + direction.y * distance};
}

// The left normal of a direction.
PlanePoint normalOf(PlanePoint d) {
    return PlanePoint{-d.y, d.x};
}

// Turns the walk into convex pieces. It remembers the previous segment's direction, because a join
// can be drawn only once the next segment is known, and the first direction, because a closed
// figure joins there at the very end.
struct StrokeSink {
    StrokeStyle style;
    bool (*visit)(const FigurePiece&, void*);
    void* context;
    bool stopped = false;
    PlanePoint first{0, 0};
    PlanePoint last{0, 0};
    bool lastSmooth = false;
    bool anySegment = false;
    PlanePoint firstDirection{0, 0};
    PlanePoint lastDirection{0, 0};

    void emit(const FigurePiece& piece) {
        // One step of the walk can emit several pieces, so the flag is tested here too: after
        // visit returns false it is not called again.
        if (!stopped && !visit(piece, context)) stopped = true;
    }
    void disk(PlanePoint c) {
        FigurePiece piece{};
        piece.center = c;
        piece.radius = style.halfWidth;
        emit(piece);
    }
    void quad(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
        emit(FigurePiece{4, {a, b, c, d}, {0, 0}, 0});
    }
    // The segment's rectangle, with d its unit direction. With a half width of 2, the segment
    // (0,0) to (10,0) gives (0,2), (10,2), (10,-2), (0,-2).
    void body(PlanePoint a, PlanePoint b, PlanePoint d) {
        const PlanePoint n = normalOf(d);
        const double h = style.halfWidth;
        quad(offset(a, n, h), offset(b, n, h), offset(b, n, -h), offset(a, n, -h));
    }
    void cap(PlanePoint at, PlanePoint outward) {
        switch (style.cap) {
            case StrokeCap::kRound:
                disk(at);
                break;
            case StrokeCap::kSquare: {
                const PlanePoint n = normalOf(outward);
                const double h = style.halfWidth;
                const PlanePoint beyond = offset(at, outward, h);
                quad(offset(at, n, h), offset(beyond, n, h), offset(beyond, n, -h),
                     offset(at, n, -h));
                break;
            }
            case StrokeCap::kFlat:
                break;
        }
    }
    // Fills the gap that two bodies leave on the outer side of a corner. Both directions must be
    // unit vectors, as the miter takes the cosine between them from their normals.
    void join(PlanePoint at, PlanePoint in, PlanePoint out, bool smooth) {
        if (smooth || style.join == StrokeJoin::kRound) {
            disk(at);
            return;
        }
        const double cross = in.x * out.y - in.y * out.x;
        if (cross == 0) return;  // straight on, or back on itself where only a round join shows
        // The outer side of the corner is away from the way it turns.
        const double side = cross > 0 ? -1 : 1;
        const PlanePoint o1{normalOf(in).x * side, normalOf(in).y * side};
        const PlanePoint o2{normalOf(out).x * side, normalOf(out).y * side};
        const double h = style.halfWidth;
        const PlanePoint a = offset(at, o1, h);
        const PlanePoint b = offset(at, o2, h);
        if (style.join == StrokeJoin::kMiter) {
            // The half-angle formula, cos(t/2) = sqrt((1 + cos t) / 2); fmax keeps rounding from
            // giving a negative root. For a right-angled turn it is about 0.707, so the tip lies
            // 1.414 half widths from the corner: within a limit of 10, beyond a limit of 1.
            const double cosHalf = std::sqrt(std::fmax(0.0, (1 + o1.x * o2.x + o1.y * o2.y) / 2));
            if (cosHalf > 0 && 1 / cosHalf <= style.miterLimit) {
                const PlanePoint middle =
                    unit(PlanePoint{0, 0}, PlanePoint{o1.x + o2.x, o1.y + o2.y});
                quad(at, a, offset(at, middle, h / cosHalf), b);
                return;
            }
        }
        // The bevel, also used when a miter is too long. Its fourth corner merely fills the array,
        // as count is 3.
        emit(FigurePiece{3, {at, a, b, b}, {0, 0}, 0});
    }

    void begin(PlanePoint p) {
        first = last = p;
        lastSmooth = false;
        anySegment = false;
    }
    void lineTo(PlanePoint p, bool smooth) {
        // A repeated point has no direction to draw along. The corner stays smooth only if both
        // the earlier segment and this one were.
        if (samePoint(p, last)) {
            lastSmooth = lastSmooth && smooth;
            return;
        }
        const PlanePoint d = unit(last, p);
        body(last, p, d);
        // The join uses the previous segment's end, direction and smoothness, so these fields are
        // updated only after it.
        if (anySegment) {
            join(last, lastDirection, d, lastSmooth);
        } else {
            firstDirection = d;
        }
        anySegment = true;
        lastDirection = d;
        last = p;
        lastSmooth = smooth;
    }
    void end(bool closed) {
        if (!anySegment) return;
        if (closed) {
            // Closing draws the missing segment first, including its join at the last point. That
            // call also updates lastDirection, which the join at the start then needs.
            if (!samePoint(last, first)) lineTo(first, false);
            join(first, lastDirection, firstDirection, false);
        } else {
            // Caps point away from the line, so the one at the start takes the first direction
            // reversed.
            cap(first, PlanePoint{-firstDirection.x, -firstDirection.y});
            cap(last, lastDirection);
        }
        anySegment = false;
    }
};

// ---- Placed text metrics -----------------------------------------------------------------------

// Without the face's metrics, the text's box is taken from its height: the ascent 0.9 and the
// descent 0.22 of the em height, a cell height of 1.12 em, and characters half an em wide where
// neither advances nor a width are given.
constexpr double kAscent = 0.9;
constexpr double kDescent = 0.22;
constexpr double kAdvance = 0.5;

}  // namespace

// The result points into the path's own arrays, so the path must outlive it. An empty path gives
// an empty source, which walks nothing and does not project.
OutlineSource vecOutlineOfPath(const VecPathObject& path) {
    if (path.vertexIndices == nullptr || path.pointCount <= 0)
        return OutlineSource{nullptr, nullptr, 0};
    return OutlineSource{path.vertexIndices, VEC_PATH_TYPES(path.vertexIndices, path.pointCount),
                         path.pointCount};
}

OutlineSource vecOutlineOfClip(const VecClipObject& clip) {
    if (clip.vertexIndices == nullptr || clip.pointCount <= 0)
        return OutlineSource{nullptr, nullptr, 0};
    return OutlineSource{clip.vertexIndices, VEC_PATH_TYPES(clip.vertexIndices, clip.pointCount),
                         clip.pointCount};
}

bool vecOutlineProjects(const ViewPass& pass, const OutlineSource& source) {
    if (source.vertexIndices == nullptr || source.pointCount <= 0) return false;
    // Checked ahead of the walk, because a walk that meets a missing vertex has already handed
    // earlier edges or pieces to its visitor.
    for (int32_t i = 0; i < source.pointCount; ++i) {
        if (vecVertexAt(pass.handle, source.vertexIndices[i]) == nullptr) return false;
    }
    return true;
}

void vecForEachFillEdge(const ViewPass& pass, const OutlineSource& source,
                        bool (*visit)(PlanePoint a, PlanePoint b, void*), void* context) {
    EdgeSink sink{visit, context};
    walkOutline(pass, source, sink);
}

bool vecInsideOutline(const ViewPass& pass, const OutlineSource& source, int32_t fillRule,
                      PlanePoint p) {
    Crossings c{p, 0, 0};
    vecForEachFillEdge(pass, source, countCrossing, &c);
    // For two nested squares drawn in the same direction, a point in the inner one has winding 2
    // and 2 crossings: inside by the winding rule, outside by the alternate rule.
    return fillRule == VEC_FILL_WINDING ? c.winding != 0 : (c.crossings & 1) != 0;
}

void vecForEachStrokePiece(const ViewPass& pass, const OutlineSource& source,
                           const StrokeStyle& style, bool (*visit)(const FigurePiece&, void*),
                           void* context) {
    StrokeSink sink{style, visit, context};
    walkOutline(pass, source, sink);
}

bool vecMeshesProject(const ViewPass& pass, const VecGradientObject& gradient) {
    bool any = false;
    // The visitor returns false at once, so the search ends at the first mesh that yields a piece;
    // with none, the result stays false.
    vecForEachMeshPiece(
        pass, gradient,
        [](const FigurePiece&, void* context) {
            *static_cast<bool*>(context) = true;
            return false;
        },
        &any);
    return any;
}

void vecForEachMeshPiece(const ViewPass& pass, const VecGradientObject& gradient,
                         bool (*visit)(const FigurePiece&, void*), void* context) {
    if (gradient.vertexIndices == nullptr || gradient.vertexCount <= 0 || gradient.meshCount <= 0) {
        return;
    }
    const bool triangles = gradient.mode == VEC_GRADIENT_TRIANGLE;
    if (!triangles && gradient.mode != VEC_GRADIENT_RECT_H &&
        gradient.mode != VEC_GRADIENT_RECT_V) {
        return;
    }
    const int32_t per = triangles ? 3 : 2;
    const uint32_t* meshes = VEC_GRADIENT_MESHES(&gradient);
    for (int32_t m = 0; m < gradient.meshCount; ++m) {
        const VecPoint* v[3] = {nullptr, nullptr, nullptr};
        bool valid = true;
        for (int32_t k = 0; k < per; ++k) {
            // Meshes lie one after another, `per` entries each. An entry is a position in the
            // gradient's vertexIndices, which in turn names the drawing's vertex, so both steps
            // are checked. The product is formed in size_t rather than in 32 bits.
            const uint32_t position = meshes[static_cast<size_t>(m) * per + k];
            if (position >= static_cast<uint32_t>(gradient.vertexCount)) {
                valid = false;
                break;
            }
            v[k] = vecVertexAt(pass.handle, gradient.vertexIndices[position]);
            if (v[k] == nullptr) valid = false;
        }
        if (!valid) continue;
        FigurePiece piece{};
        if (triangles) {
            piece.count = 3;
            for (int k = 0; k < 3; ++k) piece.corner[k] = devicePointOf(pass, *v[k]);
        } else {
            const VecPoint& a = *v[0];
            const VecPoint& b = *v[1];
            // The two missing corners take their z from the vertex whose y they share: (0,0,1) and
            // (4,3,2) give (0,0,1), (4,0,1), (4,3,2), (0,3,2). Each corner is projected by itself,
            // so the piece need not be a rectangle on the device.
            const VecPoint corners[4] = {
                {a.x, a.y, a.z, 0}, {b.x, a.y, a.z, 0}, {b.x, b.y, b.z, 0}, {a.x, b.y, b.z, 0}};
            piece.count = 4;
            for (int k = 0; k < 4; ++k) piece.corner[k] = devicePointOf(pass, corners[k]);
        }
        if (!visit(piece, context)) return;
    }
}

double vecDistanceToPiece(const FigurePiece& piece, PlanePoint p) {
    if (piece.count == 0) {
        const double d = std::hypot(p.x - piece.center.x, p.y - piece.center.y) - piece.radius;
        return d > 0 ? d : 0;
    }
    bool positive = false;
    bool negative = false;
    double nearest = INFINITY;
    for (int32_t i = 0; i < piece.count; ++i) {
        const PlanePoint a = piece.corner[i];
        const PlanePoint b = piece.corner[(i + 1) % piece.count];
        // The sign tells on which side of the edge p lies. In a convex piece an inside point is on
        // the same side of all edges, whichever way round the corners run.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) positive = true;
        if (cross < 0) negative = true;
        nearest = std::fmin(nearest, vecDistanceToSegment(p, a, b));
    }
    // A piece flattened to a line or a point can give zero for every edge; then neither flag is
    // set and the distance to the nearest edge decides.
    if (!(positive && negative) && (positive || negative)) return 0;
    return nearest;
}

bool vecPlacedTextBox(const VecHandle& handle, const VecPlacedTextObject& text,
                      VecPoint corners[4]) {
    const VecPoint* position = vecVertexAt(&handle, text.positionVertex);
    const VecTextRun* run = text.run;
    if (position == nullptr || run == nullptr || run->length <= 0) return false;
    const double height = std::fabs(static_cast<double>(text.height));
    // A negative height is the em height itself, a positive one the cell height: -100 and 112 both
    // give an em of 100.
    const double em = text.height < 0 ? height : height / (kAscent + kDescent);
    // Along the baseline from the reference point: the box spans the lowest and highest
    // positions the advances reach.
    double low = 0;
    double high = 0;
    // Advances count only when there is one for each character; otherwise all characters get the
    // same width.
    if (run->advanceCount == run->length) {
        const float* advances = VEC_TEXT_RUN_ADVANCES(run);
        double at = 0;
        for (int32_t i = 0; i < run->length; ++i) {
            // Advances may be negative, so both extremes are tracked from the start at 0: 5, -8, 4
            // reach 5, -3, 1 and span -3 to 5.
            at += advances[i];
            low = std::fmin(low, at);
            high = std::fmax(high, at);
        }
    } else {
        const double each = text.width > 0 ? static_cast<double>(text.width) : kAdvance * em;
        high = each * run->length;
    }
    // The centre value serves as the mask and the result is compared whole; anything but centre or
    // right counts as left. A span of 0 to 40 becomes -20 to 20 centred, -40 to 0 right and stays
    // 0 to 40 left.
    const int32_t horizontal = text.align & VEC_ALIGN_CENTER;
    double shift = 0;
    if (horizontal == VEC_ALIGN_CENTER) {
        shift = -(low + high) / 2;
    } else if (horizontal == VEC_ALIGN_RIGHT) {
        shift = -high;
    } else {
        shift = -low;
    }
    double below = 0;  // how far the box reaches under the reference point, and above it
    double above = 0;
    // Masked the same way, with top as the remaining case. For an em of 100 the box reaches 90
    // above and 22 below on the baseline, 112 above at the bottom, 112 below at the top.
    const int32_t vertical = text.align & VEC_ALIGN_BASELINE;
    if (vertical == VEC_ALIGN_BASELINE) {
        below = kDescent * em;
        above = kAscent * em;
    } else if (vertical == VEC_ALIGN_BOTTOM) {
        above = (kAscent + kDescent) * em;
    } else {
        below = (kAscent + kDescent) * em;
    }
    // The escapement turns the baseline counterclockwise in the drawing, whose y grows upward.
    const double angle = text.escapement * kTenthDegree;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double along[2] = {low + shift, high + shift};
    const double across[2] = {above, -below};
    // Goes around the box: start and end of the upper side, then end and start of the lower. Any
    // other order could make the outline cross itself.
    const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const double u = along[order[k][0]];
        const double v = across[order[k][1]];
        // Turns the offset (u, v) about the reference point: at an escapement of 900, u = 10 and v
        // = 0 move the corner 10 up in y. All corners keep the reference point's z.
        corners[k] = VecPoint{static_cast<float>(position->x + u * c - v * s),
                              static_cast<float>(position->y + u * s + v * c), position->z, 0};
    }
    return true;
}

}  // namespace vec
