// view_clip.cpp: cutting segments and convex areas to the view (see view_clip.h): the
// parametric clip of a segment against each edge in turn, and a convex polygon cut edge by
// edge, each cut keeping the part on the inner side.
#include "metafile/painting/view_clip.h"

namespace vec::playback {
namespace {

constexpr uint32_t kMostPoints = 16;

// One edge of the box: points with dot(p, normal) <= limit are inside.
struct Edge {
    double nx;
    double ny;
    double limit;
};

double side(const Edge& e, Point p) {
    return p.x * e.nx + p.y * e.ny - e.limit;
}

void edgesOf(const ClipBox& box, Edge (&edges)[4]) {
    edges[0] = Edge{-1, 0, -box.left};
    edges[1] = Edge{1, 0, box.right};
    edges[2] = Edge{0, -1, -box.top};
    edges[3] = Edge{0, 1, box.bottom};
}

Point between(Point a, Point b, double t) {
    return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

bool clipSegment(const ClipBox& box, Point* a, Point* b) {
    Edge edges[4];
    edgesOf(box, edges);
    double t0 = 0, t1 = 1;
    for (const Edge& e : edges) {
        const double sa = side(e, *a), sb = side(e, *b);
        if (sa > 0 && sb > 0) return false;
        if (sa <= 0 && sb <= 0) continue;
        const double t = sa / (sa - sb);
        if (sa > 0) {
            if (t > t0) t0 = t;
        } else if (t < t1) {
            t1 = t;
        }
    }
    if (t0 > t1) return false;
    const Point from = *a, to = *b;
    if (t0 > 0) *a = between(from, to, t0);
    if (t1 < 1) *b = between(from, to, t1);
    return true;
}

uint32_t clipConvex(const ClipBox& box, const Point* points, uint32_t n, Point* out) {
    if (n == 0 || n + 4 > kMostPoints) return 0;
    Point buffer[2][kMostPoints];
    uint32_t count = n;
    for (uint32_t i = 0; i < n; ++i) buffer[0][i] = points[i];
    Edge edges[4];
    edgesOf(box, edges);
    int from = 0;
    for (const Edge& e : edges) {
        const Point* in = buffer[from];
        Point* kept = buffer[1 - from];
        uint32_t k = 0;
        for (uint32_t i = 0; i < count && k + 2 <= kMostPoints; ++i) {
            const Point p = in[i], q = in[(i + 1) % count];
            const double sp = side(e, p), sq = side(e, q);
            if (sp <= 0) kept[k++] = p;
            if ((sp <= 0) != (sq <= 0)) kept[k++] = between(p, q, sp / (sp - sq));
        }
        count = k;
        from = 1 - from;
        if (count == 0) return 0;
    }
    for (uint32_t i = 0; i < count; ++i) out[i] = buffer[from][i];
    return count;
}

}  // namespace vec::playback
