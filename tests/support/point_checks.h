// point_checks.h: exact comparisons of points and matrices, element by element, so that a
// failure names the coordinate or the element that differs.
#ifndef KOVEC_TESTS_SUPPORT_POINT_CHECKS_H
#define KOVEC_TESTS_SUPPORT_POINT_CHECKS_H

#include <gtest/gtest.h>

#include "kovec.h"

namespace vectest {

inline void expectPoint(const VecPoint& p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

inline void expectMatrix(const VecMatrix& actual, const VecMatrix& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

}  // namespace vectest

#endif
