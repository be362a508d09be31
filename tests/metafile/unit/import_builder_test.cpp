// Tests of the import's builder: on random streams of objects whose pens, brushes and fonts
// repeat, come back after others or differ in one byte, the resources it finds through its
// index are exactly those the specified adding scan gives (the same records, in the same order,
// with the same counts, and every object naming the same index), and the drawing is released
// with the builder when it is not moved out.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "kovec.h"
#include "metafile/painting/import_builder.h"

namespace {

using vec::playback::ImportBuilder;

// The fields give 2 * 3 * 500 = 3000 possible pens, so a long stream holds many distinct pens and
// many repeats of them.
LOGPEN pen(std::mt19937& random) {
    LOGPEN p;
    // Zeroing the whole record also fixes the bytes that no line below sets, such as lopnWidth.y.
    // Equal draws are then equal byte for byte, which the memcmp in sameArray relies on.
    std::memset(&p, 0, sizeof p);
    p.lopnStyle = random() % 2;
    p.lopnWidth.x = static_cast<LONG>(random() % 3);
    p.lopnColor = static_cast<COLORREF>(random() % 500);
    return p;
}

LOGBRUSH brush(std::mt19937& random) {
    LOGBRUSH b;
    std::memset(&b, 0, sizeof b);
    b.lbStyle = random() % 2;
    b.lbColor = static_cast<COLORREF>(random() % 300);
    return b;
}

LOGFONTA font(std::mt19937& random) {
    LOGFONTA f;
    std::memset(&f, 0, sizeof f);
    f.lfHeight = -static_cast<LONG>(random() % 30);
    // The copy writes only the name and its terminator. The rest of the array keeps its zeros, so
    // two fonts of one name and height match in every byte.
    std::strcpy(f.lfFaceName, random() % 2 == 0 ? "Arial" : "Courier New");
    // Byte 31 lies past the terminator of either name, so about one font in eight differs from its
    // twin in a byte that a string comparison would not see.
    if (random() % 8 == 0) f.lfFaceName[31] = 1;  // equal as a string only
    return f;
}

// The member pointer lets one function fill a pen, brush or font record. It appears in no
// parameter, so it cannot be deduced and callers spell out the template arguments.
template <class Record, class Description, Description Record::*field>
int32_t addByScan(VecHandle* h, const Description& d,
                  int32_t(VEC_STDCALL* add)(VecHandle*, const Record*)) {
    Record r;
    std::memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.*field = d;
    return add(h, &r);
}

// The count is widened to size_t before it is multiplied, and an empty array is equal without its
// data pointer being handed to memcmp.
bool sameArray(const VecArray& a, const VecArray& b) {
    return a.count == b.count && a.elementSize == b.elementSize &&
           (a.count == 0 ||
            std::memcmp(a.data, b.data, static_cast<size_t>(a.count) * a.elementSize) == 0);
}

TEST(ImportBuilder, FindsTheResourcesTheAddingScanFinds) {
    std::mt19937 random(5);
    VecHandle scanned;
    Ko_VecInit(&scanned);
    std::vector<int32_t> expected;  // per object: pen or font, then brush (or -1)
    // Declared outside the block below, so that the builder is already destroyed when the drawing
    // is compared. The drawing has to stand without it.
    VecHandle built;
    {
        ImportBuilder builder;
        for (int i = 0; i < 8000; ++i) {
            // 97 and 89 share no factor, so the pair of remainders first repeats after 97 * 89 =
            // 8633 steps. With 8000 objects, no two start at the same point.
            const VecPoint a{static_cast<float>(i % 97), static_cast<float>(i % 89), 0, 0};
            const VecPoint b{a.x + 3, a.y + 1, 0, 0};
            switch (random() % 3) {
                case 0: {
                    const LOGPEN p = pen(random);
                    ASSERT_TRUE(builder.addLine(a, b, p));
                    expected.push_back(
                        addByScan<VecPen, LOGPEN, &VecPen::logPen>(&scanned, p, Ko_VecAddPen));
                    // A line has no brush, and the -1 keeps two entries for each object, so that
                    // object i is found at 2 * i and 2 * i + 1.
                    expected.push_back(-1);
                    break;
                }
                case 1: {
                    // Each resource is drawn once and given to both sides, so the builder and the
                    // scan see the same values in the same order.
                    const LOGPEN p = pen(random);
                    const LOGBRUSH br = brush(random);
                    const VecPoint corners[4] = {a, b, VecPoint{b.x, b.y + 2, 0, 0},
                                                 VecPoint{a.x, a.y + 2, 0, 0}};
                    ASSERT_TRUE(builder.addPolygon(corners, p, br));
                    expected.push_back(
                        addByScan<VecPen, LOGPEN, &VecPen::logPen>(&scanned, p, Ko_VecAddPen));
                    expected.push_back(addByScan<VecBrush, LOGBRUSH, &VecBrush::logBrush>(
                        &scanned, br, Ko_VecAddBrush));
                    break;
                }
                default: {
                    const LOGFONTA f = font(random);
                    ASSERT_TRUE(builder.addText(a, VecPoint{10, 5, 0, 0}, 0, 0, "t", f));
                    expected.push_back(addByScan<VecFont, LOGFONTA, &VecFont::logFont>(
                        &scanned, f, Ko_VecAddFont));
                    expected.push_back(-1);
                    break;
                }
            }
        }
        Ko_VecInit(&built);
        builder.moveInto(&built);
    }
    EXPECT_TRUE(sameArray(built.pens, scanned.pens)) << "pens and their counts";
    EXPECT_TRUE(sameArray(built.brushes, scanned.brushes)) << "brushes and their counts";
    EXPECT_TRUE(sameArray(built.fonts, scanned.fonts)) << "fonts and their counts";
    // Guards the comparison itself: with only a handful of pens, a wrong index could go unnoticed.
    EXPECT_GT(built.pens.count, 500) << "many distinct pens";
    // This has to stop the test on a mismatch, since the loop below uses the object count to index
    // expected.
    ASSERT_EQ(static_cast<size_t>(built.objects.count) * 2, expected.size());
    for (int32_t i = 0; i < built.objects.count; ++i) {
        const auto* o = static_cast<const VecObject*>(Ko_VecArrayGet(&built.objects, i));
        // Both start at -1, so a line or a text, which sets only first, matches the -1 stored in
        // place of its brush.
        int32_t first = -1, second = -1;
        if (o->type == VEC_LINE) first = reinterpret_cast<const VecLineObject*>(o)->pen;
        if (o->type == VEC_TEXT) first = reinterpret_cast<const VecTextObject*>(o)->font;
        if (o->type == VEC_POLYGON) {
            first = reinterpret_cast<const VecPolygonObject*>(o)->pen;
            second = reinterpret_cast<const VecPolygonObject*>(o)->brush;
        }
        ASSERT_EQ(first, expected[2 * i]) << "object " << i;
        ASSERT_EQ(second, expected[2 * i + 1]) << "object " << i;
    }
    Ko_VecFree(&built);
    Ko_VecFree(&scanned);
}

// Nothing calls moveInto here, so the builder still holds all 300 lines when its destructor runs
// at the end of the test.
TEST(ImportBuilder, ReleasesWhatItBuiltWhenTheDrawingIsNotMovedOut) {
    ImportBuilder builder;
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(
            builder.addLine(VecPoint{0, 0, 0, 0}, VecPoint{1, float(i), 0, 0}, pen(random)));
    }
    EXPECT_EQ(builder.objectCount(), 300);
}

}  // namespace
