// svg_pieces.cpp: the outline of a fill written as pieces (see svg_pieces.h). Each piece is a
// closed cycle of directed edges, all turned the same way. An edge shared by two neighbours
// runs once each way and cancels; edges along one horizontal or vertical line, where a piece
// meets two of the next band (its corner in the middle of the other's edge), cancel by their
// net count along the line. What is left still meets at every point as often as it leaves, so
// it walks into closed loops whose winding is the sum of the pieces' everywhere but on the
// edges themselves. An edge that meets its twin only in part on a slanted line stays, with the
// pieces on both sides, a loop of no area: it fills nothing and lies inside the fill.
#include "kovec_render/svg_pieces.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace svg {
namespace {

using Point = std::pair<double, double>;

struct Edge {
    Point from, to;
};

// Edges along one line (y for horizontal ones, x for vertical ones) as their net count over
// each stretch between the ends: +1 where more run forward than back.
void netAlongLine(const std::vector<std::pair<std::pair<double, double>, int>>& runs,
                  bool horizontal, double at, std::vector<Edge>* out) {
    std::map<double, int> change;
    for (const auto& run : runs) {
        double a = run.first.first, b = run.first.second;
        int sign = run.second;
        if (a > b) std::swap(a, b), sign = -sign;
        change[a] += sign;
        change[b] -= sign;
    }
    int net = 0;
    double from = 0;
    for (const auto& [position, step] : change) {
        if (net != 0 && position > from) {
            // Each unit of net count is one edge, forward or back.
            for (int k = 0; k < (net > 0 ? net : -net); ++k) {
                Point a = horizontal ? Point{from, at} : Point{at, from};
                Point b = horizontal ? Point{position, at} : Point{at, position};
                out->push_back(net > 0 ? Edge{a, b} : Edge{b, a});
            }
        }
        net += step;
        from = position;
    }
}

}  // namespace

bool piecesOutline(const std::vector<Piece>& pieces, PathData* out) {
    std::map<double, std::vector<std::pair<std::pair<double, double>, int>>> rows, columns;
    std::map<std::pair<Point, Point>, int> slanted;  // net count of each directed edge
    for (const Piece& piece : pieces) {
        for (int i = 0; i < 4; ++i) {
            const Point a{piece.x[i], piece.y[i]}, b{piece.x[(i + 1) % 4], piece.y[(i + 1) % 4]};
            if (a == b) continue;
            if (a.second == b.second) {
                rows[a.second].push_back({{a.first, b.first}, 1});
            } else if (a.first == b.first) {
                columns[a.first].push_back({{a.second, b.second}, 1});
            } else if (slanted.count({b, a}) != 0 && slanted[{b, a}] > 0) {
                if (--slanted[{b, a}] == 0) slanted.erase({b, a});
            } else {
                ++slanted[{a, b}];
            }
        }
    }
    std::vector<Edge> edges;
    for (const auto& [y, runs] : rows) netAlongLine(runs, true, y, &edges);
    for (const auto& [x, runs] : columns) netAlongLine(runs, false, x, &edges);
    for (const auto& [edge, n] : slanted) {
        for (int k = 0; k < n; ++k) edges.push_back(Edge{edge.first, edge.second});
    }
    // Walk the edges into loops: from any point, on along an unused edge leaving it, until back.
    std::map<Point, std::vector<size_t>> leaving;
    for (size_t i = 0; i < edges.size(); ++i) leaving[edges[i].from].push_back(i);
    std::vector<bool> used(edges.size(), false);
    PathData d;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        std::vector<Point> loop{edges[first].from};
        used[first] = true;
        Point at = edges[first].to;
        const Point start = edges[first].from;
        while (at != start) {
            auto found = leaving.find(at);
            if (found == leaving.end()) return false;  // not closed: the pieces do not tile
            std::vector<size_t>& next = found->second;
            while (!next.empty() && used[next.back()]) next.pop_back();
            if (next.empty()) return false;
            const size_t e = next.back();
            next.pop_back();
            used[e] = true;
            loop.push_back(at);
            at = edges[e].to;
        }
        // Points along a straight stretch add nothing.
        std::vector<Point> corners;
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            const Point& p = loop[(i + n - 1) % n];
            const Point& q = loop[i];
            const Point& r = loop[(i + 1) % n];
            const double cross = (q.first - p.first) * (r.second - q.second) -
                                 (q.second - p.second) * (r.first - q.first);
            const double along = (q.first - p.first) * (r.first - q.first) +
                                 (q.second - p.second) * (r.second - q.second);
            if (cross != 0 || along <= 0) corners.push_back(q);
        }
        if (corners.size() < 3) continue;  // no area
        d.moveTo(corners[0].first, corners[0].second);
        for (size_t i = 1; i < corners.size(); ++i) d.lineTo(corners[i].first, corners[i].second);
        d.close();
    }
    *out = d;
    return true;
}

}  // namespace svg
