// shape_distance.cpp: distances from a point to a drawn figure and the tests of a figure against
// a band (see drawn_shape.h). Curves (elliptical arcs and Bezier segments) are measured piece by
// piece: each piece is its chord with a bound on how far the curve strays from it, and a piece
// is split only while it could still change the answer, so a measure costs a few dozen chords
// at any size.
#include <cmath>

#include "geometry/degrees.h"
#include "hittest/drawn_shape.h"
#include "model/drawing.h"

namespace vec {
namespace {

// Pieces are split until they stray from their chord by no more than this many pixels.
constexpr double kPrecision = 1.0 / 256;
// An ellipse starts as pieces of at most an eighth of a half turn, which stray by about 2 % of
// the radius; the deepest split of a piece is bounded so that no input can loop for long.
constexpr double kFirstPieceSweep = kPi / 8;
constexpr int kDeepestSplit = 48;
constexpr int kStackSize = 2 * kDeepestSplit + 64;

double distanceBetween(PlanePoint a, PlanePoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- Pieces of curves --------------------------------------------------------------------------

// A piece of an elliptical arc: its parameters run from t0 to t1.
struct ArcPiece {
    double t0;
    double t1;
    int depth;
};

struct ArcCurve {
    PlanePoint center;
    double rx;
    double ry;

    PlanePoint at(double t) const {
        return PlanePoint{center.x + rx * std::cos(t), center.y - ry * std::sin(t)};
    }
    PlanePoint start(const ArcPiece& p) const { return at(p.t0); }
    PlanePoint end(const ArcPiece& p) const { return at(p.t1); }
    // The arc is an affine image of a circle's: the circle's sagitta, scaled by the larger
    // radius, bounds how far it leaves the chord.
    double stray(const ArcPiece& p) const {
        return std::fmax(rx, ry) * (1 - std::cos((p.t1 - p.t0) / 2));
    }
    void split(const ArcPiece& p, ArcPiece* a, ArcPiece* b) const {
        const double middle = (p.t0 + p.t1) / 2;
        *a = ArcPiece{p.t0, middle, p.depth + 1};
        *b = ArcPiece{middle, p.t1, p.depth + 1};
    }
};

struct BezierPiece {
    BezierSegment segment;
    int depth;
};

struct BezierCurve {
    PlanePoint start(const BezierPiece& p) const { return p.segment.p[0]; }
    PlanePoint end(const BezierPiece& p) const { return p.segment.p[3]; }
    double stray(const BezierPiece& p) const { return vecBezierStray(p.segment); }
    void split(const BezierPiece& p, BezierPiece* a, BezierPiece* b) const {
        vecSplitBezier(p.segment, &a->segment, &b->segment);
        a->depth = b->depth = p.depth + 1;
    }
};

// A depth-first walk over pieces. `lower(start, end, stray)` gives a lower bound of the piece's
// value and `exact(start, end)` the value of its chord (of a point when both are one); the walk
// keeps the smallest value seen, below `best` as given, passes over pieces whose bound cannot beat
// it, and ends as soon as `done(best)` says the answer is known.
template <class Curve, class Piece, class Lower, class Exact, class Done>
double smallestOver(const Curve& curve, const Piece* first, int count, double best, Lower&& lower,
                    Exact&& exact, Done&& done) {
    Piece stack[kStackSize];
    for (int i = 0; i < count; ++i) {
        int top = 0;
        stack[top++] = first[i];
        while (top > 0) {
            const Piece piece = stack[--top];
            const PlanePoint a = curve.start(piece);
            const PlanePoint b = curve.end(piece);
            const double stray = curve.stray(piece);
            if (!(lower(a, b, stray) < best)) continue;
            // The ends lie on the curve itself.
            best = std::fmin(best, std::fmin(exact(a, a), exact(b, b)));
            if (done(best)) return best;
            if (stray <= kPrecision || piece.depth >= kDeepestSplit || top + 2 > kStackSize) {
                best = std::fmin(best, exact(a, b));
                if (done(best)) return best;
                continue;
            }
            Piece left, right;
            curve.split(piece, &left, &right);
            stack[top++] = right;
            stack[top++] = left;
        }
    }
    return best;
}

// The pieces an arc starts as.
int firstArcPieces(const DrawnShape& shape, ArcPiece* pieces, int room) {
    int count = static_cast<int>(std::ceil(shape.sweep / kFirstPieceSweep));
    if (count < 1) count = 1;
    if (count > room) count = room;
    for (int i = 0; i < count; ++i) {
        pieces[i] = ArcPiece{shape.startAngle + shape.sweep * i / count,
                             shape.startAngle + shape.sweep * (i + 1) / count, 0};
    }
    return count;
}

// Calls visit(segment) for each Bezier segment of a spline shape, projected as the renderer
// projects it; stops when visit returns false.
template <class Visit>
void forEachBezier(const DrawnShape& shape, Visit&& visit) {
    const VecSplineObject& spline = *shape.spline;
    const ViewPass& view = shape.pass->view;
    PlanePoint previous{0, 0};
    for (int32_t i = 0; i + 3 < spline.pointCount; i += 3) {
        BezierSegment segment;
        for (int k = i == 0 ? 0 : 1; k < 4; ++k) {
            POINT device{0, 0};
            const VecPoint* vertex = vecVertexAt(view.handle, spline.vertexIndices[i + k]);
            if (vertex != nullptr) vecLogicalToPhysical(view, &device, vertex);
            segment.p[k] = PlanePoint{static_cast<double>(device.x), static_cast<double>(device.y)};
        }
        if (i > 0) segment.p[0] = previous;
        previous = segment.p[3];
        if (!visit(segment)) return;
    }
}

// The smallest value over the shape's outline, as smallestOver finds it, for straight outlines
// by their segments and for curves by their pieces.
template <class Lower, class Exact, class Done>
double smallestOverOutline(const DrawnShape& shape, double best, Lower&& lower, Exact&& exact,
                           Done&& done) {
    switch (shape.outline) {
        case DrawnShape::Outline::kDot:
            return std::fmin(best, exact(shape.corner[0], shape.corner[0]));
        case DrawnShape::Outline::kCorners: {
            const int32_t n = shape.cornerCount;
            const int32_t edges = shape.closed ? n : n - 1;
            for (int32_t i = 0; i < edges; ++i) {
                best = std::fmin(best, exact(shape.corner[i], shape.corner[(i + 1) % n]));
                if (done(best)) return best;
            }
            return best;
        }
        case DrawnShape::Outline::kEllipse: {
            ArcPiece pieces[32];
            const int count = firstArcPieces(shape, pieces, 32);
            const ArcCurve curve{shape.center, shape.rx, shape.ry};
            return smallestOver(curve, pieces, count, best, lower, exact, done);
        }
        case DrawnShape::Outline::kSpline: {
            const BezierCurve curve;
            forEachBezier(shape, [&](const BezierSegment& segment) {
                const BezierPiece piece{segment, 0};
                best = smallestOver(curve, &piece, 1, best, lower, exact, done);
                return !done(best);
            });
            return best;
        }
        case DrawnShape::Outline::kPath:
        case DrawnShape::Outline::kMeshes:
            break;  // measured piece by piece (below)
    }
    return best;
}

// ---- Fills -------------------------------------------------------------------------------------

// Even-odd, as Polygon fills in the device context's default mode.
bool insideCorners(const DrawnShape& shape, PlanePoint p) {
    bool inside = false;
    const int32_t n = shape.cornerCount;
    for (int32_t i = 0, j = n - 1; i < n; j = i++) {
        const PlanePoint a = shape.corner[i];
        const PlanePoint b = shape.corner[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool insideFill(const DrawnShape& shape, PlanePoint p) {
    if (!shape.filled) return false;
    if (shape.outline == DrawnShape::Outline::kEllipse) {
        if (!(shape.rx > 0 && shape.ry > 0)) return false;
        const double x = (p.x - shape.center.x) / shape.rx;
        const double y = (p.y - shape.center.y) / shape.ry;
        return x * x + y * y <= 1;
    }
    return shape.outline == DrawnShape::Outline::kCorners && shape.closed &&
           insideCorners(shape, p);
}

// ---- Figures of pieces: paths and gradients ----------------------------------------------------

bool insidePathFill(const DrawnShape& shape, PlanePoint p) {
    return shape.filled &&
           vecInsideOutline(shape.pass->view, vecOutlineOfPath(*shape.path), shape.fillRule, p);
}

// Calls visit(piece) for every piece of the painted figure but a path's fill: a path's stroke,
// a gradient's meshes. Stops when visit returns false.
template <class Visit>
void forEachPiece(const DrawnShape& shape, Visit&& visit) {
    auto call = [](const FigurePiece& piece, void* context) {
        return (*static_cast<Visit*>(context))(piece);
    };
    if (shape.outline == DrawnShape::Outline::kMeshes) {
        vecForEachMeshPiece(shape.pass->view, *shape.gradient, call, &visit);
    } else if (shape.stroked) {
        vecForEachStrokePiece(shape.pass->view, vecOutlineOfPath(*shape.path), shape.style, call,
                              &visit);
    }
}

// Calls visit(a, b) for every edge of a path's fill; stops when visit returns false.
template <class Visit>
void forEachFillEdge(const DrawnShape& shape, Visit&& visit) {
    auto call = [](PlanePoint a, PlanePoint b, void* context) {
        return (*static_cast<Visit*>(context))(a, b);
    };
    vecForEachFillEdge(shape.pass->view, vecOutlineOfPath(*shape.path), call, &visit);
}

double distanceToPieces(const DrawnShape& shape, PlanePoint p) {
    if (shape.outline == DrawnShape::Outline::kPath && insidePathFill(shape, p)) return 0;
    double best = INFINITY;
    forEachPiece(shape, [&](const FigurePiece& piece) {
        best = std::fmin(best, vecDistanceToPiece(piece, p));
        return best > 0;
    });
    if (shape.outline == DrawnShape::Outline::kPath && shape.filled && !shape.stroked) {
        forEachFillEdge(shape, [&](PlanePoint a, PlanePoint b) {
            best = std::fmin(best, vecDistanceToSegment(p, a, b));
            return best > 0;
        });
    }
    return best;
}

// ---- Bands -------------------------------------------------------------------------------------

double across(const Band& band, int edge, PlanePoint p) {
    return band.normal[edge].x * p.x + band.normal[edge].y * p.y - band.offset[edge];
}

// Whether the segment from a to b meets the band: what is left of it after cutting away the
// outside of each edge in turn.
bool segmentMeetsBand(const Band& band, PlanePoint a, PlanePoint b) {
    double low = 0;
    double high = 1;
    for (int i = 0; i < 4; ++i) {
        const double from = across(band, i, a);
        const double to = across(band, i, b);
        if (from < 0 && to < 0) return false;
        if (from < 0) low = std::fmax(low, from / (from - to));
        if (to < 0) high = std::fmin(high, from / (from - to));
        if (low > high) return false;
    }
    return true;
}

double segmentToSegment(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
    return std::fmin(std::fmin(vecDistanceToSegment(a, c, d), vecDistanceToSegment(b, c, d)),
                     std::fmin(vecDistanceToSegment(c, a, b), vecDistanceToSegment(d, a, b)));
}

double segmentToBand(const Band& band, PlanePoint a, PlanePoint b) {
    if (segmentMeetsBand(band, a, b)) return 0;
    double nearest = INFINITY;
    for (int i = 0; i < 4; ++i) {
        nearest =
            std::fmin(nearest, segmentToSegment(a, b, band.corner[i], band.corner[(i + 1) % 4]));
    }
    return nearest;
}

bool insideBand(const Band& band, PlanePoint p, double by) {
    for (int i = 0; i < 4; ++i) {
        if (!(across(band, i, p) >= by)) return false;
    }
    return true;
}

bool pieceMeetsBand(const Band& band, const FigurePiece& piece) {
    if (piece.count == 0) {
        if (insideBand(band, piece.center, 0)) return true;
        for (int i = 0; i < 4; ++i) {
            if (vecDistanceToSegment(piece.center, band.corner[i], band.corner[(i + 1) % 4]) <=
                piece.radius) {
                return true;
            }
        }
        return false;
    }
    if (vecDistanceToPiece(piece, band.corner[0]) == 0) return true;
    for (int32_t k = 0; k < piece.count; ++k) {
        if (segmentMeetsBand(band, piece.corner[k], piece.corner[(k + 1) % piece.count])) {
            return true;
        }
    }
    return false;
}

bool pieceInsideBand(const Band& band, const FigurePiece& piece) {
    if (piece.count == 0) return insideBand(band, piece.center, piece.radius);
    for (int32_t k = 0; k < piece.count; ++k) {
        if (!insideBand(band, piece.corner[k], 0)) return false;
    }
    return true;
}

bool piecesTouchBand(const DrawnShape& shape, const Band& band) {
    if (shape.outline == DrawnShape::Outline::kPath && shape.filled) {
        if (insidePathFill(shape, band.corner[0])) return true;
        bool meets = false;
        forEachFillEdge(shape, [&](PlanePoint a, PlanePoint b) {
            meets = segmentMeetsBand(band, a, b);
            return !meets;
        });
        if (meets) return true;
    }
    bool meets = false;
    forEachPiece(shape, [&](const FigurePiece& piece) {
        meets = pieceMeetsBand(band, piece);
        return !meets;
    });
    return meets;
}

// A path's fill lies in the hull of its outline, which its stroke covers when it has one.
bool piecesInsideBand(const DrawnShape& shape, const Band& band) {
    bool inside = true;
    if (shape.outline == DrawnShape::Outline::kPath && !shape.stroked) {
        forEachFillEdge(shape, [&](PlanePoint a, PlanePoint) {
            inside = insideBand(band, a, 0);
            return inside;
        });
        return inside;
    }
    forEachPiece(shape, [&](const FigurePiece& piece) {
        inside = pieceInsideBand(band, piece);
        return inside;
    });
    return inside;
}

bool madeOfPieces(const DrawnShape& shape) {
    return shape.outline == DrawnShape::Outline::kPath ||
           shape.outline == DrawnShape::Outline::kMeshes;
}

}  // namespace

double vecDistanceToShape(const DrawnShape& shape, PlanePoint p, double limit) {
    if (madeOfPieces(shape)) return distanceToPieces(shape, p);
    if (insideFill(shape, p)) return 0;
    // Only outline distances up to the limit plus the stroke need to be exact.
    const double reach = limit + shape.halfWidth;
    const double beyond = reach + 1;
    const double outline = smallestOverOutline(
        shape, beyond,
        [&](PlanePoint a, PlanePoint b, double stray) {
            return vecDistanceToSegment(p, a, b) - stray;
        },
        [&](PlanePoint a, PlanePoint b) { return vecDistanceToSegment(p, a, b); },
        [&](double best) { return best <= 0; });
    const double distance = outline - shape.halfWidth;
    return distance > 0 ? distance : 0;
}

bool vecPointInBand(const Band& band, PlanePoint p) {
    return insideBand(band, p, 0);
}

bool vecMakeBand(PlanePoint a, PlanePoint b, PlanePoint c, Band* band) {
    const PlanePoint d{a.x + c.x - b.x, a.y + c.y - b.y};
    band->corner[0] = a;
    band->corner[1] = b;
    band->corner[2] = c;
    band->corner[3] = d;
    const double area = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (!std::isfinite(area) || !std::isfinite(d.x) || !std::isfinite(d.y) || area == 0) {
        return false;
    }
    // The inward side of each edge is to its left when the corners turn one way, to its right
    // when they turn the other.
    const double side = area > 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i) {
        const PlanePoint from = band->corner[i];
        const PlanePoint to = band->corner[(i + 1) % 4];
        const double length = distanceBetween(from, to);
        const PlanePoint normal{-(to.y - from.y) / length * side, (to.x - from.x) / length * side};
        band->normal[i] = normal;
        band->offset[i] = normal.x * from.x + normal.y * from.y;
    }
    return true;
}

bool vecShapeTouchesBand(const DrawnShape& shape, const Band& band) {
    if (madeOfPieces(shape)) return piecesTouchBand(shape, band);
    if (insideFill(shape, band.corner[0])) return true;
    const double reach = shape.stroked ? shape.halfWidth : 0.0;
    const double nearest = smallestOverOutline(
        shape, reach + 1,
        [&](PlanePoint a, PlanePoint b, double stray) { return segmentToBand(band, a, b) - stray; },
        [&](PlanePoint a, PlanePoint b) { return segmentToBand(band, a, b); },
        [&](double best) { return best <= reach; });
    return nearest <= reach;
}

bool vecShapeInsideBand(const DrawnShape& shape, const Band& band) {
    if (madeOfPieces(shape)) return piecesInsideBand(shape, band);
    // A fill lies within the hull of its outline, and the band is convex: the outline decides,
    // with the stroke around it. Each edge is tested apart, by the lowest its outline reaches.
    const double reach = shape.stroked ? shape.halfWidth : 0.0;
    for (int i = 0; i < 4; ++i) {
        const double lowest = smallestOverOutline(
            shape, reach,
            [&](PlanePoint a, PlanePoint b, double stray) {
                return std::fmin(across(band, i, a), across(band, i, b)) - stray;
            },
            [&](PlanePoint a, PlanePoint b) {
                return std::fmin(across(band, i, a), across(band, i, b));
            },
            [&](double best) { return best < reach; });
        if (!(lowest >= reach)) return false;
    }
    return true;
}

}  // namespace vec
