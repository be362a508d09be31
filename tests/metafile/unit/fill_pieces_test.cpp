// Filled areas as four-cornered pieces: the pieces must cover exactly the inside the fill rule
// gives, once each, which their summed areas check, and stay few for simple outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "metafile/painting/fill_pieces.h"

namespace {

using vec::playback::Outlines;
using vec::playback::PieceResult;
using vec::playback::Point;

struct Cut {
    std::vector<std::vector<Point>> pieces;
    PieceResult result;
};

bool collect(void* context, const Point (&corners)[4]) {
    static_cast<std::vector<std::vector<Point>>*>(context)->push_back(
        std::vector<Point>(corners, corners + 4));
    return true;
}

Cut cut(const std::vector<std::vector<Point>>& rings, bool winding) {
    std::vector<Point> points;
    std::vector<uint32_t> ends;
    for (const auto& ring : rings) {
        points.insert(points.end(), ring.begin(), ring.end());
        ends.push_back(static_cast<uint32_t>(points.size()));
    }
    Cut c;
    const Outlines outlines{points.data(), ends.data(), static_cast<uint32_t>(ends.size())};
    c.result = vec::playback::cutIntoPieces(outlines, winding, collect, &c.pieces);
    return c;
}

double area(const std::vector<Point>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

double totalArea(const Cut& c) {
    double sum = 0;
    for (const auto& piece : c.pieces) sum += area(piece);
    return sum;
}

const std::vector<Point> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const std::vector<Point> kInner = {{25, 25}, {25, 75}, {75, 75}, {75, 25}};  // the other way round
const std::vector<Point> kInnerSameWay = {{25, 25}, {75, 25}, {75, 75}, {25, 75}};
// A five-pointed star drawn in one stroke: its middle winds twice.
const std::vector<Point> kStar = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};

TEST(FillPieces, AConvexOutlineIsAFanOfQuadrilaterals) {
    std::vector<Point> octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        octagon.push_back(Point{100 * std::cos(a), 100 * std::sin(a)});
    }
    const Cut c = cut({octagon}, false);
    EXPECT_EQ(c.result, PieceResult::done);
    EXPECT_EQ(c.pieces.size(), 3u);  // 6 triangles, two a piece
    EXPECT_NEAR(totalArea(c), area(octagon), 1e-6);
    EXPECT_TRUE(vec::playback::isConvex(octagon.data(), 8));
    EXPECT_FALSE(vec::playback::isConvex(kStar.data(), 5));
}

TEST(FillPieces, HolesStayOpenByEitherRuleAsTheirWindingSays) {
    struct Case {
        const char* name;
        std::vector<Point> inner;
        bool winding;
        double expected;
    };
    const Case cases[] = {
        {"alternate, hole either way", kInner, false, 10000 - 2500},
        {"alternate, same direction", kInnerSameWay, false, 10000 - 2500},
        {"winding, opposite direction", kInner, true, 10000 - 2500},
        {"winding, same direction fills it", kInnerSameWay, true, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cut pieces = cut({kSquare, c.inner}, c.winding);
        EXPECT_EQ(pieces.result, PieceResult::done);
        EXPECT_NEAR(totalArea(pieces), c.expected, 1e-6);
    }
}

TEST(FillPieces, ASelfCrossingOutlineFollowsTheRule) {
    const Cut alternate = cut({kStar}, false);
    const Cut winding = cut({kStar}, true);
    ASSERT_EQ(alternate.result, PieceResult::done);
    ASSERT_EQ(winding.result, PieceResult::done);
    // The winding rule fills the middle pentagon that the alternate rule leaves open.
    EXPECT_GT(totalArea(winding), totalArea(alternate) + 500);
}

TEST(FillPieces, SeparateOutlinesAndEmptyOnes) {
    const std::vector<Point> far = {{200, 0}, {300, 0}, {300, 50}};
    const std::vector<Point> flat = {{0, 0}, {10, 0}, {20, 0}};
    const Cut c = cut({kSquare, far, flat}, false);
    EXPECT_EQ(c.result, PieceResult::done);
    EXPECT_NEAR(totalArea(c), 10000 + 2500, 1e-6);
    EXPECT_TRUE(cut({flat}, true).pieces.empty());
    EXPECT_TRUE(cut({}, true).pieces.empty());
}

// A ring of `corners` corners around (x, y), winding one way.
std::vector<Point> ring(double x, double y, double r, int corners) {
    std::vector<Point> p;
    for (int i = 0; i < corners; ++i) {
        const double a = 6.283185307179586 * i / corners;
        p.push_back(Point{x + r * std::cos(a), y + r * std::sin(a)});
    }
    return p;
}

TEST(FillPieces, OutlinesApartAreCutApartAndOverlappingOnesTogether) {
    // A grid of rings whose boxes meet no others': each is cut on its own, a fan, so the pieces
    // stay about one per two corners instead of bands across every ring's corners.
    std::vector<std::vector<Point>> rings;
    double alone = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            rings.push_back(ring(100.0 * column, 100.0 * row + column, 30, 32));
            alone += totalArea(cut({rings.back()}, false));
        }
    }
    const Cut apart = cut(rings, false);
    ASSERT_EQ(apart.result, PieceResult::done);
    EXPECT_NEAR(totalArea(apart), alone, 1e-6 * alone);
    EXPECT_LE(apart.pieces.size(), 100u * 16);
    // A ring inside another and one over the outer's edge stay one cut, as the rule needs
    // them together; a far ring is cut apart and adds its own area.
    const std::vector<Point> outer = ring(0, 0, 50, 32), inner = ring(0, 0, 20, 32);
    const std::vector<Point> edge = ring(50, 0, 10, 16), far = ring(500, 0, 10, 16);
    for (const bool winding : {false, true}) {
        const Cut together = cut({outer, inner, edge}, winding);
        const Cut all = cut({outer, inner, edge, far}, winding);
        ASSERT_EQ(all.result, PieceResult::done);
        EXPECT_NEAR(totalArea(all), totalArea(together) + area(far), 1e-6) << winding;
        // The same-way inner ring is a hole by the alternate rule only.
        if (!winding) EXPECT_LT(totalArea(together), area(outer) - area(inner) + area(edge));
        if (winding) EXPECT_GT(totalArea(together), area(outer));
    }
}

TEST(FillPieces, TheWorkOfAFillFollowsItsEdges) {
    // Stars of 24 corners crossing each other, in records of a few hundred bytes: past a few
    // tens of visits an edge the cut stops, keeping what it cut, rather than spending the
    // whole bound of the largest fills on each of them.
    std::vector<std::vector<Point>> stars;
    for (int k = 0; k < 4; ++k) {
        std::vector<Point> star;
        for (int c = 0; c < 24; ++c) {
            star.push_back(Point{static_cast<double>((k * 37 + c * 211) % 1000),
                                 static_cast<double>((k * 53 + c * 97 + (c % 2) * 400) % 1000)});
        }
        stars.push_back(star);
    }
    const Cut c = cut(stars, false);
    EXPECT_EQ(c.result, PieceResult::stopped);
    EXPECT_LT(c.pieces.size(), 4096u + 64u * 96) << "no more pieces than visits";
    EXPECT_GT(c.pieces.size(), 100u) << "what was cut is kept";
}

TEST(FillPieces, NotFiniteCornersAreLeftOut) {
    const Cut c = cut({{{0, 0}, {INFINITY, 0}, {0, NAN}}}, false);
    EXPECT_EQ(c.result, PieceResult::done);
    EXPECT_TRUE(c.pieces.empty());
}

TEST(FillPieces, AnIntricateOutlineStopsInsteadOfCuttingForEver) {
    // Thousands of corners zigzagging across the whole area: more work than any picture needs.
    std::vector<Point> zigzag;
    for (int i = 0; i < 6000; ++i) {
        zigzag.push_back(Point{static_cast<double>(i % 2 == 0 ? 0 : 1000),
                               static_cast<double>((i * 7919) % 6000)});
    }
    EXPECT_EQ(cut({zigzag}, false).result, PieceResult::stopped);
}

TEST(FillPieces, PiecesMeetExactlyWhereTheOutlineTurns) {
    // An L shape: the piece above y = 50 ends there, the piece below starts there, and both
    // have the point (0, 50) of the edge they share.
    const std::vector<Point> ell = {{0, 0}, {40, 0}, {40, 50}, {100, 50}, {100, 100}, {0, 100}};
    const Cut c = cut({ell}, false);
    ASSERT_EQ(c.result, PieceResult::done);
    ASSERT_EQ(c.pieces.size(), 2u);
    EXPECT_NEAR(totalArea(c), 40 * 50 + 100 * 50, 1e-9);
    for (const auto& piece : c.pieces) {
        bool shared = false;
        for (const Point& p : piece) shared = shared || (p.x == 0 && p.y == 50);
        EXPECT_TRUE(shared);
    }
}

}  // namespace
