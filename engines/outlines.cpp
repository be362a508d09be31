// outlines.cpp: curves flattened at the fineness the spline pieces use; strokes built piece by
// piece: a rectangle along each straight piece, a join at each corner inside a dash, a cap at
// each end of a dash or an open figure.
#include "outlines.h"

#include <cmath>

#include "kovec.h"
#include "tessellation.h"

namespace eng {
namespace {

// Turns a path's points into triangles in two steps. flattenFigures walks the point types,
// replaces curves by short straight pieces and notes where each figure lies in the shared point
// list. strokeFigures hands those ranges to one Stroker, which lays rectangles, joins and caps
// along the pieces and restarts the dash pattern at each figure. Output is appended to the
// caller's arrays, and a failed append travels back as false, leaving what was added before it in
// place. styleDashes gives patterns in multiples of the pen's width, which the caller scales
// before stroking.
constexpr double kPi = 3.14159265358979323846;

// Holds references to the shape and the output array, so both must outlive it. figure() resets the
// dash state, which lets one object stroke many figures; ok_ stays false once an append has
// failed.
class Stroker {
  public:
    Stroker(const StrokeShape& shape, KernelArray<DevicePoint>& out) : s_(shape), out_(out) {
        half_ = shape.width * 0.5;
    }

    bool figure(const DevicePoint* p, uint32_t n, bool closed) {
        // Repeated points make no direction: keep each distinct point once.
        KernelArray<DevicePoint> q;
        for (uint32_t i = 0; i < n; ++i) {
            if (q.size() > 0 && same(q[q.size() - 1], p[i])) continue;
            if (!q.push(p[i])) return false;
        }
        // A closed figure whose last point repeats its first would get a closing piece of length
        // 0, and the division that makes (ux, uy) below would give no direction.
        if (closed && q.size() > 1 && same(q[0], q[q.size() - 1])) q.resize(q.size() - 1);
        uint32_t m = q.size();
        if (m == 0) return true;
        if (m == 1) {
            // A figure of one point: a round or square cap's dot, as wide pens leave one.
            if (s_.cap == kCapFlat) return ok_;
            // Two caps in opposite directions: at width 4 the square halves reach 2 units to
            // either side of the point, while directed = false turns a round cap into a whole
            // disc.
            capAt(q[0], 1, 0, false);
            capAt(q[0], -1, 0, false);
            return ok_;
        }
        uint32_t pieces = closed ? m : m - 1;
        dashIndex_ = 0;
        dashLeft_ = s_.dashes != nullptr ? s_.dashes[0] : 0;
        on_ = true;
        bool started = false;  // inside a dash that has begun on an earlier piece
        for (uint32_t k = 0; k < pieces && ok_; ++k) {
            const DevicePoint& a = q[k];
            const DevicePoint& b = q[(k + 1) % m];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
            if (s_.dashes == nullptr) {
                bool openStart = !closed && k == 0, openEnd = !closed && k + 1 == pieces;
                rectangle(a, b, ux, uy);
                if (openStart) capAt(a, -ux, -uy, true);
                if (openEnd) capAt(b, ux, uy, true);
                if (!openEnd) joinAt(b, ux, uy, q[(k + 2) % m]);
                continue;
            }
            double at = 0;
            while (at < length && ok_) {
                // A step ends at the dash's end or the piece's end, whichever is nearer. With
                // dashes 3, 1 and a piece of 10 the steps are 3 on, 1 off, 3 on, 1 off, 2 on; the
                // 1 left of that dash is carried round the corner to the next piece.
                double step = std::fmin(dashLeft_, length - at);
                DevicePoint from{a.x + ux * at, a.y + uy * at};
                DevicePoint to{a.x + ux * (at + step), a.y + uy * (at + step)};
                if (on_) {
                    if (!started) capAt(from, -ux, -uy, true);
                    if (step > 0) rectangle(from, to, ux, uy);
                    started = true;
                }
                at += step;
                dashLeft_ -= step;
                if (dashLeft_ <= 1e-9) {
                    if (on_) capAt(to, ux, uy, true);
                    started = false;
                    nextDash();
                }
            }
            bool last = k + 1 == pieces;
            // A join belongs where a dash runs through the corner. A dash that ended exactly here
            // has already had its cap and cleared started, so it gets none.
            if (on_ && started) {
                if (!last || closed) joinAt(b, ux, uy, q[(k + 2) % m]);
                if (last) capAt(b, ux, uy, true);
            }
        }
        return ok_;
    }

  private:
    static bool same(const DevicePoint& a, const DevicePoint& b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
    }

    void nextDash() {
        // A pattern whose lengths are all 0 was refused by the model; zero-length dashes of an
        // otherwise good pattern are passed by.
        for (int guard = 0; guard < 64; ++guard) {
            dashIndex_ = (dashIndex_ + 1) % s_.dashCount;
            on_ = dashIndex_ % 2 == 0;
            dashLeft_ = s_.dashes[dashIndex_];
            // A gap of length 0 is skipped, but a dash of length 0 is kept: figure() then draws
            // its two caps without a rectangle, which leaves a dot when the caps are round or
            // square.
            if (dashLeft_ > 0 || on_) return;
        }
        dashLeft_ = 1e30;
    }

    void triangle(const DevicePoint& a, const DevicePoint& b, const DevicePoint& c) {
        DevicePoint* t = out_.extend(3);
        if (t == nullptr) {
            ok_ = false;
            return;
        }
        t[0] = a;
        t[1] = b;
        t[2] = c;
    }

    void rectangle(const DevicePoint& a, const DevicePoint& b, double ux, double uy) {
        // (px, py) is the direction turned a quarter and scaled to half the width. For (0, 0) to
        // (10, 0) at width 4 it is (0, 2), giving the corners (0, 2), (0, -2), (10, -2) and (10,
        // 2).
        double px = -uy * half_, py = ux * half_;
        DevicePoint a0{a.x + px, a.y + py}, a1{a.x - px, a.y - py};
        DevicePoint b0{b.x + px, b.y + py}, b1{b.x - px, b.y - py};
        triangle(a0, a1, b1);
        triangle(a0, b1, b0);
    }

    // A round piece of disc around c from angle `from` through `sweep` radians.
    void fan(const DevicePoint& c, double from, double sweep) {
        int32_t n = ellipseSegments(half_);
        // The sweep gets its share of a whole circle's segments, rounded up: if the circle takes
        // 16, a half disc takes 8.
        int32_t pieces = static_cast<int32_t>(std::ceil(n * std::fabs(sweep) / (2 * kPi)));
        if (pieces < 1) pieces = 1;
        DevicePoint previous{c.x + half_ * std::cos(from), c.y + half_ * std::sin(from)};
        for (int32_t k = 1; k <= pieces; ++k) {
            double a = from + sweep * k / pieces;
            DevicePoint next{c.x + half_ * std::cos(a), c.y + half_ * std::sin(a)};
            triangle(c, previous, next);
            previous = next;
        }
    }

    // The cap at an end whose outward direction is (ux, uy).
    void capAt(const DevicePoint& c, double ux, double uy, bool directed) {
        if (s_.cap == kCapFlat) return;
        if (s_.cap == kCapRound) {
            double angle = std::atan2(uy, ux);
            fan(c, angle - kPi / 2, directed ? kPi : 2 * kPi);
            return;
        }
        double px = -uy * half_, py = ux * half_;
        double ox = ux * half_, oy = uy * half_;
        DevicePoint a{c.x + px, c.y + py}, b{c.x - px, c.y - py};
        DevicePoint a2{a.x + ox, a.y + oy}, b2{b.x + ox, b.y + oy};
        triangle(a, b, b2);
        triangle(a, b2, a2);
    }

    // The join at c between the piece arriving along (ux, uy) and the one leaving to `next`.
    void joinAt(const DevicePoint& c, double ux, double uy, const DevicePoint& next) {
        double length = std::hypot(next.x - c.x, next.y - c.y);
        if (!(length > 0)) return;
        double vx = (next.x - c.x) / length, vy = (next.y - c.y) / length;
        double turn = ux * vy - uy * vx;
        if (std::fabs(turn) < 1e-12 && ux * vx + uy * vy > 0) return;  // straight on
        if (s_.join == kJoinRound) {
            fan(c, 0, 2 * kPi);
            return;
        }
        // The outer side is left of the turn's direction.
        double side = turn > 0 ? -1.0 : 1.0;
        DevicePoint a{c.x - uy * half_ * side, c.y + ux * half_ * side};
        DevicePoint b{c.x - vy * half_ * side, c.y + vx * half_ * side};
        triangle(c, a, b);
        if (s_.join != kJoinMiter) return;
        double cosine = ux * vx + uy * vy;
        // The miter's length from c is half the width over sin(half the inner angle).
        double halfAngleSin = std::sqrt(std::fmax(0.0, (1.0 + cosine) / 2.0));
        if (!(halfAngleSin > 0)) return;
        // For a right-angle turn the cosine is 0, the root 0.707 and the miter 1.414, so at width
        // 4 the tip lies 2.83 from c. Beyond the limit the bevel triangle already made stays as
        // the join. A full reversal has no tip and leaves at the test above.
        double miter = 1.0 / halfAngleSin;  // as a multiple of half the width
        if (miter > s_.miterLimit) return;
        double mx = -uy * side + -vy * side, my = ux * side + vx * side;
        double ml = std::hypot(mx, my);
        if (!(ml > 0)) return;
        DevicePoint tip{c.x + mx / ml * half_ * miter, c.y + my / ml * half_ * miter};
        triangle(a, tip, b);
    }

    const StrokeShape& s_;
    KernelArray<DevicePoint>& out_;
    double half_;
    int32_t dashIndex_ = 0;
    double dashLeft_ = 0;
    bool on_ = true;
    bool ok_ = true;
};

}  // namespace

bool flattenFigures(const DevicePoint* points, const uint8_t* types, int32_t count,
                    KernelArray<DevicePoint>& out, KernelArray<Figure>& figures) {
    Figure open = {out.size(), 0, false};
    DevicePoint start = count > 0 ? points[0] : DevicePoint{0, 0};
    auto finish = [&]() {
        open.count = out.size() - open.first;
        if (open.count > 0 && !figures.push(open)) return false;
        open = Figure{out.size(), 0, false};
        return true;
    };
    for (int32_t i = 0; i < count; ++i) {
        uint8_t type = types != nullptr ? types[i] : (i == 0 ? VEC_PT_MOVETO : VEC_PT_LINETO);
        uint8_t kind = type & static_cast<uint8_t>(~VEC_PT_CLOSEFIGURE);
        if (kind == VEC_PT_MOVETO) {
            if (!finish()) return false;
            if (!out.push(points[i])) return false;
        } else if (kind == VEC_PT_BEZIERTO && i + 2 < count && out.size() > open.first) {
            // Copied, not referenced: the pushes below may move out's block.
            DevicePoint p0 = out[out.size() - 1];
            const DevicePoint &p1 = points[i], &p2 = points[i + 1], &p3 = points[i + 2];
            double length = std::hypot(p1.x - p0.x, p1.y - p0.y) +
                            std::hypot(p2.x - p1.x, p2.y - p1.y) +
                            std::hypot(p3.x - p2.x, p3.y - p2.y);
            int32_t pieces = bezierSegments(length);
            for (int32_t j = 1; j <= pieces; ++j) {
                double t = static_cast<double>(j) / pieces;
                // The last piece ends on the given point itself, so that the next piece starts
                // there without a rounding error.
                DevicePoint q = j == pieces ? p3
                                            : DevicePoint{bezier(p0.x, p1.x, p2.x, p3.x, t),
                                                          bezier(p0.y, p1.y, p2.y, p3.y, t)};
                if (!out.push(q)) return false;
            }
            // The loop's own step passes the third point. The close flag sits on that last point,
            // so type is read again from it.
            i += 2;
            type = types[i];
        } else {
            // A line after a closed figure starts from where that figure closed: its start.
            if (out.size() == open.first && i > 0 && !out.push(start)) return false;
            if (!out.push(points[i])) return false;
        }
        // Kept past finish() for lines that follow a close. After A, B, C with the close flag on
        // C, a line to D makes a new open figure A, D.
        if (out.size() > open.first) start = out[open.first];
        if (type & VEC_PT_CLOSEFIGURE) {
            open.closed = true;
            if (!finish()) return false;
        }
    }
    return finish();
}

bool strokeFigures(const KernelArray<DevicePoint>& points, const KernelArray<Figure>& figures,
                   const StrokeShape& shape, KernelArray<DevicePoint>& triangles) {
    if (!(shape.width > 0)) return true;
    // A pattern whose lengths add up to 0 would never move the dash loop along a piece; here it
    // draws nothing and counts as success.
    if (shape.dashes != nullptr) {
        double total = 0;
        for (int32_t i = 0; i < shape.dashCount; ++i) total += shape.dashes[i];
        if (!(total > 0)) return true;
    }
    Stroker stroker(shape, triangles);
    for (uint32_t f = 0; f < figures.size(); ++f) {
        const Figure& figure = figures[f];
        if (!stroker.figure(points.data() + figure.first, figure.count, figure.closed))
            return false;
    }
    return true;
}

int32_t styleDashes(uint32_t style, double (&lengths)[6]) {
    static const double kPatterns[4][6] = {
        {3, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 0, 0}, {3, 1, 1, 1, 1, 1}};
    static const int32_t kCounts[4] = {2, 2, 4, 6};
    // Solid and the styles past 4 return 0 and leave lengths untouched. Style 1 gives 3, 1 with a
    // count of 2, so a pen 5 wide has dashes of 15 and gaps of 5.
    uint32_t line = style & 0xF;
    if (line < 1 || line > 4) return 0;
    for (int i = 0; i < 6; ++i) lengths[i] = kPatterns[line - 1][i];
    return kCounts[line - 1];
}

}  // namespace eng
