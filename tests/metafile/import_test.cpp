// Tests of the two imports as a whole. Windows metafiles: malformed record streams built by
// hand (record chains that break, headers of the wrong size, type or version), which fail
// before any record is handled, and records too short for their parameters, which fail when
// they are reached; every failure is VEC_ERR_READ with the handle freed and empty; records the
// import does not know are passed over; a fuzz loop mutates a sound metafile. Enhanced
// metafiles: ones GDI recorded, and a fuzz loop over one (the faults the walk over their bytes
// refuses are tested beside the other walk's tests, in checks/enhanced_check_win_test.cpp).
// Out-of-memory sweeps: whichever block cannot be had, the import either fails with
// VEC_ERR_FAILURE and leaves the handle empty, or, when only its temporary vertex index went
// without memory, scans instead and builds the very same drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "metafile/checks/metafile_checks.h"
#include "metafile/support/metafile_helpers.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {
namespace wmf {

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

WmfBytes goodStart() {
    WmfBytes b(0);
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
    const std::vector<uint8_t> onlyEnd = WmfBytes(0).bytes();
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
            Metafile metafile(
                metafileFromBytes(WmfBytes(0).record(function, c.parameters).bytes()));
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
    const std::vector<uint8_t> bytes = WmfBytes(0)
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
        Metafile metafile(
            metafileFromBytes(WmfBytes(0)
                                  .record(META_CREATEBRUSHINDIRECT, {style, 0x00FF, 0, 0x1234})
                                  .record(META_RECTANGLE, {50, 100, 0, 0})
                                  .bytes()));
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
    Metafile hatched(metafileFromBytes(
        WmfBytes(0).record(META_CREATEBRUSHINDIRECT, {BS_HATCHED, 0x00FF, 0, HS_CROSS}).bytes()));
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
    return WmfBytes(0)
        .recordsOf(bitsOf(recorded.get()))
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

}  // namespace wmf
}  // namespace

namespace {
namespace emf {

using Strings = std::vector<std::string>;

bool sound(const std::vector<uint8_t>& bytes) {
    return vec::vecEnhancedMetafileIsSound(bytes.data(), bytes.size());
}

void drawEverything(HDC dc) {
    Rectangle(dc, 10, 10, 200, 100);
    Ellipse(dc, 10, 10, 200, 100);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 300, 300);
    const POINT points[5] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}, {20, 80}};
    Polyline(dc, points, 5);
    const INT counts[2] = {3, 2};
    PolyPolyline(dc, reinterpret_cast<const POINT*>(points), reinterpret_cast<const DWORD*>(counts),
                 2);
    TextOutA(dc, 10, 10, "text", 4);
    TextOutW(dc, 10, 30, L"wide", 4);
    SetPixel(dc, 5, 5, RGB(255, 0, 0));
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    StretchDIBits(dc, 0, 0, 20, 20, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    const char comment[] = "comment";
    GdiComment(dc, sizeof comment, reinterpret_cast<const BYTE*>(comment));

    // Records with counts, offsets, regions, bitmaps and object indices of their own.
    const INT polygonCounts[2] = {3, 2};
    PolyPolygon(dc, points, polygonCounts, 2);
    const POINTS shorts[3] = {{1, 1}, {2, 2}, {3, 1}};
    Polygon(dc, reinterpret_cast<const POINT*>(shorts), 0);
    const BYTE types[4] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO};
    PolyDraw(dc, points, types, 4);
    PolyBezierTo(dc, points + 1, 3);
    HRGN region = CreateRectRgn(5, 5, 50, 50);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRgn(dc, region, red);
    FrameRgn(dc, region, red, 2, 2);
    PaintRgn(dc, region);
    InvertRgn(dc, region);
    ExtSelectClipRgn(dc, region, RGN_AND);
    SelectClipRgn(dc, nullptr);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        uint32_t bits[2];
    } pattern = {{sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 8, 0, 0, 2, 0},
                 {{0, 0, 0, 0}, {255, 255, 255, 0}},
                 {0x40000000, 0x80000000}};
    HBRUSH patterned = CreateDIBPatternBrushPt(&pattern, DIB_RGB_COLORS);
    HGDIOBJ oldBrush = SelectObject(dc, patterned);
    Rectangle(dc, 0, 0, 30, 30);
    const LOGBRUSH penBrush = {BS_SOLID, RGB(0, 0, 255), 0};
    const DWORD dashes[2] = {4, 2};
    HPEN styled = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &penBrush, 2, dashes);
    HGDIOBJ oldPen = SelectObject(dc, styled);
    LineTo(dc, 40, 40);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, 8, 8, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, 0, 0, 16, 16, memory, 0, 0, 8, 8, SRCCOPY);
    PatBlt(dc, 0, 0, 5, 5, PATCOPY);
    const POINT parallelogram[3] = {{0, 0}, {8, 0}, {0, 8}};
    // Without a mask the conversion would read the record itself as one, so a parallelogram
    // blt is only taken with its mask.
    const WORD maskBits[8] = {0xAA00, 0x5500, 0xAA00, 0x5500, 0xAA00, 0x5500, 0xAA00, 0x5500};
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, maskBits);
    PlgBlt(dc, parallelogram, memory, 0, 0, 8, 8, mask, 0, 0);
    DeleteObject(mask);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    POLYTEXTA texts[2] = {{1, 1, 2, "ab", 0, {0, 0, 0, 0}, nullptr},
                          {1, 20, 3, "cde", 0, {0, 0, 0, 0}, nullptr}};
    PolyTextOutA(dc, texts, 2);
    const INT spacing[3] = {5, 6, 7};
    ExtTextOutA(dc, 0, 0, ETO_CLIPPED, nullptr, "xyz", 3, spacing);
    TRIVERTEX corners[2] = {{0, 0, 0xFF00, 0, 0, 0}, {20, 20, 0, 0xFF00, 0, 0}};
    GRADIENT_RECT mesh = {0, 1};
    GdiGradientFill(dc, corners, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    AngleArc(dc, 50, 50, 20, 0, 90);
    ArcTo(dc, 0, 0, 40, 40, 40, 20, 0, 20);
    Chord(dc, 0, 0, 40, 40, 40, 20, 0, 20);
    BeginPath(dc);
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 9, 9);
    EndPath(dc);
    StrokePath(dc);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(styled);
    DeleteObject(patterned);
    DeleteObject(red);
    DeleteObject(region);
}

TEST(EnhancedImport, AMetafileGdiRecordedIsConvertedAndImported) {
    HENHMETAFILE metafile = recordEnhanced(drawEverything);
    ASSERT_NE(metafile, nullptr);
    EXPECT_TRUE(sound(bitsOf(metafile)));
    ReferenceDC dc;
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromEMF(dc.get(), &d.handle, metafile), VEC_OK);
    DeleteEnhMetaFile(metafile);
    // The shapes come in their order; the conversion decides their units.
    Strings kinds;
    for (const std::string& object : describeObjects(d.handle)) {
        kinds.push_back(object.substr(0, object.find(' ')));
    }
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], "polygon");
    EXPECT_EQ(kinds[1], "ellipse");
    EXPECT_EQ(kinds[2], "line");
    EXPECT_EQ(d.handle.is3D, 0);
    EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
}

TEST(EnhancedImport, AnEmptyMetafileGivesOnlyTheDefaults) {
    const std::vector<uint8_t> bytes = EmfBytes::recorded().bytes();
    ASSERT_TRUE(sound(bytes));
    HENHMETAFILE metafile = enhancedFromBytes(bytes);
    ASSERT_NE(metafile, nullptr);
    ReferenceDC dc;
    vectest::TestDrawing d;
    EXPECT_EQ(Ko_VecConvertFromEMF(dc.get(), &d.handle, metafile), VEC_OK);
    DeleteEnhMetaFile(metafile);
    EXPECT_EQ(d.handle.objects.count, 0);
    EXPECT_EQ(d.handle.pens.count, 1);
}

// Random mutations of a recorded enhanced metafile, its byte count kept right so that the
// platform takes the bytes: none may crash the check, the conversion or the import, or leak.
TEST(EnhancedImport, RandomMutationsNeitherCrashNorLeak) {
    HENHMETAFILE recorded = recordEnhanced(drawEverything);
    const std::vector<uint8_t> seed = bitsOf(recorded);
    DeleteEnhMetaFile(recorded);
    ASSERT_TRUE(sound(seed));
    const uint32_t boundaries[] = {0,      1,      2,          4,          8,
                                   0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const int32_t blocksAtStart = IkLiveBlocks();
    // A longer run with another seed: KOVEC_FUZZ_ROUNDS and KOVEC_FUZZ_SEED; KOVEC_FUZZ_DUMP names
    // a file that holds each mutation before it is imported, the one that crashed included.
    const char* dump = std::getenv("KOVEC_FUZZ_DUMP");
    if (dump != nullptr) {
        if (FILE* file = std::fopen((std::string(dump) + ".seed").c_str(), "wb")) {
            std::fwrite(seed.data(), 1, seed.size(), file);
            std::fclose(file);
        }
    }
    const char* rounds = std::getenv("KOVEC_FUZZ_ROUNDS");
    const char* seedValue = std::getenv("KOVEC_FUZZ_SEED");
    const int total = rounds != nullptr ? std::atoi(rounds) : 10000;
    std::mt19937 random(seedValue != nullptr ? static_cast<unsigned>(std::atoi(seedValue)) : 1222);
    ReferenceDC dc;
    int imported = 0, refused = 0;
    for (int round = 0; round < total; ++round) {
        std::vector<uint8_t> bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const size_t at = 4 * (27 + random() % (bytes.size() / 4 - 27));
            if (random() % 2 == 0) {
                bytes[at + random() % 4] = static_cast<uint8_t>(random());
            } else {
                std::memcpy(&bytes[at], &boundaries[random() % 10], 4);
            }
        }
        HENHMETAFILE metafile = enhancedFromBytes(bytes);
        if (metafile == nullptr) continue;
        if (dump != nullptr) {
            if (FILE* file = std::fopen(dump, "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        }
        VecHandle handle;
        Ko_VecInit(&handle);
        const int32_t result = Ko_VecConvertFromEMF(dc.get(), &handle, metafile);
        DeleteEnhMetaFile(metafile);
        if (result == VEC_OK) {
            ++imported;
            Ko_VecFree(&handle);
        } else {
            ++refused;
            ASSERT_TRUE(result == VEC_ERR_READ || result == VEC_ERR_FAILURE ||
                        result == VEC_ERR_PARAM)
                << "round " << round << ": result " << result;
            ASSERT_TRUE(isEmpty(handle)) << "round " << round;
        }
    }
    EXPECT_EQ(IkLiveBlocks(), blocksAtStart);
    EXPECT_GT(imported, total / 10);
    EXPECT_GT(refused, total / 10);
    std::printf("imported %d, refused %d\n", imported, refused);
}

}  // namespace emf
}  // namespace

namespace {
namespace memory {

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
        WmfBytes(0)
            .recordsOf(bitsOf(Metafile(recordMetafile([&](HDC dc) {
                                  Rectangle(dc, 0, 0, 10, 10);
                                  Polyline(dc, points.data(), static_cast<int>(points.size()));
                                  Pie(dc, 0, 0, 10, 10, 10, 5, 0, 5);
                                  SetPixel(dc, 3, 3, RGB(255, 0, 0));
                              })).get()))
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
                ASSERT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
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

}  // namespace memory
}  // namespace
