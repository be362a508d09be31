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
