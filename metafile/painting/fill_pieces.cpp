// fill_pieces.cpp: cutting a filled area into four-cornered pieces (see fill_pieces.h).
#include "metafile/painting/fill_pieces.h"

#include <cmath>

#include "geometry/degrees.h"
#include "metafile/block_array.h"

namespace vec::playback {
namespace {

// More edge visits than this and the area is left unfilled rather than cut for ever: no real
// picture comes near it, a fuzzed one may. The bound follows the edges, so that the work stays
// in proportion to the record that asks for it: a few visits for each edge a band crosses.
constexpr uint64_t kMostVisits = uint64_t{1} << 18;
constexpr uint64_t kFewestVisits = uint64_t{1} << 12;
constexpr uint64_t kVisitsPerEdge = 64;

struct Edge {
    Point top;  // the end with the smaller y
    Point bottom;
    double slope;     // dx / dy
    int32_t winding;  // +1 where the outline runs down, -1 where it runs up
    int32_t open;     // the piece this edge bounds on the left, or -1
};

// x on the edge at y; the ends exactly, so that pieces meeting there share their corners.
double xOn(const Edge& e, double y) {
    if (y == e.top.y) return e.top.x;
    if (y == e.bottom.y) return e.bottom.x;
    return e.top.x + (y - e.top.y) * e.slope;
}

struct Piece {
    uint32_t left;
    uint32_t right;
    Point corners[4];  // top left, top right, bottom right, bottom left
    bool live;
};

bool finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

class Cutter {
  public:
    Cutter(bool winding, PieceSink sink, void* context)
        : winding_(winding), sink_(sink), context_(context) {}

    PieceResult run(const Outlines& outlines) {
        if (!collectEdges(outlines)) return PieceResult::noMemory;
        if (edges_.empty()) return PieceResult::done;
        const uint64_t perEdges = kFewestVisits + kVisitsPerEdge * edges_.size();
        mostVisits_ = perEdges < kMostVisits ? perEdges : kMostVisits;
        if (!collectRows()) return PieceResult::noMemory;
        uint32_t next = 0;  // the next edge by top y to become active
        for (uint32_t row = 0; row + 1 < rows_.size(); ++row) {
            const double y = rows_[row];
            for (uint32_t i = 0; i < active_.size();) {
                if (edges_[active_[i]].bottom.y <= y) {
                    active_.erase(i);
                } else {
                    ++i;
                }
            }
            while (next < byTop_.size() && edges_[byTop_[next]].top.y <= y) {
                if (!active_.push(byTop_[next++])) return PieceResult::noMemory;
            }
            PieceResult r = band(y, rows_[row + 1]);
            if (r != PieceResult::done) return r;
        }
        return flush(INFINITY);
    }

  private:
    bool collectEdges(const Outlines& outlines) {
        uint32_t from = 0;
        for (uint32_t k = 0; k < outlines.count; ++k) {
            const uint32_t to = outlines.ends[k];
            for (uint32_t i = from; i < to; ++i) {
                const Point& a = outlines.points[i];
                const Point& b = outlines.points[i + 1 < to ? i + 1 : from];
                if (!finite(a) || !finite(b) || a.y == b.y) continue;
                Edge e;
                e.winding = a.y < b.y ? 1 : -1;
                e.top = a.y < b.y ? a : b;
                e.bottom = a.y < b.y ? b : a;
                e.slope = (e.bottom.x - e.top.x) / (e.bottom.y - e.top.y);
                e.open = -1;
                if (!edges_.push(e)) return false;
            }
            from = to;
        }
        return true;
    }

    // The distinct y values of the edges' ends, and the edges in order of their tops.
    bool collectRows() {
        if (!rows_.reserve(2 * static_cast<uint64_t>(edges_.size())) ||
            !byTop_.reserve(edges_.size())) {
            return false;
        }
        for (uint32_t i = 0; i < edges_.size(); ++i) {
            rows_.push(edges_[i].top.y);
            rows_.push(edges_[i].bottom.y);
            byTop_.push(i);
        }
        sortDoubles(rows_.data(), rows_.size());
        uint32_t unique = 0;
        for (uint32_t i = 0; i < rows_.size(); ++i) {
            if (unique == 0 || rows_[i] != rows_[unique - 1]) rows_[unique++] = rows_[i];
        }
        rows_.truncate(unique);
        sortByTop();
        return true;
    }

    // Heap sorts: no recursion and no extra memory, whatever the input.
    static void sortDoubles(double* v, uint32_t n) {
        auto sift = [v](uint32_t i, uint32_t size) {
            for (;;) {
                uint32_t largest = i, l = 2 * i + 1, r = l + 1;
                if (l < size && v[l] > v[largest]) largest = l;
                if (r < size && v[r] > v[largest]) largest = r;
                if (largest == i) return;
                double t = v[i];
                v[i] = v[largest];
                v[largest] = t;
                i = largest;
            }
        };
        for (uint32_t i = n / 2; i-- > 0;) sift(i, n);
        for (uint32_t end = n; end-- > 1;) {
            double t = v[0];
            v[0] = v[end];
            v[end] = t;
            sift(0, end);
        }
    }

    void sortByTop() {
        uint32_t* v = byTop_.data();
        const uint32_t n = byTop_.size();
        auto key = [this](uint32_t e) { return edges_[e].top.y; };
        auto sift = [&](uint32_t i, uint32_t size) {
            for (;;) {
                uint32_t largest = i, l = 2 * i + 1, r = l + 1;
                if (l < size && key(v[l]) > key(v[largest])) largest = l;
                if (r < size && key(v[r]) > key(v[largest])) largest = r;
                if (largest == i) return;
                uint32_t t = v[i];
                v[i] = v[largest];
                v[largest] = t;
                i = largest;
            }
        };
        for (uint32_t i = n / 2; i-- > 0;) sift(i, n);
        for (uint32_t end = n; end-- > 1;) {
            uint32_t t = v[0];
            v[0] = v[end];
            v[end] = t;
            sift(0, end);
        }
    }

    // Orders the active edges by x at y, then at yb; the order barely changes between bands, so
    // an insertion sort costs about one pass. Edges that meet at y (within rounding: they may
    // just have crossed there) go by their order at yb, so that the next crossing is found
    // between neighbours.
    void orderActive(double y, double yb) {
        if (visits_ > mostVisits_) return;
        uint32_t* v = active_.data();
        for (uint32_t i = 1; i < active_.size(); ++i) {
            const uint32_t e = v[i];
            const double xa = xOn(edges_[e], y), xb = xOn(edges_[e], yb);
            uint32_t j = i;
            while (j > 0) {
                const Edge& p = edges_[v[j - 1]];
                const double pa = xOn(p, y), pb = xOn(p, yb);
                const bool meet = std::fabs(pa - xa) <= 1e-9 * (1 + std::fabs(xa));
                if (meet ? pb <= xb : pa < xa) break;
                v[j] = v[j - 1];
                --j;
                ++visits_;  // shifts count as work too: a shuffled order costs its square
            }
            v[j] = e;
        }
    }

    // The first y in (y, yb) where two neighbouring edges cross, or yb.
    double firstCrossing(double y, double yb) const {
        double first = yb;
        for (uint32_t i = 0; i + 1 < active_.size(); ++i) {
            const Edge& a = edges_[active_[i]];
            const Edge& b = edges_[active_[i + 1]];
            const double gapTop = xOn(b, y) - xOn(a, y);
            const double gapBottom = xOn(a, yb) - xOn(b, yb);
            if (!(gapBottom > 1e-9 * (1 + std::fabs(xOn(a, yb))))) continue;
            const double at = y + (yb - y) * (gapTop / (gapTop + gapBottom));
            if (at > y && at < first) first = at;
        }
        return first;
    }

    PieceResult band(double y, double yb) {
        while (y < yb) {
            visits_ += active_.size() + 1;
            if (visits_ > mostVisits_) return PieceResult::stopped;
            orderActive(y, yb);
            const double end = firstCrossing(y, yb);
            if (end < yb) orderActive(y, end);
            if (visits_ > mostVisits_) return PieceResult::stopped;
            PieceResult r = spans(y, end);
            if (r != PieceResult::done) return r;
            y = end;
        }
        return PieceResult::done;
    }

    // The inside spans of the band from y to yb, each continuing the piece above it when the
    // same two edges bound both.
    PieceResult spans(double y, double yb) {
        int32_t count = 0;
        uint32_t left = 0;
        for (uint32_t i = 0; i < active_.size(); ++i) {
            const uint32_t e = active_[i];
            const bool wasInside = winding_ ? count != 0 : (count & 1) != 0;
            count += winding_ ? edges_[e].winding : 1;
            const bool inside = winding_ ? count != 0 : (count & 1) != 0;
            if (!wasInside && inside) left = e;
            if (wasInside && !inside && !span(left, e, y, yb)) return PieceResult::noMemory;
        }
        return flush(yb);
    }

    bool span(uint32_t left, uint32_t right, double y, double yb) {
        const Edge& l = edges_[left];
        const Edge& r = edges_[right];
        const Point tl{xOn(l, y), y}, tr{xOn(r, y), y};
        const Point bl{xOn(l, yb), yb}, br{xOn(r, yb), yb};
        if (tl.x >= tr.x && bl.x >= br.x) return true;  // no width anywhere
        const int32_t open = l.open;
        if (open >= 0) {
            Piece& p = pieces_[static_cast<uint32_t>(open)];
            if (p.live && p.right == right && p.corners[2].y == y) {
                p.corners[2] = br;
                p.corners[3] = bl;
                return true;
            }
        }
        Piece p{left, right, {tl, tr, br, bl}, true};
        if (!pieces_.push(p)) return false;
        edges_[left].open = static_cast<int32_t>(pieces_.size() - 1);
        return true;
    }

    // Hands over the pieces that did not reach yb; they are finished.
    PieceResult flush(double yb) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < pieces_.size(); ++i) {
            Piece& p = pieces_[i];
            if (!p.live) continue;
            if (p.corners[2].y == yb) {
                if (kept != i) {
                    pieces_[kept] = p;
                    edges_[p.left].open = static_cast<int32_t>(kept);
                }
                ++kept;
                continue;
            }
            p.live = false;
            if (edges_[p.left].open == static_cast<int32_t>(i)) edges_[p.left].open = -1;
            if (!sink_(context_, p.corners)) return PieceResult::stopped;
        }
        pieces_.truncate(kept);
        return PieceResult::done;
    }

    bool winding_;
    PieceSink sink_;
    void* context_;
    uint64_t visits_ = 0;
    uint64_t mostVisits_ = kMostVisits;
    BlockArray<Edge> edges_;
    BlockArray<double> rows_;
    BlockArray<uint32_t> byTop_;
    BlockArray<uint32_t> active_;
    BlockArray<Piece> pieces_;
};

// The corners of an outline are its points that differ from the point before them (the last
// point coming before the first), so that repeated points and a closing copy of the first
// count once.
bool isCorner(const Point* p, uint32_t count, uint32_t i) {
    const Point& before = p[i == 0 ? count - 1 : i - 1];
    return p[i].x != before.x || p[i].y != before.y;
}

// The next corner after i, going round; i itself when it is the only one.
uint32_t nextCorner(const Point* p, uint32_t count, uint32_t i) {
    for (uint32_t k = 1; k < count; ++k) {
        const uint32_t j = (i + k) % count;
        if (isCorner(p, count, j)) return j;
    }
    return i;
}

// The first corner, or count when all points are one.
uint32_t firstCorner(const Point* p, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (isCorner(p, count, i)) return i;
    }
    return count;
}

PieceResult fan(const Point* p, uint32_t count, PieceSink sink, void* context) {
    const uint32_t first = firstCorner(p, count);
    if (first == count) return PieceResult::done;
    uint32_t a = nextCorner(p, count, first);
    while (a != first) {
        const uint32_t b = nextCorner(p, count, a);
        if (b == first) break;
        uint32_t c = nextCorner(p, count, b);
        const Point piece[4] = {p[first], p[a], p[b], p[c == first ? b : c]};
        if (!sink(context, piece)) return PieceResult::stopped;
        if (c == first) break;
        a = c;
    }
    return PieceResult::done;
}

// The outlines in groups whose boxes meet: a sweep over the boxes by their left sides joins
// each box with the boxes still open there that it meets. A sweep that would compare more than
// a bound of pairs gives up, and the outlines stay one group.
class Groups {
    struct Extent {
        double left, top, right, bottom;
    };

  public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    bool find(const Outlines& outlines) {
        const uint32_t n = outlines.count;
        if (!boxes_.reserve(n) || !parent_.reserve(n) || !order_.reserve(n) || !open_.reserve(n) ||
            !nextOf_.reserve(n) || !firstOf_.reserve(n)) {
            return false;
        }
        uint32_t from = 0;
        for (uint32_t k = 0; k < n; ++k) {
            Extent b{INFINITY, INFINITY, -INFINITY, -INFINITY};
            for (uint32_t i = from; i < outlines.ends[k]; ++i) {
                const Point& p = outlines.points[i];
                if (!finite(p)) continue;
                b.left = p.x < b.left ? p.x : b.left;
                b.top = p.y < b.top ? p.y : b.top;
                b.right = p.x > b.right ? p.x : b.right;
                b.bottom = p.y > b.bottom ? p.y : b.bottom;
            }
            from = outlines.ends[k];
            boxes_.push(b);
            parent_.push(k);
            order_.push(k);
        }
        sortByLeft();
        uint64_t compared = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const Extent& b = boxes_[order_[i]];
            for (uint32_t j = 0; j < open_.size();) {
                const Extent& o = boxes_[open_[j]];
                if (o.right < b.left) {
                    open_[j] = open_.back();
                    open_.pop();
                    continue;
                }
                if (++compared > kMostCompared) return false;
                if (o.top <= b.bottom && b.top <= o.bottom) join(open_[j], order_[i]);
                ++j;
            }
            open_.push(order_[i]);
        }
        // Each group as a list in the outlines' order.
        for (uint32_t k = 0; k < n; ++k) {
            firstOf_.push(kNone);
            nextOf_.push(kNone);
        }
        for (uint32_t k = n; k-- > 0;) {
            const uint32_t root = rootOf(k);
            nextOf_[k] = firstOf_[root];
            firstOf_[root] = k;
        }
        for (uint32_t k = 0; k < n; ++k) {
            if (firstOf_[k] != kNone) firstOf_[count_++] = firstOf_[k];
        }
        return true;
    }

    uint32_t count() const { return count_; }
    uint32_t first(uint32_t group) const { return firstOf_[group]; }
    uint32_t next(uint32_t outline) const { return nextOf_[outline]; }

  private:
    static constexpr uint64_t kMostCompared = uint64_t{1} << 20;

    uint32_t rootOf(uint32_t k) {
        while (parent_[k] != k) {
            parent_[k] = parent_[parent_[k]];
            k = parent_[k];
        }
        return k;
    }
    void join(uint32_t a, uint32_t b) {
        a = rootOf(a);
        b = rootOf(b);
        if (a != b) parent_[a > b ? a : b] = a < b ? a : b;
    }
    // A heap sort of the outlines by their boxes' left sides.
    void sortByLeft() {
        uint32_t* v = order_.data();
        const uint32_t n = order_.size();
        auto less = [this](uint32_t a, uint32_t b) { return boxes_[a].left < boxes_[b].left; };
        auto sift = [&](uint32_t i, uint32_t end) {
            for (;;) {
                uint32_t c = 2 * i + 1;
                if (c >= end) return;
                if (c + 1 < end && less(v[c], v[c + 1])) ++c;
                if (!less(v[i], v[c])) return;
                const uint32_t t = v[i];
                v[i] = v[c];
                v[c] = t;
                i = c;
            }
        };
        for (uint32_t i = n / 2; i-- > 0;) sift(i, n);
        for (uint32_t end = n; end-- > 1;) {
            const uint32_t t = v[0];
            v[0] = v[end];
            v[end] = t;
            sift(0, end);
        }
    }

    BlockArray<Extent> boxes_;
    BlockArray<uint32_t> parent_;
    BlockArray<uint32_t> order_;
    BlockArray<uint32_t> open_;
    BlockArray<uint32_t> nextOf_;
    BlockArray<uint32_t> firstOf_;
    uint32_t count_ = 0;
};

}  // namespace

bool isConvex(const Point* points, uint32_t count) {
    if (count < 3) return false;
    double turning = 0;
    int sign = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!isCorner(points, count, i)) continue;
        const uint32_t j = nextCorner(points, count, i);
        const uint32_t k = nextCorner(points, count, j);
        if (j == i || k == j) return false;
        const double ax = points[j].x - points[i].x, ay = points[j].y - points[i].y;
        const double bx = points[k].x - points[j].x, by = points[k].y - points[j].y;
        const double cross = ax * by - ay * bx;
        if (!std::isfinite(cross)) return false;
        if (cross != 0) {
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        turning += std::atan2(cross, ax * bx + ay * by);
    }
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * kPi) < 1e-6;
}

PieceResult cutIntoPieces(const Outlines& outlines, bool winding, PieceSink sink, void* context) {
    if (outlines.count == 1 && isConvex(outlines.points, outlines.ends[0])) {
        return fan(outlines.points, outlines.ends[0], sink, context);
    }
    // Outlines whose boxes meet no other group's are cut apart, so that the bands of one do
    // not cut the others: a point inside outlines of two groups would lie in both boxes.
    Groups groups;
    if (outlines.count < 2 || !groups.find(outlines) || groups.count() < 2) {
        Cutter cutter(winding, sink, context);
        return cutter.run(outlines);
    }
    BlockArray<Point> points;
    BlockArray<uint32_t> ends;
    for (uint32_t g = 0; g < groups.count(); ++g) {
        points.clear();
        ends.clear();
        for (uint32_t k = groups.first(g); k != Groups::kNone; k = groups.next(k)) {
            const uint32_t from = k == 0 ? 0 : outlines.ends[k - 1];
            if (!points.append(outlines.points + from, outlines.ends[k] - from) ||
                !ends.push(points.size())) {
                return PieceResult::noMemory;
            }
        }
        const Outlines part{points.data(), ends.data(), ends.size()};
        const PieceResult r = part.count == 1 && isConvex(part.points, part.ends[0])
                                  ? fan(part.points, part.ends[0], sink, context)
                                  : Cutter(winding, sink, context).run(part);
        if (r != PieceResult::done) return r;
    }
    return PieceResult::done;
}

}  // namespace vec::playback
