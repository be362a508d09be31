// Tests of the metafile import over malformed record streams built by hand: record chains that
// break (sizes of 0, 1 and 2 words, sizes past the end or wrapping in 32 bits, no end record,
// headers of the wrong size, type or version), which fail before any record is handled, and
// records too short for their parameters, which fail when they are reached. Every failure is
// VEC_ERR_READ with the handle freed and empty. Records the import does not know, an escape
// among them, are passed over whatever they hold. A fuzz loop mutates a sound metafile.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "metafile/metafile_checks.h"
#include "metafile/metafile_helpers.h"
#include "support/drawing_check.h"

namespace {

using Strings = std::vector<std::string>;

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A metafile that sets the text colour and draws a rectangle before `rest`, imported into a
// drawing that already holds an object; the result, and whether the colour record was reached.
struct Outcome {
    int32_t result;
    bool colourSet;
    bool empty;
};

Outcome importAfterGoodRecords(const std::vector<uint8_t>& bytes) {
    Metafile metafile(metafileFromBytes(bytes));
    EXPECT_NE(metafile.get(), nullptr) << "the platform refused the bytes";
    if (metafile.get() == nullptr) return Outcome{0, false, false};
    ReferenceDC dc;
    SetTextColor(dc.get(), kUntouched);
    vectest::TestDrawing d;
    Ko_VecInit(&d.handle);
    const int32_t result = Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get());
    return Outcome{result, GetTextColor(dc.get()) != kUntouched, isEmpty(d.handle)};
}

WmfBuilder goodStart() {
    WmfBuilder b;
    b.record(META_SETTEXTCOLOR, {0x00FF, 0}).record(META_RECTANGLE, {50, 100, 0, 0});
    return b;
}

// Record chains the import refuses before it handles any record.
TEST(ImportMalformed, ABrokenRecordChainFailsBeforeAnyRecordIsHandled) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a record of size 0", goodStart().raw({0, 0, META_LINETO, 1, 2}).bytes()},
        {"a record of 1 word", goodStart().raw({1, 0, META_LINETO, 1, 2}).bytes()},
        {"a record of 2 words", goodStart().raw({2, 0, META_LINETO, 1, 2}).bytes()},
        {"a size past the end", goodStart().raw({0x100, 0, META_LINETO, 1, 2}).bytes()},
        {"a size past the end by one word", goodStart().raw({6, 0, META_LINETO, 1, 2}).bytes()},
        // 0x80000003 words are 6 bytes once doubled in 32 bits.
        {"a byte size that wraps", goodStart().raw({3, 0x8000, META_LINETO}).bytes()},
        {"a size over 16 bits", goodStart().raw({5, 1, META_LINETO, 1, 2}).bytes()},
        {"no end record", goodStart().bytes(false)},
        {"an end record cut short",
         [] {
             auto bytes = goodStart().bytes();
             bytes.resize(bytes.size() - 2);
             return bytes;
         }()},
        {"an end record past the end", goodStart().raw({0x100, 0, 0}).bytes(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(vec::vecWindowsMetafileIsSound(c.bytes.data(), c.bytes.size()));
        const Outcome o = importAfterGoodRecords(c.bytes);
        EXPECT_EQ(o.result, VEC_ERR_READ);
        EXPECT_FALSE(o.colourSet) << "a record was handled before the chain was checked";
        EXPECT_TRUE(o.empty);
    }
}

TEST(ImportMalformed, HeadersOfTheWrongSizeTypeOrVersionAreRefused) {
    const std::vector<uint8_t> sound = goodStart().bytes();
    ASSERT_TRUE(vec::vecWindowsMetafileIsSound(sound.data(), sound.size()));
    struct Case {
        const char* what;
        size_t offset;
        uint16_t value;
    };
    const Case cases[] = {
        {"type 0", 0, 0},
        {"type 3", 0, 3},
        {"header of 8 words", 2, 8},
        {"header of 10 words", 2, 10},
        {"header of 0 words", 2, 0},
        {"version 0x0200", 4, 0x0200},
        {"version 0", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = sound;
        std::memcpy(&bytes[c.offset], &c.value, 2);
        EXPECT_FALSE(vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size()));
        // Where the platform takes such bytes at all, the import refuses them.
        Metafile metafile(metafileFromBytes(bytes));
        if (metafile.get() != nullptr) {
            ReferenceDC dc;
            vectest::TestDrawing d;
            EXPECT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_ERR_READ);
            EXPECT_TRUE(isEmpty(d.handle));
        }
    }
    // Both versions and both types of a sound header pass; so does a file of only its end.
    for (uint16_t version : {0x0100, 0x0300}) {
        for (uint16_t type : {1, 2}) {
            std::vector<uint8_t> bytes = sound;
            std::memcpy(&bytes[0], &type, 2);
            std::memcpy(&bytes[4], &version, 2);
            EXPECT_TRUE(vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size()));
        }
    }
    const std::vector<uint8_t> onlyEnd = WmfBuilder().bytes();
    EXPECT_TRUE(vec::vecWindowsMetafileIsSound(onlyEnd.data(), onlyEnd.size()));
    EXPECT_FALSE(vec::vecWindowsMetafileIsSound(onlyEnd.data(), 17));
    EXPECT_FALSE(vec::vecWindowsMetafileIsSound(nullptr, 0));
}

// Records whose parameters do not fit their own size fail when they are reached, after the
// records before them were handled; everything they added is freed with the handle.
TEST(ImportMalformed, ARecordTooShortForItsParametersFailsTheImport) {
    struct Case {
        const char* what;
        uint16_t function;
        std::vector<uint16_t> parameters;
    };
    const Case cases[] = {
        {"LINETO one word short", META_LINETO, {5}},
        {"MOVETO one word short", META_MOVETO, {5}},
        {"SETBKCOLOR one word short", META_SETBKCOLOR, {5}},
        {"SETTEXTCOLOR one word short", META_SETTEXTCOLOR, {5}},
        {"SETPIXEL one word short", META_SETPIXEL, {0xFF, 0, 5}},
        {"CREATEPENINDIRECT one word short", META_CREATEPENINDIRECT, {0, 1, 0, 0xFF}},
        {"CREATEBRUSHINDIRECT one word short", META_CREATEBRUSHINDIRECT, {0, 0xFF, 0}},
        {"ELLIPSE one word short", META_ELLIPSE, {50, 100, 0}},
        {"RECTANGLE one word short", META_RECTANGLE, {50, 100, 0}},
        {"ROUNDRECT one word short", META_ROUNDRECT, {5, 5, 50, 100, 0}},
        {"ARC one word short", META_ARC, {1, 2, 3, 4, 50, 100, 0}},
        {"PIE one word short", META_PIE, {1, 2, 3, 4, 50, 100, 0}},
        {"ARC with no parameters", META_ARC, {}},
        {"POLYGON without its count", META_POLYGON, {}},
        {"POLYLINE without its count", META_POLYLINE, {}},
        {"POLYGON of 1 without its point", META_POLYGON, {1}},
        {"POLYGON of 3 with 2 points", META_POLYGON, {3, 0, 0, 1, 1}},
        {"POLYLINE of 5 with half its last point", META_POLYLINE, {5, 0, 0, 1, 1, 2, 2, 3, 3, 4}},
        {"POLYGON of 0x7FFF with 3 points", META_POLYGON, {0x7FFF, 0, 0, 1, 1, 2, 2}},
        {"POLYLINE of 0x7FFF with 3 points", META_POLYLINE, {0x7FFF, 0, 0, 1, 1, 2, 2}},
        {"TEXTOUT without its length", META_TEXTOUT, {}},
        {"TEXTOUT of 0x7FFF", META_TEXTOUT, {0x7FFF, 0x6261, 0x0063, 20, 10}},
        {"TEXTOUT of 0x8000", META_TEXTOUT, {0x8000, 0x6261, 0x0063, 20, 10}},
        {"TEXTOUT of -1", META_TEXTOUT, {0xFFFF, 0x6261, 0x0063, 20, 10}},
        {"TEXTOUT without x", META_TEXTOUT, {3, 0x6261, 0x0063, 20}},
        {"TEXTOUT without y and x", META_TEXTOUT, {3, 0x6261, 0x0063}},
        {"TEXTOUT of 4 with 3 bytes", META_TEXTOUT, {4, 0x6261, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes =
            goodStart().record(c.function, c.parameters).record(META_LINETO, {1, 1}).bytes();
        EXPECT_TRUE(vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size()));
        const Outcome o = importAfterGoodRecords(bytes);
        EXPECT_EQ(o.result, VEC_ERR_READ);
        EXPECT_TRUE(o.colourSet);
        EXPECT_TRUE(o.empty);
    }
}

// Counts of 0 and below add nothing; a polygon of one point is a line from it to itself.
TEST(ImportMalformed, PolygonCountsOfZeroOneAndBelowZero) {
    struct Case {
        const char* what;
        std::vector<uint16_t> parameters;
        Strings objects;
    };
    const Case cases[] = {
        {"0", {0}, {}},
        {"0 with points after it", {0, 7, 7, 8, 8}, {}},
        {"-1", {0xFFFF, 1, 1, 2, 2}, {}},
        {"0x8000", {0x8000, 1, 1}, {}},
        {"1", {1, 4, 5}, {"line (4,-5) (4,-5) pen 0"}},
        {"2", {2, 4, 5, 6, 7}, {"line (4,-5) (6,-7) pen 0", "line (6,-7) (4,-5) pen 0"}},
        {"3 with a word to spare",
         {3, 0, 0, 1, 0, 1, 1, 99},
         {"polygon (0,0) (1,0) (1,-1) (1,-1) pen 0 brush 0"}},
    };
    for (uint16_t function : {META_POLYGON, META_POLYLINE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (function == META_POLYGON ? " polygon" : " polyline"));
            Metafile metafile(WmfBuilder().record(function, c.parameters).metafile());
            ReferenceDC dc;
            vectest::TestDrawing d;
            ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
            EXPECT_EQ(describeObjects(d.handle), c.objects);
            EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
        }
    }
}

// An escape's contents are never interpreted, whatever its counts claim; nor are those of any
// other record the import passes over.
TEST(ImportMalformed, RecordsPassedOverAreNotReadWhateverTheyClaim) {
    const std::vector<uint8_t> bytes = WmfBuilder()
                                           .record(META_ESCAPE, {0x7FFF, 0x7FFF, 1, 2})
                                           .record(META_ESCAPE, {})
                                           .record(META_EXTTEXTOUT, {0, 0, 0x7FFF})
                                           .record(META_POLYPOLYGON, {0x7FFF, 0x7FFF})
                                           .record(0x7777, {})
                                           .record(META_LINETO, {2, 3})
                                           .bytes();
    EXPECT_TRUE(vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size()));
    Metafile metafile(metafileFromBytes(bytes));
    ReferenceDC dc;
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    EXPECT_EQ(describeObjects(d.handle), Strings{"line (0,0) (3,-2) pen 0"});
}

// A brush record's hatch is a 16-bit number; in a pattern style it would be taken for the
// address or handle of a bitmap when the brush is drawn, so such a brush becomes solid black.
TEST(ImportMalformed, APatternBrushRecordBecomesSolidBlack) {
    for (uint16_t style : {BS_PATTERN, BS_DIBPATTERN, BS_DIBPATTERNPT, 9, 0xFFFF}) {
        SCOPED_TRACE(style);
        Metafile metafile(WmfBuilder()
                              .record(META_CREATEBRUSHINDIRECT, {style, 0x00FF, 0, 0x1234})
                              .record(META_RECTANGLE, {50, 100, 0, 0})
                              .metafile());
        ReferenceDC dc;
        vectest::TestDrawing d;
        ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
        ASSERT_EQ(d.handle.brushes.count, 2);
        EXPECT_TRUE(sameBrush(d.handle, 1, LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0}));
        // And it is drawn like one.
        IkBitmap bitmap;
        ASSERT_EQ(IkBitmapCreate(&bitmap, 64, 64, 32), 1);
        d.handle.viewport = RECT{0, 0, 64, 64};
        HDC target = IkOpenBitmapDC(&bitmap);
        EXPECT_EQ(Ko_VecRealizeDC(target, &d.handle, 1), VEC_OK);
        IkReleaseBitmapDC(target);
        IkBitmapFree(&bitmap);
    }
    // The other styles keep what the record says.
    Metafile hatched(WmfBuilder()
                         .record(META_CREATEBRUSHINDIRECT, {BS_HATCHED, 0x00FF, 0, HS_CROSS})
                         .metafile());
    ReferenceDC dc;
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, hatched.get()), VEC_OK);
    EXPECT_TRUE(sameBrush(d.handle, 1, LOGBRUSH{BS_HATCHED, RGB(255, 0, 0), HS_CROSS}));
}

// The sound metafile the fuzz loop mutates: every record the import handles.
std::vector<uint8_t> fuzzSeed() {
    Metafile recorded(recordMetafile([](HDC dc) {
        drawEachShape(dc);
        const POINT p[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 15}};
        Polygon(dc, p, 4);
        Polyline(dc, p, 5);
        SetPixel(dc, 5, 6, RGB(255, 0, 0));
        SetBkColor(dc, RGB(1, 2, 3));
        HPEN pen = CreatePen(PS_DASH, 3, RGB(0, 255, 0));
        SelectObject(dc, pen);
        const LOGBRUSH hatched = {BS_HATCHED, RGB(9, 8, 7), HS_CROSS};
        HBRUSH brush = CreateBrushIndirect(&hatched);
        SelectObject(dc, brush);
        SetTextColor(dc, RGB(0, 0, 255));
    }));
    return WmfBuilder()
        .recordsOf(recorded.get())
        .textOut(10, 20, "abc")
        .textOut(-10, 20, "even")
        .record(META_ESCAPE, {15, 4, 1, 2})
        .bytes();
}

// Random mutations of a sound metafile: bytes and words changed to random and boundary values,
// words inserted and removed, the tail cut. None may crash the import or leak; each import
// succeeds or fails with a code, and a failed one leaves the handle empty.
TEST(ImportMalformed, RandomMutationsNeitherCrashNorLeak) {
    const std::vector<uint8_t> seed = fuzzSeed();
    ASSERT_TRUE(vec::vecWindowsMetafileIsSound(seed.data(), seed.size()));
    const int32_t blocksAtStart = IkLiveBlocks();
    std::mt19937 random(20261222);
    const uint16_t boundaries[] = {0, 1, 2, 3, 4, 0x7FFF, 0x8000, 0xFFFF};
    int counts[3] = {0, 0, 0};  // imported, refused by the check, failed otherwise
    ReferenceDC dc;
    IkBitmap bitmap;
    ASSERT_EQ(IkBitmapCreate(&bitmap, 32, 32, 32), 1);
    constexpr int kMutations = 100000;
    // Where the seed's parameter words are: changing one of them keeps the record chain whole,
    // so that the mutated record reaches its handler.
    std::vector<size_t> parameterWords;
    for (size_t offset = 18; offset + 6 <= seed.size();) {
        uint32_t words;
        std::memcpy(&words, &seed[offset], 4);
        for (uint32_t i = 3; i < words; ++i) parameterWords.push_back(offset + 2 * i);
        offset += 2 * size_t{words};
    }
    ASSERT_FALSE(parameterWords.empty());
    for (int round = 0; round < kMutations; ++round) {
        std::vector<uint8_t> bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The header stays as it is most of the time, so that the platform takes the bytes.
            const size_t from = random() % 32 == 0 ? 0 : 18;
            if (bytes.size() < from + 2) break;
            const size_t at = from + 2 * (random() % ((bytes.size() - from) / 2));
            const size_t parameter = parameterWords[random() % parameterWords.size()];
            const uint16_t boundary = boundaries[random() % 8];
            switch (random() % 8) {
                case 0:
                    bytes[at + random() % 2] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    std::memcpy(&bytes[at], &boundary, 2);
                    break;
                case 2:
                case 3:
                    if (parameter + 2 <= bytes.size()) std::memcpy(&bytes[parameter], &boundary, 2);
                    break;
                case 4:
                    if (parameter + 2 <= bytes.size()) bytes[parameter + random() % 2] ^= 0xFF;
                    break;
                case 5: {
                    const uint16_t value = static_cast<uint16_t>(random());
                    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at),
                                 {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
                    break;
                }
                case 6:
                    bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at),
                                bytes.begin() + static_cast<ptrdiff_t>(at) + 2);
                    break;
                default:
                    bytes.resize(at);
                    break;
            }
        }
        const bool sound = vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size());
        HMETAFILE metafile = bytes.size() >= 18 ? metafileFromBytes(bytes) : nullptr;
        if (metafile == nullptr) continue;
        VecHandle handle;
        const int32_t result = Ko_VecConvertFromWMF(dc.get(), &handle, metafile);
        DeleteMetaFile(metafile);
        if (result == VEC_OK) {
            // Some of what imports is drawn too, so that no description the import took from
            // the bytes misleads the renderer.
            if (counts[0]++ % 16 == 0) {
                handle.viewport = RECT{0, 0, 32, 32};
                HDC target = IkOpenBitmapDC(&bitmap);
                Ko_VecRealizeDC(target, &handle, 1);
                IkReleaseBitmapDC(target);
            }
            Ko_VecFree(&handle);
            continue;
        }
        ++counts[result == VEC_ERR_READ && !sound ? 1 : 2];
        if (result != VEC_ERR_READ && result != VEC_ERR_FAILURE) {
            ADD_FAILURE() << "round " << round << ": result " << result;
            break;
        }
        if (!isEmpty(handle)) {
            ADD_FAILURE() << "round " << round << ": a failed import left the handle filled";
            break;
        }
    }
    IkBitmapFree(&bitmap);
    EXPECT_EQ(IkLiveBlocks(), blocksAtStart);
    // The loop reached both the handlers and the check.
    EXPECT_GT(counts[0], kMutations / 20);
    EXPECT_GT(counts[1], kMutations / 20);
    std::printf("imported %d, refused by the check %d, failed in a record %d\n", counts[0],
                counts[1], counts[2]);
}

}  // namespace
