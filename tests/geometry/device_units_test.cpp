// Tests of the conversion to device integers: truncation toward zero, the low 32 bits of the
// 64-bit truncation, and 0 for values that are not finite or beyond the 64-bit range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "geometry/device_units.h"

namespace {

TEST(DeviceUnits, TruncatesTowardZeroAndKeepsTheLow32Bits) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.9, 0},
        {-0.9, 0},
        {3.7, 3},
        {-3.7, -3},
        {2147483647.0, INT32_MAX},
        {2147483648.0, INT32_MIN},  // 2^31 wraps
        {-2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MAX},
        {4294967296.0 + 5, 5},  // 2^32 + 5
        {4294967296.0 + 5.99, 5},
        {-4294967296.0 - 5, -5},
        {0x1p62 + 0x1p31, INT32_MIN},  // only the low 32 bits of a large value
        {-0x1p63, 0},                  // the lowest 64-bit integer, low bits 0
        {0x1p63 - 1024, -1024},        // the largest double below 2^63 still converts
        {0x1p63, 0},                   // 2^63 does not fit
        {-0x1p63 - 2048, 0},
        {1e300, 0},
        {inf, 0},
        {-inf, 0},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vec::vecToDevice(c.value), c.expected) << std::hexfloat << c.value;
    }
}

TEST(DeviceUnits, IntegerSumsWrapIn32Bits) {
    EXPECT_EQ(vec::vecDeviceAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(vec::vecDeviceSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(vec::vecDeviceSub(100, 30), 70);
}

}  // namespace
