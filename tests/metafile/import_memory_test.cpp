// Out-of-memory sweeps over the metafile import: whichever block cannot be had, the import
// either fails with VEC_ERR_FAILURE and leaves the handle empty, or, when only its temporary
// vertex index went without memory, scans instead and builds the very same drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "metafile/metafile_helpers.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

std::vector<VecPoint> verticesOf(const VecHandle& handle) {
    std::vector<VecPoint> points;
    for (int32_t i = 0; i < handle.vertices.count; ++i) points.push_back(pointAt(handle, i));
    return points;
}

bool sameVertices(const std::vector<VecPoint>& a, const std::vector<VecPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z ||
            a[i].useCount != b[i].useCount) {
            return false;
        }
    }
    return true;
}

TEST(ImportMemory, EveryFailedBlockFailsTheImportCleanlyOrIsScannedAround) {
    // Enough points that the index grows its table more than once.
    std::vector<POINT> points;
    for (int i = 0; i < 700; ++i) points.push_back(POINT{i % 37, i / 37});
    const std::vector<uint8_t> bytes =
        WmfBuilder()
            .recordsOf(Metafile(recordMetafile([&](HDC dc) {
                           Rectangle(dc, 0, 0, 10, 10);
                           Polyline(dc, points.data(), static_cast<int>(points.size()));
                           Pie(dc, 0, 0, 10, 10, 10, 5, 0, 5);
                           SetPixel(dc, 3, 3, RGB(255, 0, 0));
                       })).get())
            .textOut(1, 2, "text")
            .bytes();
    Metafile metafile(metafileFromBytes(bytes));
    ASSERT_NE(metafile.get(), nullptr);
    ReferenceDC dc;

    vectest::TestDrawing reference;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &reference.handle, metafile.get()), VEC_OK);
    const std::vector<std::string> objects = describeObjects(reference.handle);
    const std::vector<VecPoint> vertices = verticesOf(reference.handle);
    ASSERT_EQ(objects.size(), 706u);

    for (bool persistent : {false, true}) {
        FailureSweep sweep(persistent);
        int scannedAround = 0;
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            vectest::TestDrawing d;
            sweep.arm();
            const int32_t result = Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get());
            sweep.disarm();
            if (result == VEC_OK) {
                ASSERT_EQ(describeObjects(d.handle), objects);
                ASSERT_TRUE(sameVertices(verticesOf(d.handle), vertices));
                ASSERT_TRUE(
                    vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
                if (sweep.failed()) ++scannedAround;
            } else {
                ASSERT_EQ(result, VEC_ERR_FAILURE);
                ASSERT_TRUE(isEmpty(d.handle));
            }
        }
        // The index's own blocks are among those that failed, and the import went on.
        if (!persistent) {
            EXPECT_GT(scannedAround, 0);
        }
    }
}

}  // namespace
