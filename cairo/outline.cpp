// outline.cpp: outlines collected and handed to Cairo (see outline.h).
#include "cairo/outline.h"

#include <cmath>

namespace vec::native {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Points within kNear of the origin go to Cairo as they are; farther ones are cut to kBox. Both
// lie far outside the largest image (32 767 pixels) and well inside Cairo's 24.8 range.
constexpr double kNear = 1 << 20;
// Twice kNear, or 2097152, where signed 24.8 numbers reach about 8388608. A far outline whose
// points all lie between the two limits takes the cutting path but comes out uncut.
constexpr double kBox = 1 << 21;
// The number of chords for one curve of a far outline. The count is fixed, whatever the curve's
// size.
constexpr int kFarCurvePieces = 64;

struct Point {
    double x, y;
};

struct Blocks {
    static void* reallocate(void* block, uint64_t bytes) {
        return vecReallocateBytes(block, bytes);
    }
    static void release(void* block) { vecReleaseBlock(block); }
};
using Points = GrowableArray<Point, Blocks, 16, 100>;

// A cubic Bézier curve in one coordinate: a at t = 0, d at t = 1, with b and c as control values.
double cubic(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// One edge of the box: keeps the side where `side(p)` is at least 0.
template <class Side, class Cross>
bool clipEdge(const Points& in, Points& out, Side side, Cross cross) {
    // The result is cleared before the input is read, so the two arrays must be different ones.
    out.clear();
    const uint32_t n = in.size();
    for (uint32_t i = 0; i < n; ++i) {
        const Point& a = in[i];
        // The index wraps, which makes the last point's edge run back to the first and treats the
        // figure as closed.
        const Point& b = in[(i + 1) % n];
        const bool aIn = side(a) >= 0, bIn = side(b) >= 0;
        if (aIn && !out.push(a)) return false;
        // A crossing is computed only when one end is inside and the other outside. The two ends
        // then differ in the tested coordinate, so the division in `cross` never has a zero
        // divisor.
        if (aIn != bIn && !out.push(cross(a, b))) return false;
    }
    return true;
}

// A closed figure cut to the box (Sutherland and Hodgman), then added to Cairo's path.
bool addClippedFigure(cairo_t* cr, Points& figure, Points& spare) {
    // The cut coordinate is set to the limit itself instead of being computed, so no rounding can
    // push it out of the box. From (0, 0) to (4194304, 100) with the limit 2097152, t is 0.5 and
    // the point is (2097152, 50).
    auto atX = [](double limit) {
        return [limit](const Point& a, const Point& b) {
            const double t = (limit - a.x) / (b.x - a.x);
            return Point{limit, a.y + t * (b.y - a.y)};
        };
    };
    auto atY = [](double limit) {
        return [limit](const Point& a, const Point& b) {
            const double t = (limit - a.y) / (b.y - a.y);
            return Point{a.x + t * (b.x - a.x), limit};
        };
    };
    // Each pass reads what the one before wrote, swapping the two arrays. With four passes the
    // result ends up in `figure`, which is what gets drawn; the caller's points are overwritten.
    if (!clipEdge(
            figure, spare, [](const Point& p) { return p.x + kBox; }, atX(-kBox)) ||
        !clipEdge(
            spare, figure, [](const Point& p) { return kBox - p.x; }, atX(kBox)) ||
        !clipEdge(
            figure, spare, [](const Point& p) { return p.y + kBox; }, atY(-kBox)) ||
        !clipEdge(
            spare, figure, [](const Point& p) { return kBox - p.y; }, atY(kBox))) {
        return false;
    }
    // Nothing is left of a figure wholly outside the box. That is a success, as false stands for a
    // failed allocation.
    if (figure.size() < 2) return true;
    cairo_move_to(cr, figure[0].x, figure[0].y);
    for (uint32_t i = 1; i < figure.size(); ++i) cairo_line_to(cr, figure[i].x, figure[i].y);
    cairo_close_path(cr);
    return true;
}

// One segment cut to the box (Liang and Barsky), added as a piece of its own.
void addClippedSegment(cairo_t* cr, Point a, Point b) {
    // t0 and t1 bound the part of the segment still inside. A negative p means the segment enters
    // across that side and can raise t0, a positive one that it leaves and can lower t1. From (0,
    // 0) to (4194304, 0) the right side gives t = 2097152 / 4194304, so t1 becomes 0.5 and the
    // piece ends at x = 2097152.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x + kBox, kBox - a.x, a.y + kBox, kBox - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is dropped if it lies beyond it, and
        // otherwise this side sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0) return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return;
            if (t < t1) t1 = t;
        }
    }
    cairo_move_to(cr, a.x + t0 * dx, a.y + t0 * dy);
    cairo_line_to(cr, a.x + t1 * dx, a.y + t1 * dy);
}

}  // namespace

// The test is negated so that NaN counts as far too. Coordinates that are not finite become 0,
// since the cutting couldn't compute with them. One far point marks the whole outline until
// clear().
bool Outline::add(double x, double y, Op op) {
    if (!(std::fabs(x) <= kNear && std::fabs(y) <= kNear)) {
        far_ = true;
        if (!std::isfinite(x)) x = 0;
        if (!std::isfinite(y)) y = 0;
    }
    return nodes_.push(Node{x, y, op});
}

// Closing an empty outline or closing twice adds nothing and succeeds. The zeros are placeholders
// that toCairo doesn't read.
bool Outline::close() {
    if (nodes_.empty() || nodes_.back().op == kClose) return true;
    return nodes_.push(Node{0, 0, kClose});
}

bool Outline::ellipse(double cx, double cy, double rx, double ry) {
    return arc(cx, cy, rx, ry, 0, 2 * kPi, true, true) && close();
}

bool Outline::arc(double cx, double cy, double rx, double ry, double a0, double a1, bool clockwise,
                  bool moveFirst) {
    // Clockwise on a screen whose y runs down is the direction of growing angles.
    double sweep = a1 - a0;
    // Angles wrap until the sweep has the sign of the direction, and a sweep of zero becomes a
    // full turn. From 0 to a quarter turn, clockwise gives pi/2 and counterclockwise gives -3pi/2.
    if (clockwise) {
        while (sweep <= 0) sweep += 2 * kPi;
    } else {
        while (sweep >= 0) sweep -= 2 * kPi;
    }
    if (std::fabs(sweep) > 2 * kPi) sweep = clockwise ? 2 * kPi : -2 * kPi;
    // One Bézier piece for each quarter turn begun: a full turn takes 4 and 3pi/2 takes 3. The
    // small subtraction stops a rounding error just above a whole number from adding a sliver of a
    // piece.
    const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9));
    const double step = sweep / (pieces > 0 ? pieces : 1);
    // The length of the control arms for a unit circle, about 0.5523 for a quarter turn. With a
    // negative step it turns negative too, which points the arms the other way round.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = a0;
    // Without moveFirst a line joins the current point to the start of the arc, so an arc can
    // continue a figure.
    bool ok = moveFirst ? moveTo(cx + rx * std::cos(a), cy + ry * std::sin(a))
                        : lineTo(cx + rx * std::cos(a), cy + ry * std::sin(a));
    for (int i = 0; ok && i < pieces; ++i) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        ok = curveTo(cx + rx * (ca - k * sa), cy + ry * (sa + k * ca), cx + rx * (cb + k * sb),
                     cy + ry * (sb - k * cb), cx + rx * cb, cy + ry * sb);
        a = b;
    }
    return ok;
}

bool Outline::toCairo(cairo_t* cr, bool forFill) const {
    cairo_new_path(cr);
    if (!far_) {
        for (uint32_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            switch (n.op) {
                case kMove:
                    cairo_move_to(cr, n.x, n.y);
                    break;
                case kLine:
                    cairo_line_to(cr, n.x, n.y);
                    break;
                case kControl:
                    // A curve takes three nodes in a row, as curveTo adds them, so the next two
                    // are read here and then skipped. An outline whose add failed midway may lack
                    // them and must not get this far.
                    cairo_curve_to(cr, n.x, n.y, nodes_[i + 1].x, nodes_[i + 1].y, nodes_[i + 2].x,
                                   nodes_[i + 2].y);
                    i += 2;
                    break;
                case kCurve:
                    break;
                case kClose:
                    cairo_close_path(cr);
                    break;
            }
        }
        return true;
    }
    // Far: every figure flattened, then cut.
    Points figure, spare;
    bool closed = false;
    // Draws the figure gathered so far and empties it for the next one. Filling drops figures of
    // fewer than three points, which enclose no area; stroking adds the edge back to the start
    // only when the figure was closed.
    auto flush = [&]() {
        bool ok = true;
        if (forFill) {
            if (figure.size() >= 3) ok = addClippedFigure(cr, figure, spare);
        } else {
            for (uint32_t i = 1; i < figure.size(); ++i) {
                addClippedSegment(cr, figure[i - 1], figure[i]);
            }
            if (closed && figure.size() >= 2) addClippedSegment(cr, figure.back(), figure[0]);
        }
        figure.clear();
        closed = false;
        return ok;
    };
    for (uint32_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        bool ok = true;
        switch (n.op) {
            case kMove:
                ok = flush() && figure.push(Point{n.x, n.y});
                break;
            case kLine:
                ok = figure.push(Point{n.x, n.y});
                break;
            case kControl: {
                // The start is copied, not referenced, because the pushes below may move the
                // array's block. With no point before it, the curve starts at its first control
                // point, as Cairo does.
                const Point p0 = figure.empty() ? Point{n.x, n.y} : figure.back();
                const Node& c2 = nodes_[i + 1];
                const Node& e = nodes_[i + 2];
                for (int k = 1; ok && k <= kFarCurvePieces; ++k) {
                    const double t = static_cast<double>(k) / kFarCurvePieces;
                    ok = figure.push(
                        Point{cubic(p0.x, n.x, c2.x, e.x, t), cubic(p0.y, n.y, c2.y, e.y, t)});
                }
                i += 2;
                break;
            }
            case kCurve:
                break;
            case kClose:
                closed = true;
                ok = flush();
                break;
        }
        if (!ok) return false;
    }
    // An open last figure has no close or move after it to trigger its drawing, so it is drawn
    // here.
    return flush();
}

}  // namespace vec::native
