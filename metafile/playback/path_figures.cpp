// path_figures.cpp: figures, their strokes and fills (see path_figures.h).
#include "metafile/playback/path_figures.h"

#include <cmath>

#include "metafile/cubic_curves.h"
#include "metafile/painting/fill_pieces.h"
#include "metafile/painting/painter.h"

namespace vec::playback {

// points_ and types_ run in step, one type for each point, so a type that cannot be added takes
// its point back out. A figure still open needs no ending first: the move itself marks where it
// stops.
bool Figures::moveTo(Point p) {
    if (!points_.push(p)) return false;
    if (!types_.push(kPointMove)) {
        points_.pop();
        return false;
    }
    open_ = true;
    return true;
}

bool Figures::lineTo(Point p) {
    // On empty figures the line starts at p itself and so has no length. After close() it starts
    // at the last point added, so a caller who wants another start has to call moveTo first.
    if (!open_ && !moveTo(points_.empty() ? p : points_.back())) return false;
    if (!points_.push(p)) return false;
    if (!types_.push(kPointLine)) {
        points_.pop();
        return false;
    }
    return true;
}

bool Figures::bezierTo(Point c1, Point c2, Point p) {
    if (!open_ && !moveTo(points_.empty() ? c1 : points_.back())) return false;
    // Room for all three points is made in both arrays beforehand, so that a lack of memory cannot
    // leave part of a curve. The sizes are widened to 64 bits so that adding 3 cannot wrap.
    if (!points_.reserve(static_cast<uint64_t>(points_.size()) + 3) ||
        !types_.reserve(static_cast<uint64_t>(types_.size()) + 3)) {
        return false;
    }
    const Point added[3] = {c1, c2, p};
    for (const Point& q : added) {
        points_.push(q);
        types_.push(kPointBezier);
    }
    return true;
}

void Figures::close() {
    if (!open_ || types_.empty()) return;
    types_.back() |= kPointClose;
    open_ = false;
}

void Figures::closeAll() {
    const uint32_t n = types_.size();
    for (uint32_t i = 0; i < n; ++i) {
        // Kinds are compared whole, with the flag masked off, because a move (0x06) shares its
        // bits with lines and curves. The types 06 02 06 02 02 become 06 03 06 02 03; a lone move
        // has nothing to close and stays as it is.
        const bool ends = i + 1 == n || (types_[i + 1] & ~kPointClose) == kPointMove;
        if (ends && (types_[i] & ~kPointClose) != kPointMove) types_[i] |= kPointClose;
    }
    open_ = false;
}

void Figures::transform(const Affine& by) {
    for (uint32_t i = 0; i < points_.size(); ++i) points_[i] = by.apply(points_[i]);
}

bool Figures::append(const Figures& other) {
    if (!points_.append(other.points_.data(), other.points_.size())) return false;
    if (!types_.append(other.types_.data(), other.types_.size())) {
        // The points are already in, so they are cut off again to keep both arrays the same
        // length.
        points_.truncate(points_.size() - other.points_.size());
        return false;
    }
    open_ = other.open_;
    return true;
}

void Figures::clear() {
    points_.clear();
    types_.clear();
    open_ = false;
}

void Figures::release() {
    points_.release();
    types_.release();
    open_ = false;
}

bool Figures::stroke(Painter& painter, const Stroke& stroke) const {
    const uint32_t n = points_.size();
    auto kindAt = [this](uint32_t i) { return static_cast<uint8_t>(types_[i] & ~kPointClose); };
    uint32_t i = 0;
    while (i < n) {
        // One figure: its first point, then runs of lines and of curves.
        const uint32_t start = i++;
        bool closed = (types_[start] & kPointClose) != 0;
        while (i < n && kindAt(i) != kPointMove && !closed) {
            // A run takes in the point before it, where the last run ended, so neighbouring runs
            // join. For a move, six curve points and a line, the spline gets points 0 to 6 and the
            // polyline points 6 and 7.
            const uint32_t from = i - 1;
            uint32_t end = i;
            if (kindAt(i) == kPointBezier && i + 2 < n) {
                while (end + 2 < n && kindAt(end) == kPointBezier) {
                    closed = (types_[end + 2] & kPointClose) != 0;
                    end += 3;
                    if (closed) break;
                }
                if (!painter.beziers(points_.data() + from, end - from, stroke)) return false;
            } else {
                // Lines, and the odd points of a curve cut short, taken as lines.
                while (end < n && kindAt(end) != kPointMove &&
                       (kindAt(end) != kPointBezier || end + 2 >= n || end == i)) {
                    closed = (types_[end] & kPointClose) != 0;
                    ++end;
                    if (closed) break;
                }
                if (!painter.polyline(points_.data() + from, end - from, false, stroke)) {
                    return false;
                }
            }
            // Either branch takes at least one point, so the walk moves on. Once `closed` is set
            // the figure is over, and the next point starts another whatever its kind.
            i = end;
        }
        if (closed && !painter.line(points_[i - 1], points_[start], stroke)) return false;
    }
    return true;
}

bool Figures::flattenInto(BlockArray<Point>* points, BlockArray<uint32_t>* ends, double tolerance,
                          BlockArray<uint8_t>* types) const {
    const uint32_t n = points_.size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t kind = types_[i] & ~kPointClose;
        if (kind == kPointMove) {
            // An outline's end is the index just past its last point, known when the next figure
            // begins: outlines of 3 and 4 points give 3 and 7. The last one's is added after the
            // loop.
            if (ends != nullptr && !points->empty() && !ends->push(points->size())) return false;
            if (!points->push(points_[i])) return false;
            if (types != nullptr && !types->push(types_[i])) return false;
            continue;
        }
        if (kind == kPointBezier && i + 2 < n && i > 0) {
            const Point c[4] = {points_[i - 1], points_[i], points_[i + 1], points_[i + 2]};
            const uint32_t pieces = cubicPieces(c, tolerance, 256);
            // The curve's start is already in the list, so k begins at 1. The last piece takes the
            // end point itself, not a computed one, so the next segment joins exactly, and it
            // carries the curve's closing flag.
            for (uint32_t k = 1; k <= pieces; ++k) {
                if (!points->push(k == pieces ? c[3]
                                              : onCubic(c, static_cast<double>(k) / pieces))) {
                    return false;
                }
                if (types != nullptr &&
                    !types->push(k == pieces ? (kPointLine | (types_[i + 2] & kPointClose))
                                             : kPointLine)) {
                    return false;
                }
            }
            i += 2;
            continue;
        }
        if (!points->push(points_[i])) return false;
        if (types != nullptr && !types->push(kPointLine | (types_[i] & kPointClose))) return false;
    }
    return ends == nullptr || points->empty() || ends->push(points->size());
}

// Has to choose curves and count pieces just as flattenInto does, since callers check the budget
// with it before flattening. A move and a curve of 8 pieces count as 9 points.
uint64_t Figures::flattenedSize(double tolerance) const {
    const uint32_t n = points_.size();
    uint64_t points = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t kind = types_[i] & ~kPointClose;
        if (kind == kPointBezier && i + 2 < n && i > 0) {
            const Point c[4] = {points_[i - 1], points_[i], points_[i + 1], points_[i + 2]};
            points += cubicPieces(c, tolerance, 256);
            i += 2;
        } else {
            ++points;
        }
    }
    return points;
}

bool Figures::fill(Painter& painter, const Fill& fill, bool winding, double tolerance,
                   bool* approximated) const {
    BlockArray<Point> points;
    BlockArray<uint32_t> ends;
    if (!flattenInto(&points, &ends, tolerance, nullptr)) return false;
    const Outlines outlines{points.data(), ends.data(), ends.size()};
    return painter.fill(outlines, winding, fill, approximated);
}

// The flat copy is made aside first, so running out of memory while flattening leaves the figures
// as they were. open_ stays, because flattening does not change whether the last figure is open.
bool Figures::flatten(double tolerance) {
    BlockArray<Point> points;
    BlockArray<uint8_t> types;
    if (!flattenInto(&points, nullptr, tolerance, &types)) return false;
    points_.clear();
    types_.clear();
    return points_.append(points.data(), points.size()) &&
           types_.append(types.data(), types.size());
}

}  // namespace vec::playback
