// A round trip: a drawing of lines, polygons and ellipses exported as a Windows metafile and
// imported again gives the same objects in the same order, at the device coordinates the export
// drew them at (y turned upward again) within one unit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "metafile/support/metafile_helpers.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"

namespace {

using vectest::objectAt;
using vectest::pt;

constexpr float kSize = 400;

// Where a drawing point lands: the drawing's box (0, 0)-(kSize, kSize) is shown 1:1 in the
// viewport (0, 0, kSize, kSize), so device x is x and device y is kSize - y; the import turns
// device y upward again.
VecPoint imported(const VecPoint& p) {
    return pt(p.x, p.y - kSize);
}

::testing::AssertionResult withinOneUnit(const VecPoint& actual, const VecPoint& expected) {
    if (std::fabs(actual.x - expected.x) <= 1 && std::fabs(actual.y - expected.y) <= 1 &&
        actual.z == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z
           << ") is not within one unit of (" << expected.x << ", " << expected.y << ")";
}

TEST(RoundTrip, LinesPolygonsAndEllipsesComeBackInOrder) {
    vectest::TestDrawing original;
    VecHandle& h = original.handle;
    ASSERT_EQ(vectest::addLine(&h, pt(10, 20), pt(300, 250)), VEC_OK);
    ASSERT_EQ(vectest::addPolygon(&h, pt(50, 50), pt(150, 50), pt(150, 120), pt(50, 120)), VEC_OK);
    ASSERT_EQ(vectest::addEllipse(&h, pt(200, 200), 80, 40), VEC_OK);
    ASSERT_EQ(vectest::addLine(&h, pt(0, 400), pt(400, 0)), VEC_OK);
    ASSERT_EQ(vectest::addPolygon(&h, pt(220, 300), pt(380, 310), pt(300, 390), pt(230, 380)),
              VEC_OK);
    ASSERT_EQ(vectest::addEllipse(&h, pt(100, 300), 30, 60), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
    h.minPoint = VecPoint{0, 0, 0, 0};
    h.maxPoint = VecPoint{kSize, kSize, 0, 0};
    h.center = VecPoint{kSize / 2, kSize / 2, 0, 0};
    h.viewport = RECT{0, 0, static_cast<LONG>(kSize), static_cast<LONG>(kSize)};

    Metafile metafile(Ko_VecConvertToWMF(nullptr, &h));
    ASSERT_NE(metafile.get(), nullptr);
    ReferenceDC dc;
    vectest::TestDrawing back;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &back.handle, metafile.get()), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(back.handle, vectest::Uses::exactVertices));

    // The recording may start with its background fill; the drawing's objects follow it.
    const int32_t count = h.objects.count;
    ASSERT_GE(back.handle.objects.count, count);
    const int32_t first = back.handle.objects.count - count;
    EXPECT_LE(first, 1) << "more than a background fill before the objects";
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const VecObject* o = objectAt<VecObject>(h, i);
        const VecObject* b = objectAt<VecObject>(back.handle, first + i);
        ASSERT_EQ(b->type, o->type);
        switch (o->type) {
            case VEC_LINE: {
                auto* ol = reinterpret_cast<const VecLineObject*>(o);
                auto* bl = reinterpret_cast<const VecLineObject*>(b);
                EXPECT_TRUE(withinOneUnit(pointAt(back.handle, bl->startVertex),
                                          imported(pointAt(h, ol->startVertex))));
                EXPECT_TRUE(withinOneUnit(pointAt(back.handle, bl->endVertex),
                                          imported(pointAt(h, ol->endVertex))));
                break;
            }
            case VEC_POLYGON: {
                auto* op = reinterpret_cast<const VecPolygonObject*>(o);
                auto* bp = reinterpret_cast<const VecPolygonObject*>(b);
                for (int c = 0; c < 4; ++c) {
                    EXPECT_TRUE(withinOneUnit(pointAt(back.handle, bp->corners[c]),
                                              imported(pointAt(h, op->corners[c]))));
                }
                break;
            }
            case VEC_ELLIPTICAL: {
                auto* oe = reinterpret_cast<const VecEllipticalObject*>(o);
                auto* be = reinterpret_cast<const VecEllipticalObject*>(b);
                EXPECT_EQ(be->fullEllipse, 1);
                EXPECT_TRUE(withinOneUnit(pointAt(back.handle, be->centerVertex),
                                          imported(pointAt(h, oe->centerVertex))));
                EXPECT_TRUE(withinOneUnit(be->radii, pt(oe->radii.x, oe->radii.y))) << "radii";
                break;
            }
        }
    }
    EXPECT_EQ(back.handle.is3D, 0);
}

}  // namespace
