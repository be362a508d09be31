// Pattern brushes through Ko_VecImportMetafile: a fill with a device-independent or monochrome
// pattern brush becomes an image over the fill's box, the pattern tiled in the playback's
// device pixels from the device's origin where the fill covers, transparent elsewhere; the
// rectangle blits of both formats paint it the same way. Under the specified kinds, or past
// the reader's budget, the fill keeps the pattern's mean colour.
#include <gtest/gtest.h>

#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

using vectest::EmfBytes;
using vectest::Imported;
using vectest::WmfBytes;

enum : uint32_t {
    kSetTextColor = 24,
    kSetBkColor = 25,
    kSelectObject = 37,
    kRectangle = 43,
    kBitBlt = 76,
    kPolygon16 = 86,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
};
constexpr uint32_t kPatCopy = 0x00F00021, kNullPen = 0x80000008u;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A 2 by 2 pattern in 24 bits: red, green on the top row, blue, white below.
std::vector<uint8_t> patternDib() {
    std::vector<uint8_t> d = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    d.resize(40, 0);
    // Rows from the bottom, each padded to 8 bytes: blue, white; then red, green.
    for (uint8_t b :
         {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0}) {
        d.push_back(b);
    }
    return d;
}
constexpr uint32_t kTile[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};

// An 8 by 8 monochrome pattern of columns: 1 bits in the even ones.
std::vector<uint8_t> monoDib() {
    std::vector<uint8_t> d = {40, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 1, 0, 1, 0};
    d.resize(48, 0);
    for (int row = 0; row < 8; ++row) {
        for (uint8_t b : {0xAA, 0, 0, 0}) d.push_back(b);
    }
    return d;
}

std::vector<uint32_t> words(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> out((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i) out[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    return out;
}

// CREATEDIBPATTERNBRUSHPT or CREATEMONOBRUSH of slot 1: header of `info` bytes, then bits.
std::vector<uint32_t> brushRecord(const std::vector<uint8_t>& dib, uint32_t info) {
    std::vector<uint32_t> w = {1, 0, 32, info, 32 + info, static_cast<uint32_t>(dib.size()) - info};
    for (uint32_t v : words(dib)) w.push_back(v);
    return w;
}

// A rectangle blit (no source bitmap) of the operation.
std::vector<uint32_t> rectangleBlit(uint32_t x, uint32_t y, uint32_t cx, uint32_t cy,
                                    uint32_t rop) {
    std::vector<uint32_t> w = {0, 0, 0, 0, x, y, cx, cy, rop, 0, 0};
    for (uint32_t v : {0x3F800000u, 0u, 0u, 0x3F800000u, 0u, 0u}) w.push_back(v);
    for (int i = 0; i < 6; ++i) w.push_back(0);
    return w;
}

struct Image {
    VecPoint corners[3];
    int32_t width, height;
    std::vector<uint32_t> bits;
    int32_t alpha;
};

struct Imports {
    std::vector<Image> images;
    int32_t polygons = 0;  // polygons, or paths with the further kinds
    VecImportReport report{};
};

Imports importOf(const std::vector<uint8_t>& bytes, int32_t flags = 0) {
    Imports r;
    Imported drawing;
    r.report.size = sizeof r.report;
    EXPECT_EQ(vectest::importBytes(bytes, &drawing.handle, &r.report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    const VecHandle& h = drawing.handle;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        r.polygons += object->type == VEC_POLYGON || object->type == VEC_PATH;
        if (object->type != VEC_IMAGE) continue;
        const auto* image = reinterpret_cast<const VecImageObject*>(object);
        Image p;
        for (int c = 0; c < 3; ++c) {
            p.corners[c] =
                *static_cast<const VecPoint*>(Ko_VecArrayGet(&h.vertices, image->corners[c]));
        }
        p.width = image->pixels->width;
        p.height = image->pixels->height;
        const uint32_t* bits = VEC_IMAGE_BITS(image->pixels);
        p.bits.assign(bits, bits + p.width * p.height);
        p.alpha = image->alpha;
        r.images.push_back(p);
    }
    return r;
}

// The pattern's pixel at device pixel (x, y), opaque.
uint32_t tiled(int x, int y) {
    return 0xFF000000u | kTile[y % 2][x % 2];
}

// The enhanced frame maps logical (x, y) to device (0.8 x, 0.8 y) and the drawing's
// (0.8 x, -0.8 y).
TEST(PlaybackPattern, ARectangleBlitAndARectangleTileTheDeviceIndependentPattern) {
    EmfBytes e;
    e.record(kCreateDibPatternBrushPt, brushRecord(patternDib(), 40));
    e.record(kSelectObject, {1});
    e.record(kSelectObject, {kNullPen});
    e.record(kBitBlt, rectangleBlit(100, 100, 50, 25, kPatCopy));  // device 80..120, 80..100
    e.record(kRectangle, {101, 200, 151, 225});                    // device 80.8.., 160..180
    const Imports r = importOf(e.bytes());
    ASSERT_EQ(r.images.size(), 2u);
    EXPECT_EQ(r.polygons, 0) << "no fill in the mean colour";
    const Image& blit = r.images[0];
    ASSERT_EQ(blit.width, 40);
    ASSERT_EQ(blit.height, 20);
    EXPECT_FLOAT_EQ(blit.corners[0].x, 80);
    EXPECT_FLOAT_EQ(blit.corners[0].y, -80);
    EXPECT_FLOAT_EQ(blit.corners[1].x, 120);
    EXPECT_FLOAT_EQ(blit.corners[2].y, -100);
    EXPECT_EQ(blit.alpha, 0xFF | VEC_IMAGE_PIXEL_ALPHA);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(blit.bits[y * 40 + x], tiled(80 + x, 80 + y)) << x << ", " << y;
        }
    }
    // The rectangle's box starts at device pixel 80 too; its tiles keep to the device's grid.
    const Image& filled = r.images[1];
    EXPECT_EQ(filled.bits[5 * filled.width + 5], tiled(85, 165));
    EXPECT_EQ(filled.bits[6 * filled.width + 6], tiled(86, 166));
}

TEST(PlaybackPattern, AFigureIsPatternedWhereItCoversAndTransparentElsewhere) {
    // A triangle with its right angle at the top left, 40 device pixels on a side.
    EmfBytes e;
    e.record(kCreateDibPatternBrushPt, brushRecord(patternDib(), 40));
    e.record(kSelectObject, {1});
    e.record(kSelectObject, {kNullPen});
    e.record(kPolygon16, {0, 0, 0, 0, 3, 100 | 100u << 16, 150 | 100u << 16, 100 | 150u << 16});
    const Imports r = importOf(e.bytes());
    ASSERT_EQ(r.images.size(), 1u);
    const Image& t = r.images[0];
    ASSERT_EQ(t.width, 40);
    ASSERT_EQ(t.height, 40);
    EXPECT_EQ(t.bits[2 * 40 + 2], tiled(82, 82)) << "inside";
    EXPECT_EQ(t.bits[10 * 40 + 20], tiled(100, 90)) << "inside";
    EXPECT_EQ(t.bits[38 * 40 + 38], 0u) << "outside the hypotenuse";
    EXPECT_EQ(t.bits[25 * 40 + 30], 0u) << "outside the hypotenuse";
}

TEST(PlaybackPattern, AMonochromePatternTakesTheColoursInForceWhereItIsDrawn) {
    EmfBytes e;
    e.record(kSetTextColor, {0x0000FF});  // red, as a COLORREF
    e.record(kCreateMonoBrush, brushRecord(monoDib(), 48));
    e.record(kSetBkColor, {0xFF0000});  // blue: set after the brush was made
    e.record(kSelectObject, {1});
    e.record(kBitBlt, rectangleBlit(100, 100, 10, 10, kPatCopy));  // device 80..88
    const Imports r = importOf(e.bytes());
    ASSERT_EQ(r.images.size(), 1u);
    const Image& m = r.images[0];
    ASSERT_EQ(m.width, 8);
    for (int x = 0; x < 8; ++x) {
        // Device column 80 + x reads bit (80 + x) % 8 = x: 1 (background) in the even ones.
        EXPECT_EQ(m.bits[3 * 8 + x] & 0xFFFFFF, x % 2 == 0 ? kBlue : kRed) << x;
    }
}

TEST(PlaybackPattern, TheWindowsMetafilesPatternBrushPaintsItsBlitsAndShapes) {
    // META_DIBCREATEPATTERNBRUSH, then META_PATBLT, a rectangle blit (META_DIBBITBLT without a
    // bitmap) and a rectangle; the placeable frame maps (x, y) to the drawing's (x, -y).
    std::vector<uint8_t> dib = patternDib();
    std::vector<uint16_t> brush = {5, 0};
    for (size_t i = 0; i < dib.size(); i += 2) brush.push_back(uint16_t(dib[i] | dib[i + 1] << 8));
    WmfBytes w;
    w.placeable(0, 0, 800, 800);
    w.record(0x0142, brush);
    w.record(0x012D, {0});
    w.record(0x012D,
             {static_cast<int>(0x80000008u & 0)});  // no pen of the file's: keep the default
    w.record(0x061D, {0x0021, 0x00F0, 20, 30, 100, 100});
    w.record(0x0940, {0x0021, 0x00F0, 0, 0, 0, 20, 30, 200, 100});
    w.record(0x041B, {270, 130, 250, 100});
    const Imports r = importOf(w.bytes());
    ASSERT_EQ(r.images.size(), 3u);
    for (const Image& i : r.images) {
        ASSERT_GE(i.width, 30);
        ASSERT_GE(i.height, 20);
        const int x0 = static_cast<int>(i.corners[0].x), y0 = -static_cast<int>(i.corners[0].y);
        EXPECT_EQ(i.bits[5 * i.width + 5], tiled(x0 + 5, y0 + 5));
        EXPECT_EQ(i.bits[4 * i.width + 7], tiled(x0 + 7, y0 + 4));
    }
}

TEST(PlaybackPattern, TheSpecifiedKindsAndFillsPastTheBudgetKeepTheMeanColour) {
    for (const bool specified : {true, false}) {
        SCOPED_TRACE(specified ? "specified kinds" : "a fill past the budget");
        EmfBytes e;
        e.record(kCreateDibPatternBrushPt, brushRecord(patternDib(), 40));
        e.record(kSelectObject, {1});
        // Past the budget: 24 000 by 24 000 device pixels, 2.3 GB of image.
        const uint32_t side = specified ? 50 : 30000;
        e.record(kBitBlt, rectangleBlit(0, 0, side, side, kPatCopy));
        const Imports r = importOf(
            e.bytes(), VEC_IMPORT_KEEP_OUTSIDE | (specified ? VEC_IMPORT_SPECIFIED_KINDS : 0));
        EXPECT_TRUE(r.images.empty());
        EXPECT_EQ(r.polygons, 1);
        EXPECT_EQ(r.report.overBudget, 0) << "drawn, in the mean colour";
    }
}

TEST(PlaybackPattern, EveryFailedBlockFailsTheImportAndLeavesTheHandleAsItWas) {
    EmfBytes e;
    e.record(kCreateDibPatternBrushPt, brushRecord(patternDib(), 40));
    e.record(kSelectObject, {1});
    e.record(kBitBlt, rectangleBlit(100, 100, 50, 25, kPatCopy));
    e.record(kPolygon16, {0, 0, 0, 0, 3, 100 | 100u << 16, 150 | 100u << 16, 100 | 150u << 16});
    const std::vector<uint8_t> bytes = e.bytes();
    for (bool persistent : {false, true}) {
        FailureSweep sweep(persistent);
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            Imported drawing;
            sweep.arm();
            const int32_t result = vectest::importBytes(bytes, &drawing.handle);
            sweep.disarm();
            if (result == VEC_OK) {
                EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
            } else {
                EXPECT_EQ(result, VEC_ERR_FAILURE);
                EXPECT_EQ(drawing.handle.objects.count, 0) << "the handle as it was";
            }
        }
    }
}

}  // namespace
