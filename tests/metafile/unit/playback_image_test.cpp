// Bitmap records of both formats through Ko_VecImportMetafile: each becomes an image object
// with the bitmap's pixels, placed on the parallelogram the file's mapping gives its
// destination, with the part of the bitmap its source rectangle names and its raster
// operation, alpha or transparent colour. Malformed bitmaps are passed over and counted; the
// specified kinds alone pass every bitmap over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "metafile/support/dib_fixtures.h"
#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

using vectest::EmfBytes;
using vectest::Imported;
using vectest::WmfBytes;

enum : uint32_t {
    kRectangle = 43,
    kSelectObject = 37,
    kCreateBrushIndirect = 39,
    kBitBlt = 76,
    kStretchBlt = 77,
    kMaskBlt = 78,
    kPlgBlt = 79,
    kSetDIBitsToDevice = 80,
    kStretchDIBits = 81,
    kAlphaBlend = 114,
    kTransparentBlt = 116,
};
enum : uint16_t {
    kWmfBitBlt = 0x0922,
    kWmfStretchBlt = 0x0B23,
    kWmfDibBitBlt = 0x0940,
    kWmfDibStretchBlt = 0x0B41,
    kWmfSetDibToDev = 0x0D33,
    kWmfStretchDib = 0x0F43,
};
constexpr uint32_t kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kDstInvert = 0x00550009,
                   kPatInvert = 0x005A0049, kPatCopy = 0x00F00021;

// An image as imported: its corners as coordinates, its pixels and how they are drawn.
struct Placed {
    VecPoint corners[3];
    VecImagePixels pixels;
    std::vector<uint32_t> bits;
    uint32_t rop;
    int32_t brush;
    int32_t alpha;
    int32_t transparentColor;
};

std::vector<Placed> imagesOf(const VecHandle& h) {
    std::vector<Placed> out;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        if (object->type != VEC_IMAGE) continue;
        const auto* image = reinterpret_cast<const VecImageObject*>(object);
        Placed p;
        for (int c = 0; c < 3; ++c) {
            p.corners[c] =
                *static_cast<const VecPoint*>(Ko_VecArrayGet(&h.vertices, image->corners[c]));
        }
        p.pixels = *image->pixels;
        const uint32_t* bits = VEC_IMAGE_BITS(image->pixels);
        p.bits.assign(bits, bits + image->pixels->width * image->pixels->height);
        p.rop = image->rop;
        p.brush = image->brush;
        p.alpha = image->alpha;
        p.transparentColor = image->transparentColor;
        out.push_back(p);
    }
    return out;
}

struct Result {
    std::vector<Placed> images;
    VecImportReport report;
    int32_t polygons = 0;
};

Result importImages(const std::vector<uint8_t>& bytes, int32_t flags = 0) {
    Result r;
    Imported drawing;
    r.report.size = sizeof r.report;
    EXPECT_EQ(vectest::importBytes(bytes, &drawing.handle, &r.report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    r.images = imagesOf(drawing.handle);
    for (const vectest::Drawn& d : vectest::drawnObjects(drawing.handle)) {
        r.polygons += d.type == VEC_POLYGON || d.type == VEC_PATH;  // a pattern's copy
    }
    return r;
}

// The fixture whose name begins so.
vectest::DibFixture fixture(const std::string& name) {
    for (const vectest::DibFixture& d : vectest::dibFixtures()) {
        if (d.name.rfind(name, 0) == 0) return d;
    }
    ADD_FAILURE() << "no fixture " << name;
    return vectest::DibFixture{};
}

// The 5 by 3 picture of the fixtures as a 24-bit bitmap stored from the bottom.
const vectest::DibFixture& picture() {
    static const vectest::DibFixture f = fixture("info 24 bits");
    return f;
}

std::vector<uint32_t> words(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> out((bytes.size() + 3) / 4, 0);
    for (size_t i = 0; i < bytes.size(); ++i) out[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    return out;
}

uint32_t u(int v) {
    return static_cast<uint32_t>(v);
}

// The identity transform of a blit's source.
void identity(std::vector<uint32_t>& w) {
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) w.push_back(vectest::floatWord(v));
}

// A record's words from its fixed part, then the header and the bits at the offsets the fixed
// part names (`at` counts words after the type and size, where the four offsets go).
std::vector<uint32_t> withBitmap(std::vector<uint32_t> fixed, size_t at,
                                 const std::vector<uint8_t>& info,
                                 const std::vector<uint8_t>& bits) {
    const uint32_t infoAt = 8 + 4 * u(static_cast<int>(fixed.size()));
    const uint32_t infoLength = static_cast<uint32_t>((info.size() + 3) / 4 * 4);
    fixed[at] = infoAt;
    fixed[at + 1] = static_cast<uint32_t>(info.size());
    fixed[at + 2] = infoAt + infoLength;
    fixed[at + 3] = static_cast<uint32_t>(bits.size());
    for (uint32_t w : words(info)) fixed.push_back(w);
    for (uint32_t w : words(bits)) fixed.push_back(w);
    return fixed;
}

// STRETCHDIBITS of the whole picture, or of a part.
std::vector<uint32_t> stretchDIBits(int x, int y, int cx, int cy, const vectest::DibFixture& f,
                                    uint32_t rop = kSrcCopy, int sx = 0, int sy = 0, int sw = -1,
                                    int sh = -1) {
    return withBitmap({0, 0, 0, 0, u(x), u(y), u(sx), u(sy), u(sw < 0 ? f.width : sw),
                       u(sh < 0 ? f.height : sh), 0, 0, 0, 0, f.usage, rop, u(cx), u(cy)},
                      10, f.info, f.bits);
}

// BITBLT (no source size) or STRETCHBLT and its kin (with one): the destination, the
// operation (or blend function, or transparent colour), the source's point and transform,
// its bitmap and, stretched, its size.
std::vector<uint32_t> blt(bool stretched, int x, int y, int cx, int cy, uint32_t rop, int sx,
                          int sy, int sw, int sh, const vectest::DibFixture* f) {
    std::vector<uint32_t> w = {0, 0, 0, 0, u(x), u(y), u(cx), u(cy), rop, u(sx), u(sy)};
    identity(w);
    for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u}) w.push_back(v);  // colour, usage, four offsets
    if (stretched) {
        w.push_back(u(sw));
        w.push_back(u(sh));
    }
    if (f == nullptr) return w;
    w[18] = f->usage;
    // The offsets follow the usage; the source size stays at the end of the fixed part.
    return withBitmap(w, 19, f->info, f->bits);
}

bool near(const VecPoint& p, float x, float y) {
    return std::fabs(p.x - x) < 0.01f && std::fabs(p.y - y) < 0.01f;
}

void expectCorners(const Placed& p, VecPoint tl, VecPoint tr, VecPoint bl) {
    EXPECT_TRUE(near(p.corners[0], tl.x, tl.y)) << p.corners[0].x << ", " << p.corners[0].y;
    EXPECT_TRUE(near(p.corners[1], tr.x, tr.y)) << p.corners[1].x << ", " << p.corners[1].y;
    EXPECT_TRUE(near(p.corners[2], bl.x, bl.y)) << p.corners[2].x << ", " << p.corners[2].y;
}

void expectPicture(const Placed& p) {
    const vectest::DibFixture& f = picture();
    ASSERT_EQ(p.pixels.width, f.width);
    ASSERT_EQ(p.pixels.height, f.height);
    for (size_t i = 0; i < f.expected.size(); ++i) {
        EXPECT_EQ(p.bits[i] & 0xFFFFFF, f.expected[i] & 0xFFFFFF) << "pixel " << i;
    }
}

// The builder's enhanced frame maps a logical point (x, y) to the drawing's (0.8 x, -0.8 y);
// the placeable Windows metafile's maps it to (x, -y).
TEST(PlaybackImage, EveryBitmapRecordOfBothFormatsBecomesAnImageWhereTheMappingPlacesIt) {
    const vectest::DibFixture& f = picture();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        VecPoint tl, tr, bl;
    };
    std::vector<Case> cases;
    auto emf = [&](const char* name, uint32_t type, const std::vector<uint32_t>& w, VecPoint tr,
                   VecPoint bl) {
        EmfBytes e;
        e.record(type, w);
        cases.push_back({name, e.bytes(), {80, -160, 0, 0}, tr, bl});
    };
    const VecPoint stretchedTr{280, -160, 0, 0}, stretchedBl{80, -280, 0, 0};
    emf("STRETCHDIBITS", kStretchDIBits, stretchDIBits(100, 200, 250, 150, f), stretchedTr,
        stretchedBl);
    emf("STRETCHBLT", kStretchBlt, blt(true, 100, 200, 250, 150, kSrcCopy, 0, 0, 5, 3, &f),
        stretchedTr, stretchedBl);
    emf("TRANSPARENTBLT", kTransparentBlt,
        blt(true, 100, 200, 250, 150, 0x00FF00FF, 0, 0, 5, 3, &f), stretchedTr, stretchedBl);
    emf("ALPHABLEND", kAlphaBlend, blt(true, 100, 200, 250, 150, 0x00800000, 0, 0, 5, 3, &f),
        stretchedTr, stretchedBl);
    // A bit blit's source is as large as its destination: 5 by 3 logical units.
    emf("BITBLT", kBitBlt, blt(false, 100, 200, 5, 3, kSrcCopy, 0, 0, 0, 0, &f), {84, -160, 0, 0},
        {80, -162, 0, 0});
    {  // MASKBLT without a mask is a bit blit
        std::vector<uint32_t> w = blt(false, 100, 200, 5, 3, kSrcCopy, 0, 0, 0, 0, &f);
        w.insert(w.begin() + 23, {0, 0, 0, 0, 0, 0, 0});  // mask point, usage, four offsets
        for (int i = 19; i <= 21; i += 2) w[i] += 28;     // the bitmap moved on by them
        emf("MASKBLT", kMaskBlt, w, {84, -160, 0, 0}, {80, -162, 0, 0});
    }
    {  // PLGBLT: a turned parallelogram
        std::vector<uint32_t> w = {0,      0,     0,      0, u(100), u(200), u(300),
                                   u(250), u(50), u(400), 0, 0,      5,      3};
        identity(w);
        for (uint32_t v : {0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) w.push_back(v);
        w = withBitmap(w, 22, f.info, f.bits);
        EmfBytes e;
        e.record(kPlgBlt, w);
        cases.push_back(
            {"PLGBLT", e.bytes(), {80, -160, 0, 0}, {240, -200, 0, 0}, {40, -320, 0, 0}});
    }
    {  // SETDIBITSTODEVICE: pixel for pixel on the device
        std::vector<uint32_t> w = withBitmap(
            {0, 0, 0, 0, u(100), u(200), 0, 0, 5, 3, 0, 0, 0, 0, 0, 0, 3}, 10, f.info, f.bits);
        emf("SETDIBITSTODEVICE", kSetDIBitsToDevice, w, {85, -160, 0, 0}, {80, -163, 0, 0});
    }
    auto wmf = [&](const char* name, uint16_t function, std::vector<int> params, VecPoint tr,
                   VecPoint bl) {
        std::vector<uint16_t> p(params.begin(), params.end());
        std::vector<uint8_t> dib = f.info;
        dib.insert(dib.end(), f.bits.begin(), f.bits.end());
        for (size_t i = 0; i < dib.size(); i += 2) {
            p.push_back(static_cast<uint16_t>(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0)));
        }
        WmfBytes w;
        w.placeable(0, 0, 800, 800);
        w.record(function, p);
        cases.push_back({name, w.bytes(), {100, -200, 0, 0}, tr, bl});
    };
    const VecPoint wmfTr{350, -200, 0, 0}, wmfBl{100, -350, 0, 0};
    wmf("META_STRETCHDIB", kWmfStretchDib, {0x0020, 0x00CC, 0, 3, 5, 0, 0, 150, 250, 200, 100},
        wmfTr, wmfBl);
    wmf("META_DIBSTRETCHBLT", kWmfDibStretchBlt, {0x0020, 0x00CC, 3, 5, 0, 0, 150, 250, 200, 100},
        wmfTr, wmfBl);
    wmf("META_DIBBITBLT", kWmfDibBitBlt, {0x0020, 0x00CC, 0, 0, 3, 5, 200, 100}, {105, -200, 0, 0},
        {100, -203, 0, 0});
    wmf("META_SETDIBTODEV", kWmfSetDibToDev, {0, 3, 0, 0, 0, 3, 5, 200, 100}, {105, -200, 0, 0},
        {100, -203, 0, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = importImages(c.bytes);
        ASSERT_EQ(r.images.size(), 1u);
        const Placed& p = r.images[0];
        expectCorners(p, c.tl, c.tr, c.bl);
        expectPicture(p);
        EXPECT_EQ(p.pixels.sourceX, 0);
        EXPECT_EQ(p.pixels.sourceY, 0);
        EXPECT_EQ(p.pixels.sourceWidth, 5);
        EXPECT_EQ(p.pixels.sourceHeight, 3);
        EXPECT_EQ(r.report.passedOver, 0);
        EXPECT_EQ(r.report.approximated, 0);
        // Passed over as before where only the specified kinds are asked for.
        const Result specified = importImages(c.bytes, VEC_IMPORT_SPECIFIED_KINDS);
        EXPECT_TRUE(specified.images.empty());
        EXPECT_EQ(specified.report.passedOver, 1);
    }
}

TEST(PlaybackImage, SourceRectanglesCountAsEachCallCountsThemAndAreCutToTheBitmap) {
    const vectest::DibFixture& f = picture();
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint32_t> record;
        int32_t sx, sy, sw, sh;
        VecPoint tl, tr, bl;
    } cases[] = {
        // Stretched bits count rows from the bottom of a bitmap stored from the bottom.
        {"bits from the bottom",
         kStretchDIBits,
         stretchDIBits(100, 200, 300, 200, f, kSrcCopy, 1, 0, 3, 2),
         1,
         1,
         3,
         2,
         {80, -160, 0, 0},
         {320, -160, 0, 0},
         {80, -320, 0, 0}},
        // So do they of a bitmap stored from the top, as the platform counts them.
        {"bits from the bottom, rows stored from the top",
         kStretchDIBits,
         stretchDIBits(100, 200, 300, 200, fixture("info 24 bits, top down"), kSrcCopy, 1, 0, 3, 2),
         1,
         1,
         3,
         2,
         {80, -160, 0, 0},
         {320, -160, 0, 0},
         {80, -320, 0, 0}},
        // A blit's source is a device context's bitmap, counted from its top.
        {"a blit from the top",
         kStretchBlt,
         blt(true, 100, 200, 300, 200, kSrcCopy, 1, 0, 3, 2, &f),
         1,
         0,
         3,
         2,
         {80, -160, 0, 0},
         {320, -160, 0, 0},
         {80, -320, 0, 0}},
        // A negative destination width mirrors the picture: its left edge lands on the right.
        {"mirrored",
         kStretchDIBits,
         stretchDIBits(400, 200, -300, 200, f),
         0,
         0,
         5,
         3,
         {320, -160, 0, 0},
         {80, -160, 0, 0},
         {320, -320, 0, 0}},
        // A source of ten columns from column -5: the bitmap's five are its right half.
        {"cut to the bitmap",
         kStretchBlt,
         blt(true, 100, 200, 500, 150, kSrcCopy, -5, 0, 10, 3, &f),
         0,
         0,
         5,
         3,
         {280, -160, 0, 0},
         {480, -160, 0, 0},
         {280, -280, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        e.record(c.type, c.record);
        const Result r = importImages(e.bytes());
        ASSERT_EQ(r.images.size(), 1u);
        const Placed& p = r.images[0];
        EXPECT_EQ(p.pixels.sourceX, c.sx);
        EXPECT_EQ(p.pixels.sourceY, c.sy);
        EXPECT_EQ(p.pixels.sourceWidth, c.sw);
        EXPECT_EQ(p.pixels.sourceHeight, c.sh);
        expectCorners(p, c.tl, c.tr, c.bl);
    }
    EmfBytes outside;
    outside.record(kStretchBlt, blt(true, 100, 200, 500, 150, kSrcCopy, 7, 0, 3, 3, &f));
    EXPECT_TRUE(importImages(outside.bytes()).images.empty()) << "a source beside the bitmap";
}

// Set bits may hold some of a bitmap's scans: three of six from the third, counted from the
// bottom, are a bitmap of three rows.
TEST(PlaybackImage, BitsSetToTheDeviceMayHoldSomeScansOnly) {
    const vectest::DibFixture& f = picture();
    const std::vector<uint8_t> six = vectest::infoHeader(40, 5, 6, 24, 0);
    EmfBytes e;
    e.record(
        kSetDIBitsToDevice,
        withBitmap({0, 0, 0, 0, u(100), u(200), 0, 2, 5, 3, 0, 0, 0, 0, 0, 2, 3}, 10, six, f.bits));
    const Result r = importImages(e.bytes());
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.report.malformed, 0);
    const Placed& p = r.images[0];
    expectPicture(p);
    EXPECT_EQ(p.pixels.sourceY, 0);
    EXPECT_EQ(p.pixels.sourceHeight, 3);
}

TEST(PlaybackImage, RasterOperationsAlphaAndTransparencyAreKept) {
    const vectest::DibFixture& f = picture();
    EmfBytes e;
    e.record(kCreateBrushIndirect, {1, 0, 0x00FF00, 0});
    e.record(kSelectObject, {1});
    e.record(kStretchDIBits, stretchDIBits(0, 0, 50, 50, f, kSrcAnd));
    // No source: an operation on the destination alone, and one with the brush.
    e.record(kBitBlt, blt(false, 0, 0, 50, 50, kDstInvert, 0, 0, 0, 0, nullptr));
    e.record(kBitBlt, blt(false, 0, 0, 50, 50, kPatInvert, 0, 0, 0, 0, nullptr));
    e.record(kTransparentBlt, blt(true, 0, 0, 50, 50, 0x0000FF, 0, 0, 5, 3, &f));
    e.record(kAlphaBlend, blt(true, 0, 0, 50, 50, 0x00800000, 0, 0, 5, 3, &f));  // constant 128
    // An operation that keeps the destination draws nothing.
    e.record(kBitBlt, blt(false, 0, 0, 50, 50, 0x00AA0029, 0, 0, 0, 0, nullptr));
    e.record(kStretchDIBits, stretchDIBits(0, 0, 50, 50, f, 0x00AA0029));
    // The copy of a pattern stays a filled polygon, as before.
    e.record(kBitBlt, blt(false, 0, 0, 50, 50, kPatCopy, 0, 0, 0, 0, nullptr));
    const Result r = importImages(e.bytes());
    ASSERT_EQ(r.images.size(), 5u);
    EXPECT_EQ(r.polygons, 1);
    EXPECT_EQ(r.images[0].rop, kSrcAnd);
    EXPECT_EQ(r.images[0].brush, -1) << "an operation that reads no pattern takes no brush";
    EXPECT_EQ(r.images[1].rop, kDstInvert);
    EXPECT_EQ(r.images[1].pixels.width * r.images[1].pixels.height, 1);
    EXPECT_EQ(r.images[2].rop, kPatInvert);
    EXPECT_GE(r.images[2].brush, 0);
    EXPECT_EQ(r.images[3].transparentColor, 0x0000FF);
    EXPECT_EQ(r.images[3].alpha, -1);
    EXPECT_EQ(r.images[4].alpha, 128) << "a 24-bit source has no alpha of its own";
    EXPECT_EQ(r.images[4].pixels.flags, 0);
    EXPECT_EQ(r.report.approximated, 0);
    EXPECT_EQ(r.report.passedOver, 0);
}

TEST(PlaybackImage, PixelsARunLengthStreamOrAMaskLeavesAloneAreTransparent) {
    const vectest::DibFixture runs = fixture("RLE8: runs");
    const vectest::DibFixture argb = fixture("info 32 bits");
    EmfBytes e;
    e.record(kStretchDIBits, stretchDIBits(0, 0, 60, 40, runs));
    // Per-pixel alpha from a 32-bit source.
    e.record(kAlphaBlend, blt(true, 0, 0, 50, 30, 0x01FF0000, 0, 0, 5, 3, &argb));
    // A mask blit that keeps the destination where its mask is 0: MAKEROP4(SRCCOPY, D).
    const vectest::DibFixture& f = picture();
    std::vector<uint32_t> masked = blt(false, 0, 0, 5, 3, 0xAACC0020, 0, 0, 0, 0, &f);
    masked.insert(masked.begin() + 23, {0, 0, 0, 0, 0, 0, 0});
    for (int i = 19; i <= 21; i += 2) masked[i] += 28;
    std::vector<uint8_t> mask = vectest::infoHeader(40, 5, 3, 1, 0, 2);
    mask.insert(mask.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});  // black, white
    const std::vector<uint8_t> maskBits = {0xA8, 0, 0, 0, 0x50, 0, 0, 0, 0xA8, 0, 0, 0};
    const uint32_t maskAt = 8 + 4 * static_cast<uint32_t>(masked.size());
    masked[26] = maskAt;
    masked[27] = static_cast<uint32_t>(mask.size());
    masked[28] = maskAt + static_cast<uint32_t>(mask.size());
    masked[29] = static_cast<uint32_t>(maskBits.size());
    for (uint32_t w : words(mask)) masked.push_back(w);
    for (uint32_t w : words(maskBits)) masked.push_back(w);
    e.record(kMaskBlt, masked);
    const Result r = importImages(e.bytes());
    ASSERT_EQ(r.images.size(), 3u);
    EXPECT_EQ(r.report.approximated, 0);
    const Placed& maskedImage = r.images[2];
    EXPECT_EQ(maskedImage.alpha, 0xFF | VEC_IMAGE_PIXEL_ALPHA);
    EXPECT_EQ(maskedImage.rop, kSrcCopy);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t p = maskedImage.bits[y * 5 + x];
            // The mask's rows from the bottom alternate; its ones (white) are drawn.
            const bool drawn = (x + y) % 2 == 0;
            EXPECT_EQ(p >> 24, drawn ? 0xFFu : 0u) << x << ", " << y;
            if (drawn) EXPECT_EQ(p & 0xFFFFFF, f.expected[y * 5 + x] & 0xFFFFFF);
        }
    }
    const Placed& holes = r.images[0];
    EXPECT_EQ(holes.pixels.flags, VEC_IMAGE_ALPHA);
    EXPECT_EQ(holes.alpha, 0xFF | VEC_IMAGE_PIXEL_ALPHA) << "a copy blended by its own alpha";
    ASSERT_EQ(holes.bits.size(), runs.expected.size());
    for (size_t i = 0; i < runs.expected.size(); ++i) {
        EXPECT_EQ(holes.bits[i], runs.expected[i]) << "pixel " << i;
    }
    EXPECT_EQ(r.images[1].alpha, 0xFF | VEC_IMAGE_PIXEL_ALPHA);
    EXPECT_EQ(r.images[1].pixels.flags, VEC_IMAGE_ALPHA);
    EXPECT_EQ(r.images[1].bits[0] >> 24, 0x7Fu) << "the file's alpha";
}

TEST(PlaybackImage, BitmapsTheirRecordsCannotHoldArePassedOverAsMalformed) {
    const vectest::DibFixture& f = picture();
    vectest::DibFixture huge = f;
    huge.info = vectest::infoHeader(40, 40000, 40000, 24, 0);
    vectest::DibFixture jpeg = f;
    jpeg.info = vectest::infoHeader(40, 5, 3, 0, 4);
    std::vector<uint32_t> pastTheRecord = stretchDIBits(0, 0, 10, 10, f);
    pastTheRecord[12] = 1000000;  // the bits' offset
    EmfBytes e;
    e.record(kStretchDIBits, stretchDIBits(0, 0, 10, 10, huge));
    e.record(kStretchDIBits, pastTheRecord);
    e.record(kStretchDIBits, {0, 0, 0, 0, 1, 2, 3});              // too short for its fixed part
    e.record(kStretchDIBits, stretchDIBits(0, 0, 10, 10, jpeg));  // sound, not decoded
    e.record(kRectangle, {100, 100, 200, 200});
    e.record(kStretchDIBits, stretchDIBits(0, 0, 10, 10, f));
    const Result r = importImages(e.bytes());
    EXPECT_EQ(r.images.size(), 1u);
    EXPECT_GE(r.polygons, 1);
    EXPECT_EQ(r.report.malformed, 3);
    EXPECT_EQ(r.report.passedOver, 4);

    WmfBytes w;
    w.placeable(0, 0, 800, 800);
    w.record(kWmfStretchDib, {0x0020, 0x00CC, 0, 3, 5, 0, 0, 150, 250, 200, 100, 40, 0});
    w.record(kWmfDibBitBlt, {0x0020, 0x00CC, 0, 0});  // neither form
    // A device-dependent bitmap's blit is not read; without one, a pattern's copy.
    w.record(kWmfBitBlt, {0x0020, 0x00CC, 0, 0, 3, 5, 200, 100, 1, 1, 1, 1});
    w.record(kWmfStretchBlt, {0x0021, 0x00F0, 3, 5, 0, 0, 0, 150, 250, 200, 100});
    const Result wr = importImages(w.bytes());
    EXPECT_TRUE(wr.images.empty());
    EXPECT_EQ(wr.polygons, 1);
    EXPECT_EQ(wr.report.malformed, 2);
    EXPECT_EQ(wr.report.passedOver, 3);
}

TEST(PlaybackImage, EveryFailedBlockFailsTheImportAndLeavesTheHandleAsItWas) {
    const vectest::DibFixture& f = picture();
    const vectest::DibFixture runs = fixture("RLE8: runs");
    EmfBytes e;
    e.record(kCreateBrushIndirect, {1, 0, 0x00FF00, 0});
    e.record(kSelectObject, {1});
    e.record(kStretchDIBits, stretchDIBits(0, 0, 50, 50, f));
    e.record(kStretchDIBits, stretchDIBits(0, 0, 50, 50, runs));
    e.record(kBitBlt, blt(false, 0, 0, 50, 50, kPatInvert, 0, 0, 0, 0, nullptr));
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
                // A failed block of the vertex index is scanned around; any other failure
                // fails the import, so a success is the whole drawing.
                EXPECT_EQ(imagesOf(drawing.handle).size(), 3u);
                EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
            } else {
                EXPECT_EQ(result, VEC_ERR_FAILURE);
                EXPECT_EQ(drawing.handle.objects.count, 0) << "the handle as it was";
            }
        }
        EXPECT_GT(sweep.n(), 10);
    }
}

}  // namespace
