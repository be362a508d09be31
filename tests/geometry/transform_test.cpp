// Tests of the drawing's transform snapshot: turns about each axis, scaling and moving about
// the centre, whole-degree truncation of the angles, the matrices themselves, null arguments
// and the getters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kovec.h"
#include "support/point_checks.h"
#include "support/test_drawing.h"

namespace {

using namespace vectest;

// Each test sets fields of handle_ and reads the outcome through map(), which takes a fresh
// snapshot on every call, so a change made between two calls takes effect in the second.
class Transform : public DrawingTest {
  protected:
    // The point through a snapshot of the handle's transform.
    VecPoint map(VecPoint p) {
        VecTransformInfo info;
        Ko_VecTransformInit(&info, &handle_);
        VecPoint r{0, 0, 0, 0};
        Ko_VecTransform(&info, &r, &p);
        return r;
    }
};

TEST_F(Transform, QuarterTurnsAboutEachAxisAreCounterclockwiseFromTheTip) {
    struct Case {
        VecPoint rotation;
        VecPoint point;
        VecPoint expected;
    };
    // A quarter turn carries x to y about z, y to z about x, and z to x about y. The rows with two
    // angles are there to fix the order of the turns.
    const Case cases[] = {
        {{0, 0, 90, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
        {{0, 0, 90, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}},
        {{90, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
        {{0, 90, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {{0, 0, 180, 0}, {2, 3, 4, 0}, {-2, -3, 4, 0}},
        // x first, z last: (0, 1, 0) goes to (0, 0, 1) about x, then stays about z.
        {{90, 0, 90, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
        // About z first would give (0, 0, 1) here; x first takes (1, 0, 0) to (0, 1, 0).
        {{90, 0, 90, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rotation.x << "," << c.rotation.y << "," << c.rotation.z);
        // The whole rotation is replaced for each case, so no angle carries over from the case
        // before.
        handle_.rotation = c.rotation;
        expectPoint(map(c.point), c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST_F(Transform, TurnsThenScalesAboutTheCentreThenMoves) {
    handle_.scale = VecPoint{2, 2, 2, 0};
    handle_.translation = VecPoint{5, 0, 0, 0};
    handle_.center = VecPoint{10, 10, 0, 0};
    // (11, 10, 0) less the centre is (1, 0, 0); scaled it is (2, 0, 0), moved (7, 0, 0), and with
    // the centre added back (17, 10, 0).
    expectPoint(map(VecPoint{11, 10, 0, 0}), 17, 10, 0);

    handle_.rotation = VecPoint{0, 0, 90, 0};
    // Unequal factors make the order visible: scaling before the turn would use the x factor 2 and
    // end at (11, 14, 3).
    handle_.scale = VecPoint{2, 3, 4, 0};
    handle_.translation = VecPoint{1, 2, 3, 0};
    // (11, 10, 0) - centre = (1, 0, 0); turned (0, 1, 0); scaled (0, 3, 0); moved (1, 5, 3).
    expectPoint(map(VecPoint{11, 10, 0, 0}), 11, 15, 3);
}

TEST_F(Transform, AnglesActByTheirWholeDegrees) {
    handle_.rotation = VecPoint{0, 0, 45.9f, 0};
    VecPoint turned = map(VecPoint{1, 0, 0, 0});
    expectPoint(turned, 0.707107f, 0.707107f, 0);
    // Truncation is toward zero, so -45.9 acts as -45; rounding down would give -46 and other
    // table values.
    handle_.rotation = VecPoint{0, 0, -45.9f, 0};
    expectPoint(map(VecPoint{1, 0, 0, 0}), 0.707107f, -0.707107f, 0);
    // Angles beyond the 32-bit range keep their value modulo 360 (2^40 is 16 modulo 360), and
    // values that are not angles at all turn nothing.
    handle_.rotation = VecPoint{0, 0, 0x1p40f, 0};
    VecPoint distant = map(VecPoint{1, 0, 0, 0});
    // Turning (1, 0, 0) about z gives (cos, sin, 0), so the coordinates can be compared with the
    // table values directly.
    EXPECT_EQ(distant.x, Ko_VecCos(16));
    EXPECT_EQ(distant.y, Ko_VecSin(16));
    handle_.rotation = VecPoint{std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 0, 0};
    expectPoint(map(VecPoint{1, 2, 3, 0}), 1, 2, 3);
}

TEST_F(Transform, SnapshotHoldsTheValuesAndTheThreeMatrices) {
    const VecPoint scale{2, 3, 4, 0};
    const VecPoint rotation{30, 60.5f, -90, 0};
    const VecPoint translation{7, 8, 9, 0};
    const VecPoint center{1, 2, 3, 0};
    VecTransformInfo info;
    // The fill pattern makes any field the call leaves alone recognisable afterwards. The inputs
    // have a use count of 0, so copying whole points would show up as 0 in the checks below.
    std::memset(&info, 0x5A, sizeof info);
    Ko_VecTransformInitEx(&info, &scale, &rotation, &translation, &center);
    expectPoint(info.scale, 2, 3, 4);
    expectPoint(info.rotation, 30, 60.5f, -90);
    expectPoint(info.translation, 7, 8, 9);
    expectPoint(info.center, 1, 2, 3);
    // The fourth words are not written.
    EXPECT_EQ(info.center.useCount, 0x5A5A5A5A);
    EXPECT_EQ(info.scale.useCount, 0x5A5A5A5A);

    float cx = Ko_VecCos(30), sx = Ko_VecSin(30);
    // The snapshot keeps 60.5 as its rotation value, while the matrix is built from 60.
    float cy = Ko_VecCos(60), sy = Ko_VecSin(60);
    float cz = Ko_VecCos(270), sz = Ko_VecSin(270);  // -90 as the angle it equals
    VecMatrix expected;
    // Points multiply as rows: (0, 1, 0) picks out the second row, (0, cx, sx). This is the
    // opposite sense to Ko_VecMatrixRotateZ, which turns clockwise, so the two are not
    // interchangeable.
    Ko_VecMatrixSet(&expected, 1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1);
    expectMatrix(info.matrixX, expected);
    Ko_VecMatrixSet(&expected, cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1);
    expectMatrix(info.matrixY, expected);
    Ko_VecMatrixSet(&expected, cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    expectMatrix(info.matrixZ, expected);
}

TEST_F(Transform, ResultMayBeThePointAndKeepsItsUseCount) {
    handle_.rotation = VecPoint{0, 0, 90, 0};
    handle_.translation = VecPoint{0, 0, 5, 0};
    VecTransformInfo info;
    Ko_VecTransformInit(&info, &handle_);
    VecPoint p{1, 0, 0, 33};
    // The new y depends on the old x, so the point must be read in full before the result is
    // written over it.
    Ko_VecTransform(&info, &p, &p);
    expectPoint(p, 0, 1, 5);
    EXPECT_EQ(p.useCount, 33);
}

TEST_F(Transform, NullArgumentsDoNothing) {
    const VecPoint one{1, 1, 1, 0};
    VecTransformInfo info;
    std::memset(&info, 0x5A, sizeof info);
    VecTransformInfo untouched = info;
    Ko_VecTransformInit(&info, nullptr);
    Ko_VecTransformInit(nullptr, &handle_);
    // Each of the four points is null in turn while the others are valid. One null must stop the
    // whole call, since even a partly filled snapshot would fail the byte comparison.
    Ko_VecTransformInitEx(&info, nullptr, &one, &one, &one);
    Ko_VecTransformInitEx(&info, &one, nullptr, &one, &one);
    Ko_VecTransformInitEx(&info, &one, &one, nullptr, &one);
    Ko_VecTransformInitEx(&info, &one, &one, &one, nullptr);
    Ko_VecTransformInitEx(nullptr, &one, &one, &one, &one);
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);

    // With a valid snapshot, the null point is the only reason left for the next call to leave r
    // alone.
    Ko_VecTransformInit(&info, &handle_);
    VecPoint r{9, 9, 9, 9};
    Ko_VecTransform(&info, &r, nullptr);
    Ko_VecTransform(nullptr, &r, &one);
    expectPoint(r, 9, 9, 9);
    // There is no result to inspect here; the call only has to return.
    Ko_VecTransform(&info, nullptr, &one);
}

TEST_F(Transform, ANewDrawingsTransformChangesNothing) {
    // A centre away from the origin shows that subtracting it and adding it back cancel out. These
    // coordinates survive both steps without rounding.
    handle_.center = VecPoint{3, -4, 5, 0};
    expectPoint(map(VecPoint{1.25f, -7.5f, 1e6f, 0}), 1.25f, -7.5f, 1e6f);
}

}  // namespace
