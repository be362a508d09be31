// Tests of the walk over an enhanced metafile's bytes with hand-built faults in the header, in
// record sizes and types, in the counts and offsets records carry and in the object indices
// they name: the walk refuses each, and the specified import, which walks the bytes before the
// platform converts them, leaves the handle as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metafile/checks/metafile_checks.h"
#include "metafile/support/metafile_helpers.h"
#include "support/drawing_builders.h"

namespace {
namespace emf {

using Strings = std::vector<std::string>;

// A small text out: 108, options without a clip box (0x0100) and of 8-bit characters (0x0200).
constexpr uint32_t kSmallTextOut = 108;
constexpr uint32_t kNoClipBox8Bit = 0x0300;

bool sound(const std::vector<uint8_t>& bytes) {
    return vec::vecEnhancedMetafileIsSound(bytes.data(), bytes.size());
}

// Imports the bytes as an enhanced metafile into a drawing that holds one line; the result, with
// the drawing's objects afterwards. Bytes the platform refuses give 0 and are not imported.
struct Outcome {
    int32_t result;
    Strings objects;
    bool sizeless;  // the platform gives no bytes for it
};

Outcome importInto(const std::vector<uint8_t>& bytes) {
    HENHMETAFILE metafile = enhancedFromBytes(bytes);
    if (metafile == nullptr) return Outcome{0, {}, false};
    const bool sizeless = GetEnhMetaFileBits(metafile, 0, nullptr) == 0;
    ReferenceDC dc;
    vectest::TestDrawing d;
    EXPECT_EQ(vectest::addLine(&d.handle, vectest::pt(1, 2), vectest::pt(3, 4)), VEC_OK);
    const int32_t result = Ko_VecConvertFromEMF(dc.get(), &d.handle, metafile);
    DeleteEnhMetaFile(metafile);
    return Outcome{result, describeObjects(d.handle), sizeless};
}

// With `platformTakes`, the platform must make a metafile of the bytes, so that the refusal is
// the import's own.
void expectRefused(const std::vector<uint8_t>& bytes, bool platformTakes = false) {
    EXPECT_FALSE(sound(bytes));
    const Outcome o = importInto(bytes);
    if (platformTakes) {
        EXPECT_NE(o.result, 0) << "the platform refused the bytes";
    }
    if (o.result != 0) {
        // A metafile the platform cannot size is refused as the conversion refuses it.
        EXPECT_EQ(o.result, o.sizeless ? VEC_ERR_PARAM : VEC_ERR_READ);
        EXPECT_EQ(o.objects, Strings{"line (1,2) (3,4) pen 0"}) << "the handle was touched";
    }
}

// Header faults, which the platform often refuses itself, so they are put to the check directly.
TEST(EnhancedCheck, RefusesAFaultyHeader) {
    const std::vector<uint8_t> good = EmfBytes::recorded().record(EMR_SETBKMODE, {1}).bytes();
    ASSERT_TRUE(sound(good));
    struct Field {
        size_t word;
        uint32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Field> fields;
    };
    const uint32_t bytes = static_cast<uint32_t>(good.size());
    const Case cases[] = {
        {"type 2", {{0, 2}}},
        {"type 0", {{0, 0}}},
        {"a header of 84 bytes", {{1, 84}}},
        {"a header size not a multiple of 4", {{1, 106}}},
        {"a header past the file", {{1, bytes + 4}}},
        {"a header of the whole file", {{1, bytes}}},
        {"no signature", {{10, 0x20464D45}}},
        {"nBytes one short", {{12, bytes - 4}}},
        {"nBytes one long", {{12, bytes + 4}}},
        {"nBytes 0", {{12, 0}}},
        {"a description past the header", {{15, 8}, {16, 100}}},
        {"a description too long", {{15, 0x40000000}, {16, 100}}},
        {"a description offset that wraps", {{15, 2}, {16, 0xFFFFFFFE}}},
        {"a pixel format past the header", {{22, 20}, {23, 100}}},
        {"a pixel format offset that wraps", {{22, 8}, {23, 0xFFFFFFFC}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> faulty = good;
        for (const Field& f : c.fields) std::memcpy(&faulty[4 * f.word], &f.value, 4);
        expectRefused(faulty);
    }
    EXPECT_FALSE(vec::vecEnhancedMetafileIsSound(good.data(), 87));
    EXPECT_FALSE(vec::vecEnhancedMetafileIsSound(nullptr, 0));
    // A description and a pixel format inside the header pass.
    std::vector<uint8_t> described = good;
    const uint32_t fields[][2] = {{15, 2}, {16, 100}, {22, 4}, {23, 104}};
    for (const auto& f : fields) std::memcpy(&described[4 * f[0]], &f[1], 4);
    EXPECT_TRUE(sound(described));
}

TEST(EnhancedCheck, RefusesRecordSizesAndTypesItCannotTrust) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a record of size 0", EmfBytes::recorded().rawWords({EMR_SETBKMODE, 0, 1}).bytes()},
        {"a record of size 4", EmfBytes::recorded().rawWords({EMR_SETBKMODE, 4, 1}).bytes()},
        {"a record size not a multiple of 4",
         EmfBytes::recorded().rawWords({EMR_SETBKMODE, 10, 1}).bytes()},
        {"a record past the file",
         EmfBytes::recorded().rawWords({EMR_SETBKMODE, 0x1000, 1}).bytes()},
        {"a record that wraps the offset",
         EmfBytes::recorded().rawWords({EMR_SETBKMODE, 0xFFFFFFFC, 1}).bytes()},
        {"a record shorter than its fixed part",
         EmfBytes::recorded().record(EMR_SETBKMODE, {}).bytes()},
        {"a rectangle without its box",
         EmfBytes::recorded().record(EMR_RECTANGLE, {0, 0, 5}).bytes()},
        {"an unknown type 0", EmfBytes::recorded().record(0, {1}).bytes()},
        {"an unknown type 69", EmfBytes::recorded().record(69, {1}).bytes()},
        {"an unknown type 107", EmfBytes::recorded().record(107, {1}).bytes()},
        {"an unknown type 117", EmfBytes::recorded().record(117, {1}).bytes()},
        {"an unknown type 123", EmfBytes::recorded().record(123, {1}).bytes()},
        {"an unknown type 0xFFFFFFFF", EmfBytes::recorded().record(0xFFFFFFFF, {1}).bytes()},
        {"a second header",
         EmfBytes::recorded().record(EMR_HEADER, std::vector<uint32_t>(25)).bytes()},
        {"no end record", EmfBytes::recorded().record(EMR_SETBKMODE, {1}).bytes(false)},
        {"an end record with palette entries past it",
         EmfBytes::recorded().record(EMR_EOF, {4, 16, 36}).bytes(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.bytes, true);
    }
    // The enumeration goes on past an end record, so what follows one is checked too.
    expectRefused(EmfBytes::recorded().record(EMR_EOF, {0, 16, 20}).record(69, {}).bytes(false));
    EXPECT_TRUE(sound(
        EmfBytes::recorded().record(EMR_SETBKMODE, {1}).record(EMR_SETBKMODE, {1, 2}).bytes()));
}

// Records that carry counts and offsets, each sound as built and refused with one field wrong.
TEST(EnhancedCheck, RefusesCountsAndOffsetsPastTheRecord) {
    const std::vector<uint32_t> box = {0, 0, 10, 10};
    auto with = [](std::vector<uint32_t> words, std::initializer_list<uint32_t> more) {
        words.insert(words.end(), more);
        return words;
    };
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<uint32_t> sound;
        size_t field;  // the word of `sound` that is made wrong
        uint32_t wrong;
    };
    // Text out: the box, graphics mode and scales, then the text's reference point, count,
    // string offset, options, clip box and spacing offset; the string and spacing after it.
    const std::vector<uint32_t> textA =
        with(box, {1, 0, 0, 5, 5, 3, 76, 0, 0, 0, 0, 0, 80, 0x00636261, 8, 8, 8});
    const std::vector<uint32_t> textW =
        with(box, {1, 0, 0, 5, 5, 3, 76, 0, 0, 0, 0, 0, 84, 0x00620061, 0x00000063, 8, 8, 8});
    // A 2 x 2 bitmap of 32 bits after the fixed part of a stretch of device-independent bits.
    const std::vector<uint32_t> dib =
        with(box, {0,       0, 0, 0,  2, 2, 80,         40, 120, 16, DIB_RGB_COLORS,
                   SRCCOPY, 2, 2, 40, 2, 2, 0x00200001, 0,  16,  0,  0,
                   0,       0, 1, 2,  3, 4});
    const Case cases[] = {
        {"POLYLINE16 with a count past the record", EMR_POLYLINE16,
         with(box, {2, 0x00010001, 0x00020002}), 4, 3},
        {"POLYLINE16 with a count that wraps", EMR_POLYLINE16,
         with(box, {2, 0x00010001, 0x00020002}), 4, 0x40000001},
        {"POLYGON16 with a count past the record", EMR_POLYGON16,
         with(box, {2, 0x00010001, 0x00020002}), 4, 0x7FFF},
        {"POLYBEZIER16", EMR_POLYBEZIER16, with(box, {1, 0x00010001}), 4, 2},
        {"POLYBEZIERTO16", EMR_POLYBEZIERTO16, with(box, {1, 0x00010001}), 4, 2},
        {"POLYLINETO16", EMR_POLYLINETO16, with(box, {1, 0x00010001}), 4, 2},
        {"POLYLINE with a count past the record", EMR_POLYLINE, with(box, {1, 5, 5}), 4, 2},
        {"POLYGON with a count that wraps", EMR_POLYGON, with(box, {1, 5, 5}), 4, 0x20000001},
        {"POLYBEZIER", EMR_POLYBEZIER, with(box, {1, 5, 5}), 4, 2},
        {"POLYBEZIERTO", EMR_POLYBEZIERTO, with(box, {1, 5, 5}), 4, 2},
        {"POLYLINETO", EMR_POLYLINETO, with(box, {1, 5, 5}), 4, 2},
        {"POLYDRAW16 with its types past the record", EMR_POLYDRAW16,
         with(box, {1, 0x00050005, 0x00000002}), 4, 2},
        {"POLYPOLYGON16 with more polygons than there are", EMR_POLYPOLYGON16,
         with(box, {1, 2, 2, 0x00010001, 0x00020002}), 4, 2},
        {"POLYPOLYGON16 whose counts add up to more points", EMR_POLYPOLYGON16,
         with(box, {1, 2, 2, 0x00010001, 0x00020002}), 6, 3},
        {"POLYPOLYGON16 with a point count past the record", EMR_POLYPOLYGON16,
         with(box, {1, 2, 2, 0x00010001, 0x00020002}), 5, 3},
        {"POLYPOLYGON16 with a polygon count that wraps", EMR_POLYPOLYGON16,
         with(box, {1, 2, 2, 0x00010001, 0x00020002}), 4, 0x40000001},
        {"POLYPOLYLINE with counts adding past 32 bits", EMR_POLYPOLYLINE,
         with(box, {2, 1, 1, 0, 5, 5}), 7, 0xFFFFFFFF},
        {"POLYPOLYGON with a point count past the record", EMR_POLYPOLYGON,
         with(box, {1, 1, 1, 5, 5}), 5, 2},
        {"EXTTEXTOUTA with its string past the record", EMR_EXTTEXTOUTA, textA, 10, 90},
        {"EXTTEXTOUTA with a character count past the record", EMR_EXTTEXTOUTA, textA, 9, 5},
        {"EXTTEXTOUTA with its spacing past the record", EMR_EXTTEXTOUTA, textA, 16, 84},
        {"EXTTEXTOUTA with spacing in pairs that does not fit", EMR_EXTTEXTOUTA, textA, 11,
         ETO_PDY},
        {"EXTTEXTOUTA with a string offset that wraps", EMR_EXTTEXTOUTA, textA, 10, 0xFFFFFFFE},
        {"EXTTEXTOUTW with a character count that wraps", EMR_EXTTEXTOUTW, textW, 9, 0x80000001},
        {"EXTTEXTOUTW with its string past the record", EMR_EXTTEXTOUTW, textW, 10, 92},
        {"EXTTEXTOUTW with a spacing offset that wraps", EMR_EXTTEXTOUTW, textW, 16, 0xFFFFFFF8},
        {"STRETCHDIBITS with its header past the record", EMR_STRETCHDIBITS, dib, 10, 100},
        {"STRETCHDIBITS with a header length past the record", EMR_STRETCHDIBITS, dib, 11, 80},
        {"STRETCHDIBITS with its bits past the record", EMR_STRETCHDIBITS, dib, 12, 124},
        {"STRETCHDIBITS with a bits length past the record", EMR_STRETCHDIBITS, dib, 13, 20},
        {"STRETCHDIBITS with a bits offset that wraps", EMR_STRETCHDIBITS, dib, 12, 0xFFFFFFF4},
        {"STRETCHDIBITS with more lines than its bits", EMR_STRETCHDIBITS, dib, 20, 3},
        {"STRETCHDIBITS with a wider bitmap than its bits", EMR_STRETCHDIBITS, dib, 19, 3},
        {"STRETCHDIBITS with a header smaller than it is", EMR_STRETCHDIBITS, dib, 18, 12},
        {"STRETCHDIBITS with a bit count it cannot size", EMR_STRETCHDIBITS, dib, 21, 0x00070001},
        {"STRETCHDIBITS with an image size past its bits", EMR_STRETCHDIBITS, dib, 23, 0xDC0000},
        {"GDICOMMENT with its data past the record", EMR_GDICOMMENT, {4, 0x41414141}, 0, 8},
        {"GDICOMMENT with a length that wraps", EMR_GDICOMMENT, {4, 0x41414141}, 0, 0xFFFFFFFF},
        {"PIXELFORMAT with a descriptor longer than the record", EMR_PIXELFORMAT,
         std::vector<uint32_t>(10, 0), 0, 41},
        {"SMALLTEXTOUT with its characters past the record",
         kSmallTextOut,
         {5, 5, 2, kNoClipBox8Bit, 1, 0, 0, 0x00006261},
         2,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> words = c.sound;
        if (c.type == EMR_PIXELFORMAT) words[0] = 40;
        EXPECT_TRUE(sound(EmfBytes::recorded().record(c.type, words).bytes())) << "as built";
        words[c.field] = c.wrong;
        expectRefused(EmfBytes::recorded().record(c.type, words).bytes(), true);
    }
    // A text without spacing has a spacing offset of 0, however long it is.
    std::vector<uint32_t> unspaced = textA;
    unspaced[9] = 4;
    unspaced[16] = 0;
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_EXTTEXTOUTA, unspaced).bytes()));
    unspaced[9] = 40;
    unspaced.resize(unspaced.size() + 10, 0x41414141);
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_EXTTEXTOUTA, unspaced).bytes()));
}

// What the conversion would take as an address, or read whatever the record's lengths say.
TEST(EnhancedCheck, RefusesWhatTheConversionReadsBeyondTheLengths) {
    // Brushes and pen brushes of a pattern style: their hatch would be taken for an address.
    for (uint32_t style : {uint32_t{BS_SOLID}, uint32_t{BS_NULL}, uint32_t{BS_HATCHED}}) {
        EXPECT_TRUE(
            sound(EmfBytes::recorded().record(EMR_CREATEBRUSHINDIRECT, {1, style, 0, 3}).bytes()));
        EXPECT_TRUE(
            sound(EmfBytes::recorded()
                      .record(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, PS_GEOMETRIC, 3, style, 0, 3, 0})
                      .bytes()));
    }
    for (uint32_t style : {uint32_t{BS_PATTERN}, uint32_t{BS_DIBPATTERN}, uint32_t{BS_DIBPATTERNPT},
                           9u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(style);
        expectRefused(
            EmfBytes::recorded().record(EMR_CREATEBRUSHINDIRECT, {1, style, 0, 0x1234}).bytes(),
            true);
        expectRefused(
            EmfBytes::recorded()
                .record(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, PS_GEOMETRIC, 3, style, 0, 0x1234, 0})
                .bytes(),
            true);
    }

    // A blt without a source has a header offset of 0; any other offset is followed.
    std::vector<uint32_t> blt(23, 0);
    blt[8] = PATCOPY;
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_BITBLT, blt).bytes()));
    blt[19] = 100;  // a header at the record's end, of length 0
    expectRefused(EmfBytes::recorded().record(EMR_BITBLT, blt).bytes(), true);

    // An alpha blend copies its whole bits length into a bitmap of its header's size.
    std::vector<uint32_t> blend(25, 0);
    blend[19] = 108;  // the header right after the fixed part
    blend[20] = 40;
    blend[21] = 148;  // 2 x 2 pixels of 32 bits
    blend[22] = 16;
    blend[23] = blend[24] = 2;
    const std::vector<uint32_t> header = {40, 2, 2, 0x00200001, 0, 16, 0, 0, 0, 0};
    blend.insert(blend.end(), header.begin(), header.end());
    blend.insert(blend.end(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_ALPHABLEND, blend).bytes()));
    blend[22] = 20;
    expectRefused(EmfBytes::recorded().record(EMR_ALPHABLEND, blend).bytes(), true);

    // The texts of a poly text out are read with their spacing, an offset of 0 included.
    std::vector<uint32_t> polyText = {0, 0, 10, 10, 1, 0, 0, 1,  // box, mode, scales, strings
                                      5, 5, 30, 80, 0, 0, 0, 0, 0, 112};
    polyText.resize(polyText.size() + 8, 0x41414141);  // 30 characters and padding
    polyText.resize(polyText.size() + 30, 8);          // their spacing
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_POLYTEXTOUTA, polyText).bytes()));
    polyText[17] = 0;
    polyText.resize(polyText.size() - 30);
    expectRefused(EmfBytes::recorded().record(EMR_POLYTEXTOUTA, polyText).bytes(), true);

    // A clip region is read wherever the record has room for one, whatever its length says.
    EXPECT_TRUE(sound(EmfBytes::recorded().record(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY}).bytes()));
    expectRefused(EmfBytes::recorded()
                      .record(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY, 32, 1, 100, 0, 0, 0, 9, 9, 0})
                      .bytes(),
                  true);

    // The conversion reads a parallelogram blt's mask whether it has one or not.
    HENHMETAFILE recorded = recordEnhanced([](HDC dc) {
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
        HGDIOBJ old = SelectObject(memory, bitmap);
        const POINT parallelogram[3] = {{0, 0}, {8, 0}, {0, 8}};
        PlgBlt(dc, parallelogram, memory, 0, 0, 8, 8, nullptr, 0, 0);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    });
    expectRefused(bitsOf(recorded), true);
    DeleteEnhMetaFile(recorded);
}

TEST(EnhancedCheck, RefusesObjectIndicesOutsideTheHandleTable) {
    EXPECT_TRUE(sound(EmfBytes::recorded(4).record(EMR_CREATEPEN, {3, PS_SOLID, 1, 0, 0}).bytes()));
    expectRefused(EmfBytes::recorded(4).record(EMR_CREATEPEN, {4, PS_SOLID, 1, 0, 0}).bytes());
    expectRefused(EmfBytes::recorded(4).record(EMR_SELECTOBJECT, {0x7FFFFFFF}).bytes());
    EXPECT_TRUE(
        sound(EmfBytes::recorded(4).record(EMR_SELECTOBJECT, {0x80000000 | BLACK_PEN}).bytes()));
    expectRefused(EmfBytes::recorded(2).record(EMR_DELETEOBJECT, {2}).bytes());
    // Only a selection may name a stock object.
    expectRefused(EmfBytes::recorded(4).record(EMR_DELETEOBJECT, {0x80000000 | BLACK_PEN}).bytes());
    expectRefused(EmfBytes::recorded(4).record(EMR_SETCOLORSPACE, {0x80000001}).bytes());
}

}  // namespace emf
}  // namespace
