// Tests of the matrices: element order, the product's order of application, the point product
// with its fourth-column divisor, rotations and their angle folding, the inverse without row
// exchanges, and results that alias their inputs.
#include <gtest/gtest.h>

#include <cmath>

#include "kovec.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

VecMatrix identity() {
    VecMatrix m;
    Ko_VecMatrixIdentity(&m);
    return m;
}

VecMatrix translation(float x, float y, float z) {
    VecMatrix m = identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

VecMatrix scaling(float x, float y, float z) {
    VecMatrix m;
    VecPoint s{x, y, z, 0};
    Ko_VecMatrixScale(&m, &s);
    return m;
}

VecPoint apply(const VecMatrix& m, VecPoint p) {
    Ko_VecMatrixMulByVector(&p, &m, &p);
    return p;
}

TEST(Matrix, SetResetCopyIdentityAndScaleFillTheElementsInOrder) {
    VecMatrix m;
    Ko_VecMatrixSet(&m, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], static_cast<float>(i));
    VecMatrix copy;
    Ko_VecMatrixCopy(&copy, &m);
    expectMatrix(copy, m);
    Ko_VecMatrixReset(&m);
    for (float e : m.m) EXPECT_EQ(e, 0.0f);

    VecMatrix expected;
    Ko_VecMatrixSet(&expected, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    expectMatrix(identity(), expected);
    Ko_VecMatrixSet(&expected, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
    expectMatrix(scaling(2, 3, 4), expected);
}

TEST(Matrix, PointProductAddsTheTranslationRowAndKeepsTheUseCount) {
    VecMatrix m;
    Ko_VecMatrixSet(&m, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 20, 30, 1);
    VecPoint p{1, 1, 1, 42};
    VecPoint r{0, 0, 0, 17};
    Ko_VecMatrixMulByVector(&r, &m, &p);
    expectPoint(r, 22, 35, 48);
    EXPECT_EQ(r.useCount, 17);
    // In place: the vector is read whole before the result is written.
    Ko_VecMatrixMulByVector(&p, &m, &p);
    expectPoint(p, 22, 35, 48);
    EXPECT_EQ(p.useCount, 42);
}

// The divisor is the plain sum of the fourth column, whatever the point, and 1 for a sum of 0.
TEST(Matrix, PointProductDividesByTheFourthColumnsSum) {
    VecMatrix halving = identity();
    halving.m[15] = 2;
    expectPoint(apply(halving, VecPoint{2, 4, 6, 0}), 1, 2, 3);

    VecMatrix zeroSum = identity();
    zeroSum.m[15] = 0;
    expectPoint(apply(zeroSum, VecPoint{2, 4, 6, 0}), 2, 4, 6);

    VecMatrix cancelling = identity();  // 1 + 3 - 4 + 0 = 0
    cancelling.m[3] = 3;
    cancelling.m[7] = -4;
    cancelling.m[15] = 1;
    expectPoint(apply(cancelling, VecPoint{2, 4, 6, 0}), 2, 4, 6);

    VecMatrix spread = identity();  // summed, not weighted by x: 0.5 + 0.5 + 0 + 1 = 2
    spread.m[3] = 0.5f;
    spread.m[7] = 0.5f;
    expectPoint(apply(spread, VecPoint{8, 0, 0, 0}), 4, 0, 0);
}

// Multiply(r, a, b) applies b first: translation after scaling takes (1, 1, 1) to (3, 2, 2).
TEST(Matrix, ProductAppliesTheSecondMatrixFirst) {
    const VecMatrix a = translation(1, 0, 0);
    const VecMatrix b = scaling(2, 2, 2);
    VecMatrix r;
    Ko_VecMatrixMultiply(&r, &a, &b);
    expectPoint(apply(r, VecPoint{1, 1, 1, 0}), 3, 2, 2);
    Ko_VecMatrixMultiply(&r, &b, &a);
    expectPoint(apply(r, VecPoint{1, 1, 1, 0}), 4, 2, 2);
}

TEST(Matrix, ProductWithTheResultInEveryPosition) {
    VecMatrix a;
    Ko_VecMatrixSet(&a, 1, 2, 0, 0, 0, 1, 3, 0, 4, 0, 1, 0, 5, 6, 7, 1);
    VecMatrix b;
    Ko_VecMatrixSet(&b, 2, 0, 1, 0, 1, 1, 0, 0, 0, 3, 1, 0, 1, 0, 2, 1);
    VecMatrix expected;
    Ko_VecMatrixMultiply(&expected, &a, &b);

    VecMatrix first = a;
    Ko_VecMatrixMultiply(&first, &first, &b);
    expectMatrix(first, expected);
    VecMatrix second = b;
    Ko_VecMatrixMultiply(&second, &a, &second);
    expectMatrix(second, expected);

    VecMatrix square;
    Ko_VecMatrixMultiply(&square, &a, &a);
    VecMatrix both = a;
    Ko_VecMatrixMultiply(&both, &both, &both);
    expectMatrix(both, square);
    // Row 0 of a times a, by hand: (1,2,0,0) x a.
    EXPECT_EQ(square.m[0], 1.0f);
    EXPECT_EQ(square.m[1], 4.0f);
    EXPECT_EQ(square.m[2], 6.0f);
}

TEST(Matrix, RotateZTurnsClockwiseSeenFromTheAxisTip) {
    VecMatrix m;
    Ko_VecMatrixRotateZ(&m, 90);
    expectPoint(apply(m, VecPoint{1, 0, 0, 0}), 0, -1, 0);
    expectPoint(apply(m, VecPoint{0, 1, 0, 0}), 1, 0, 0);
    expectPoint(apply(m, VecPoint{0, 0, 1, 0}), 0, 0, 1);
    Ko_VecMatrixRotateZ(&m, 30);
    expectPoint(apply(m, VecPoint{1, 0, 0, 0}), Ko_VecCos(30), -0.5f, 0);
}

TEST(Matrix, RotationAnglesFoldIntoOneTurn) {
    const VecPoint axis{1, 2, 3, 0};
    struct Case {
        int32_t angle;
        int32_t same;
    };
    const Case cases[] = {{-90, 270}, {-360, 0},        {-450, 270},     {720, 360},
                          {361, 1},   {INT32_MIN, 232}, {INT32_MAX, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        VecMatrix actual;
        VecMatrix expected;
        Ko_VecRotationTransform(&actual, &axis, c.angle);
        Ko_VecRotationTransform(&expected, &axis, c.same);
        expectMatrix(actual, expected);
    }
    // 360 keeps the table's cos 360 = 1 and sin 360 = 0: no turn at all.
    VecMatrix full;
    Ko_VecRotationTransform(&full, &axis, 360);
    expectPoint(apply(full, VecPoint{4, 5, 6, 0}), 4, 5, 6);
}

TEST(Matrix, RotationNormalisesTheAxisAndTakesAZeroAxisAsItIs) {
    VecMatrix unit;
    VecMatrix longAxis;
    const VecPoint z1{0, 0, 1, 0};
    const VecPoint z5{0, 0, 5, 0};
    Ko_VecRotationTransform(&unit, &z1, 40);
    Ko_VecRotationTransform(&longAxis, &z5, 40);
    expectMatrix(longAxis, unit);

    VecMatrix zero;
    const VecPoint none{0, 0, 0, 0};
    Ko_VecRotationTransform(&zero, &none, 60);
    float c = Ko_VecCos(60);
    VecMatrix expected;
    Ko_VecMatrixSet(&expected, c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1);
    expectMatrix(zero, expected);
}

// A general axis: the matrix is orthonormal and keeps the axis fixed.
TEST(Matrix, RotationAboutAGeneralAxisKeepsTheAxis) {
    const VecPoint axis{1, 1, 1, 0};
    VecMatrix m;
    Ko_VecRotationTransform(&m, &axis, 120);
    VecPoint onAxis = apply(m, VecPoint{2, 2, 2, 0});
    EXPECT_NEAR(onAxis.x, 2, 1e-5);
    EXPECT_NEAR(onAxis.y, 2, 1e-5);
    EXPECT_NEAR(onAxis.z, 2, 1e-5);
    // 120 degrees about (1, 1, 1) carries the y axis onto the x axis (clockwise from the tip).
    VecPoint turned = apply(m, VecPoint{0, 1, 0, 0});
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.y, 0, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
}

TEST(Matrix, InverseOfAScalingIsExact) {
    VecMatrix r;
    const VecMatrix s = scaling(2, 4, 8);
    Ko_VecMatrixInverse(&r, &s);
    expectMatrix(r, scaling(0.5f, 0.25f, 0.125f));
    // In place.
    VecMatrix m = s;
    Ko_VecMatrixInverse(&m, &m);
    expectMatrix(m, scaling(0.5f, 0.25f, 0.125f));
}

TEST(Matrix, InverseUndoesATurnScaleAndMove) {
    const VecPoint axis{0, 0, 1, 0};
    VecMatrix turn;
    Ko_VecRotationTransform(&turn, &axis, 30);
    const VecMatrix scale = scaling(2, 3, 4);
    const VecMatrix move = translation(5, -6, 7);
    VecMatrix m;
    Ko_VecMatrixMultiply(&m, &scale, &turn);
    Ko_VecMatrixMultiply(&m, &move, &m);
    VecMatrix inverse;
    Ko_VecMatrixInverse(&inverse, &m);
    VecMatrix product;
    Ko_VecMatrixMultiply(&product, &m, &inverse);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], i % 5 == 0 ? 1 : 0, 1e-5) << i;
}

// Without row exchanges a zero in m[0] stops the elimination, even for a matrix whose
// inverse exists: this one swaps x and y and is its own inverse.
TEST(Matrix, InverseNeedsNonZeroPivotsInOrder) {
    VecMatrix swap;
    Ko_VecMatrixSet(&swap, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    VecMatrix r;
    Ko_VecMatrixInverse(&r, &swap);
    bool isInverse = true;
    for (int i = 0; i < 16; ++i) isInverse = isInverse && r.m[i] == swap.m[i];
    EXPECT_FALSE(isInverse);
}

}  // namespace
