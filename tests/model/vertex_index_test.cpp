// Tests of the temporary vertex index against the plain first-equal scan it stands in for: the
// same answer for every point (0 and -0 alike, NaN never), through growth of its table, an
// array that grows between lookups or shrinks under it, and a table it cannot have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "model/vertex_index.h"

namespace {

// The scan the index must agree with: the first vertex whose x, y and z compare equal.
int32_t scanFor(const VecArray& vertices, const VecPoint& p) {
    for (int32_t i = 0; i < vertices.count; ++i) {
        auto* v = static_cast<const VecPoint*>(Ko_VecArrayGet(&vertices, i));
        if (v->x == p.x && v->y == p.y && v->z == p.z) return i;
    }
    return -1;
}

struct Vertices {
    Vertices() {
        std::memset(&array, 0, sizeof array);
        Ko_VecArrayReset(&array, sizeof(VecPoint), 500);
    }
    ~Vertices() { Ko_VecArrayFree(&array); }
    void append(const VecPoint& p) {
        VecPoint v = p;
        v.useCount = 1;
        ASSERT_NE(Ko_VecArrayAdd(&array, &v, sizeof v), 0);
    }
    VecArray array;
};

// Coordinates drawn from a small pool, so that equal points, points equal but for the sign of a
// zero, and NaN coordinates all come up often.
VecPoint randomPoint(std::mt19937& random) {
    static const float pool[] = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.5f,
                                 3.0f,
                                 1e30f,
                                 -1e-30f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    std::uniform_int_distribution<int> pick(0, 9), wide(-400, 400);
    auto coordinate = [&](int chance) {
        return random() % chance == 0 ? static_cast<float>(wide(random)) : pool[pick(random)];
    };
    return VecPoint{coordinate(2), coordinate(3), coordinate(4), 0};
}

TEST(VertexIndex, AnswersWhatTheScanAnswersWhileTheArrayGrows) {
    std::mt19937 random(7);
    Vertices vertices;
    vec::VertexIndex index;
    int found = 0;
    for (int step = 0; step < 20000; ++step) {
        VecPoint p = randomPoint(random);
        int32_t answer = -2;
        ASSERT_TRUE(index.lookup(&vertices.array, &p, &answer));
        ASSERT_EQ(answer, scanFor(vertices.array, p))
            << "step " << step << ": (" << p.x << ", " << p.y << ", " << p.z << ")";
        found += answer >= 0;
        // Appending also points that are already there: the index must keep the first.
        if (answer < 0 || step % 3 == 0) vertices.append(p);
    }
    EXPECT_GT(vertices.array.count, 2000) << "the table had to grow several times";
    EXPECT_GT(found, 1000);
}

TEST(VertexIndex, ZeroAndMinusZeroAreOnePointAndNaNIsNone) {
    Vertices vertices;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vertices.append(VecPoint{nan, 0, 0, 0});
    vertices.append(VecPoint{-0.0f, 0.0f, -0.0f, 0});
    vertices.append(VecPoint{0.0f, -0.0f, 0.0f, 0});
    vec::VertexIndex index;
    struct Case {
        VecPoint point;
        int32_t expected;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f, 0}, 1}, {{-0.0f, -0.0f, -0.0f, 0}, 1},
        {{nan, 0, 0, 0}, -1},       {{0, nan, 0, 0}, -1},
        {{0, 0, 1, 0}, -1},
    };
    for (const Case& c : cases) {
        int32_t answer = -2;
        ASSERT_TRUE(index.lookup(&vertices.array, &c.point, &answer));
        EXPECT_EQ(answer, c.expected) << c.point.x << ", " << c.point.y << ", " << c.point.z;
        EXPECT_EQ(answer, scanFor(vertices.array, c.point));
    }
}

TEST(VertexIndex, StartsOverWhenTheArrayShrank) {
    Vertices vertices;
    vec::VertexIndex index;
    for (int i = 0; i < 10; ++i) vertices.append(VecPoint{static_cast<float>(i), 0, 0, 0});
    VecPoint five{5, 0, 0, 0};
    int32_t answer = -2;
    ASSERT_TRUE(index.lookup(&vertices.array, &five, &answer));
    EXPECT_EQ(answer, 5);
    ASSERT_NE(Ko_VecArrayRemove(&vertices.array, 2), 0);  // 5 moves to index 4
    ASSERT_TRUE(index.lookup(&vertices.array, &five, &answer));
    EXPECT_EQ(answer, 4);
}

TEST(VertexIndex, WithoutMemoryItAnswersNothingAndReleasesAll) {
    Vertices vertices;
    for (int i = 0; i < 300; ++i) vertices.append(VecPoint{static_cast<float>(i), 1, 2, 0});
    const int32_t blocks = IkLiveBlocks();
    {
        // The first table cannot be had.
        vec::VertexIndex index;
        IkFailAfter(1, 0);
        VecPoint p{3, 1, 2, 0};
        int32_t answer = -2;
        EXPECT_FALSE(index.lookup(&vertices.array, &p, &answer));
        IkFailAfter(0, 0);
        EXPECT_FALSE(index.usable());
        EXPECT_FALSE(index.lookup(&vertices.array, &p, &answer)) << "it stays without a table";
    }
    {
        // 300 distinct vertices need a second, larger table: its allocation fails.
        vec::VertexIndex index;
        IkFailAfter(2, 0);
        VecPoint p{3, 1, 2, 0};
        int32_t answer = -2;
        EXPECT_FALSE(index.lookup(&vertices.array, &p, &answer));
        IkFailAfter(0, 0);
        EXPECT_EQ(IkLiveBlocks(), blocks) << "the first table is released on the way out";
    }
    EXPECT_EQ(IkLiveBlocks(), blocks);
}

TEST(VertexIndex, SlotsTooSmallForAPointAreNotIndexed) {
    VecArray narrow;
    std::memset(&narrow, 0, sizeof narrow);
    Ko_VecArrayReset(&narrow, 8, 10);
    vec::VertexIndex index;
    VecPoint p{0, 0, 0, 0};
    int32_t answer = -2;
    EXPECT_FALSE(index.lookup(&narrow, &p, &answer));
}

}  // namespace
