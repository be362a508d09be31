// The mapping modes, window and viewport, and the world transform: where logical points land on
// the playback's device.
#include <gtest/gtest.h>

#include "metafile/playback/mapping.h"

namespace {

using vec::playback::Affine;
using vec::playback::DeviceMetrics;
using vec::playback::Mapping;
using vec::playback::PageMapping;
using vec::playback::Point;

// The map is asked for anew on each call, so it reflects whatever the setters have changed since
// the last one. It covers the page alone, without world transform or outer map.
Point mapped(const PageMapping& page, Point p) {
    return page.pageToDevice().apply(p);
}

TEST(Mapping, AnisotropicMapsTheWindowOntoTheViewport) {
    PageMapping page;
    // The mode is set before the extents because a fixed mode refuses them.
    ASSERT_TRUE(page.setMode(vec::playback::kMapAnisotropic));
    page.setWindowOrigin(100, 200);
    page.setWindowExtent(1000, -500);  // y up in the window
    page.setViewportOrigin(10, 20);
    page.setViewportExtent(400, 200);
    const Point a = mapped(page, Point{100, 200});
    // The scales are 400 / 1000 = 0.4 and 200 / -500 = -0.4. So x is 10 + (1100 - 100) * 0.4 =
    // 410, and y is 20 + (-300 - 200) * -0.4 = 220.
    const Point b = mapped(page, Point{1100, -300});
    EXPECT_DOUBLE_EQ(a.x, 10);
    EXPECT_DOUBLE_EQ(a.y, 20);
    EXPECT_DOUBLE_EQ(b.x, 410);
    EXPECT_DOUBLE_EQ(b.y, 220);
}

TEST(Mapping, FixedModesIgnoreExtentsAndUseTheDeviceSize) {
    DeviceMetrics metrics;
    metrics.pixelsX = 1000;
    metrics.pixelsY = 1000;
    metrics.millimetersX = 250;
    metrics.millimetersY = 250;
    PageMapping page(metrics);
    ASSERT_TRUE(page.setMode(vec::playback::kMapLoMetric));
    EXPECT_FALSE(page.setWindowExtent(5, 5));
    EXPECT_FALSE(page.setViewportExtent(5, 5));
    // A tenth of a millimetre on a device of 4 pixels a millimetre, y turned up.
    const Point p = mapped(page, Point{100, 100});
    // 100 units are 10 millimetres, which at 1000 / 250 = 4 pixels each make 40.
    EXPECT_NEAR(p.x, 40, 1e-9);
    EXPECT_NEAR(p.y, -40, 1e-9);
    ASSERT_TRUE(page.setMode(vec::playback::kMapText));
    EXPECT_DOUBLE_EQ(mapped(page, Point{7, 9}).x, 7);
}

TEST(Mapping, IsotropicKeepsOneScaleAndTheSigns) {
    PageMapping page;
    page.setMode(vec::playback::kMapIsotropic);
    page.setWindowExtent(1000, 1000);
    page.setViewportExtent(200, -400);  // the larger axis shrinks to the smaller one's scale
    // The extents ask for scales of 0.2 and -0.4. The smaller size, 0.2, holds for both axes while
    // y keeps its minus sign, so 1000 lands at 200 and -200.
    const Point p = mapped(page, Point{1000, 1000});
    EXPECT_NEAR(p.x, 200, 0.5);
    EXPECT_NEAR(p.y, -200, 0.5);
}

TEST(Mapping, RefusesWhatWouldMakeTheScaleInfinite) {
    PageMapping page;
    page.setMode(vec::playback::kMapAnisotropic);
    page.setWindowExtent(10, 10);
    EXPECT_FALSE(page.setWindowExtent(0, 10));
    EXPECT_FALSE(page.setViewportExtent(10, 0));
    // A zero numerator would make the extent zero, and a zero denominator has no quotient, so each
    // is refused.
    EXPECT_FALSE(page.scaleWindowExtent(0, 1, 1, 1, false));
    EXPECT_FALSE(page.scaleWindowExtent(1, 0, 1, 1, false));
    EXPECT_FALSE(page.setMode(9));
    // A refused call changes nothing: the mode and the extent set before the refusals still hold.
    EXPECT_EQ(page.mode(), vec::playback::kMapAnisotropic);
    EXPECT_DOUBLE_EQ(page.windowExtent().x, 10);
}

TEST(Mapping, ScalingTruncatesOrRoundsAndNeverReachesZero) {
    struct Case {
        int32_t num, denom;
        bool rounded;
        double expected;
    };
    // From an extent of 10, 2/3 gives 6.67, which is cut to 6 or rounded to 7. 1/100 gives 0.1,
    // which would be cut to 0 and is held at 1. A negative ratio passes its sign on.
    for (const Case& c : {Case{1, 3, false, 3}, Case{1, 3, true, 3}, Case{2, 3, false, 6},
                          Case{2, 3, true, 7}, Case{1, 100, false, 1}, Case{-1, 2, true, -5}}) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.denom << " rounded " << c.rounded);
        // A fresh page for each case, because scaling works on the extent the page already has.
        PageMapping page;
        page.setMode(vec::playback::kMapAnisotropic);
        page.setWindowExtent(10, 10);
        ASSERT_TRUE(page.scaleWindowExtent(c.num, c.denom, 1, 1, c.rounded));
        EXPECT_DOUBLE_EQ(page.windowExtent().x, c.expected);
    }
}

TEST(Mapping, WorldTransformsComposeInTheirOrder) {
    Mapping m;
    Affine scale = Affine::scaling(2, 2);
    Affine shift = Affine::translation(10, 0);
    ASSERT_TRUE(m.setWorld(shift));
    // Mode 2 puts the new transform before the current one, 1 * 2 + 10 = 12. Mode 3 puts it after,
    // (1 + 10) * 2 = 22.
    ASSERT_TRUE(m.modifyWorld(scale, 2));  // the scale first, then the shift
    EXPECT_DOUBLE_EQ(m.toDevice().apply(Point{1, 0}).x, 12);
    ASSERT_TRUE(m.setWorld(shift));
    ASSERT_TRUE(m.modifyWorld(scale, 3));  // the shift first, then the scale
    EXPECT_DOUBLE_EQ(m.toDevice().apply(Point{1, 0}).x, 22);
    ASSERT_TRUE(m.modifyWorld(Affine(), 1));
    EXPECT_DOUBLE_EQ(m.toDevice().apply(Point{1, 0}).x, 1);
    EXPECT_FALSE(m.setWorld(Affine::scaling(0, 1)));  // it would flatten the picture
    EXPECT_FALSE(m.modifyWorld(scale, 7));
}

TEST(Mapping, TheOuterMapComesLast) {
    Mapping m;
    m.page().setMode(vec::playback::kMapAnisotropic);
    m.page().setWindowExtent(100, 100);
    m.page().setViewportExtent(10, 10);
    m.setWorld(Affine::translation(50, 0));
    m.setOuter(Affine::scaling(3, 3));
    // The world moves the point to (100, 100), the page scales it by 0.1 to (10, 10), and the
    // outer map triples that. With the outer map first, x would be (150 + 50) * 0.1 = 20.
    const Point p = m.toDevice().apply(Point{50, 100});
    EXPECT_DOUBLE_EQ(p.x, 30);
    EXPECT_DOUBLE_EQ(p.y, 30);
}

}  // namespace
