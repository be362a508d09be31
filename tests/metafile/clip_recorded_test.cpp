// Clipping on recordings the platform makes: clip calls on metafile device contexts, imported
// by Ko_VecImportMetafile and held against the platform's own playback of the same bytes. Each
// picture fills what the clip leaves open with a colour of its own, so that a clip lost or
// misplaced shows as ink where the platform has none.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "metafile/support/platform_comparison.h"

namespace {

using vectest::Drawn;
using vectest::ofType;

// Close to the platform: the score of a picture whose clip were lost is far below it.
constexpr double kFaithful = 0.95;

void fill(HDC dc, COLORREF color, int left, int top, int right, int bottom) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, pen);
    SelectObject(dc, old);
    DeleteObject(brush);
}

// The picture's extent first, so that both formats frame it alike, then the clipped fills.
void nestedSaves(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    SaveDC(dc);
    IntersectClipRect(dc, 20, 20, 380, 280);
    SaveDC(dc);
    ExcludeClipRect(dc, 100, 60, 300, 240);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);  // a red frame around a hole
    RestoreDC(dc, -1);
    IntersectClipRect(dc, 150, 100, 250, 200);
    fill(dc, RGB(0, 0, 200), 0, 0, 400, 300);  // a blue square in the hole
    RestoreDC(dc, -1);
    fill(dc, RGB(0, 160, 0), 0, 290, 400, 296);  // unclipped again: a green bar at the bottom
}

void regionClip(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    HRGN a = CreateRectRgn(40, 40, 200, 260);
    HRGN b = CreateEllipticRgn(180, 40, 360, 260);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
    HRGN c = CreateRectRgn(100, 100, 300, 200);
    ExtSelectClipRgn(dc, c, RGN_DIFF);
    fill(dc, RGB(0, 0, 200), 0, 150, 400, 300);
    SelectClipRgn(dc, nullptr);
    fill(dc, RGB(0, 160, 0), 0, 280, 400, 290);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(c);
}

void pathClip(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    BeginPath(dc);
    const POINT star[] = {{200, 20}, {260, 280}, {40, 110}, {360, 110}, {140, 280}};
    Polygon(dc, star, 5);
    EndPath(dc);
    SetPolyFillMode(dc, ALTERNATE);  // the star's middle stays out
    SelectClipPath(dc, RGN_COPY);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
}

void offsetClip(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    IntersectClipRect(dc, 20, 20, 120, 120);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
    OffsetClipRgn(dc, 200, 100);
    fill(dc, RGB(0, 0, 200), 0, 0, 400, 300);
}

void metaRegion(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    IntersectClipRect(dc, 40, 40, 360, 260);
    SetMetaRgn(dc);
    HRGN wide = CreateRectRgn(0, 100, 400, 200);  // wider than the meta region
    SelectClipRgn(dc, wide);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
    SelectClipRgn(dc, nullptr);  // back to the meta region, not unclipped
    fill(dc, RGB(0, 0, 200), 0, 220, 400, 300);
    DeleteObject(wide);
}

void regionModes(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    HRGN a = CreateRectRgn(40, 40, 240, 200);
    HRGN b = CreateRectRgn(160, 100, 360, 260);
    SelectClipRgn(dc, a);
    ExtSelectClipRgn(dc, b, RGN_XOR);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
    SelectClipRgn(dc, a);
    ExtSelectClipRgn(dc, b, RGN_OR);
    IntersectClipRect(dc, 0, 220, 400, 300);
    fill(dc, RGB(0, 0, 200), 0, 0, 400, 300);
    DeleteObject(a);
    DeleteObject(b);
}

void absoluteRestore(HDC dc) {
    fill(dc, RGB(0, 0, 0), 0, 0, 400, 4);
    fill(dc, RGB(0, 0, 0), 396, 296, 400, 300);
    SaveDC(dc);
    IntersectClipRect(dc, 20, 20, 380, 280);
    SaveDC(dc);
    SaveDC(dc);
    IntersectClipRect(dc, 100, 100, 300, 200);
    fill(dc, RGB(200, 0, 0), 0, 0, 400, 300);
    RestoreDC(dc, 2);  // the state of the second save: the first clip alone
    ExcludeClipRect(dc, 60, 60, 340, 240);
    fill(dc, RGB(0, 0, 200), 0, 0, 400, 300);
    RestoreDC(dc, 1);
    fill(dc, RGB(0, 160, 0), 0, 290, 400, 296);
}

struct Picture {
    const char* name;
    void (*draw)(HDC);
    bool windows;  // held against the platform as a Windows metafile as well
};

const Picture kPictures[] = {
    {"nested saves with an intersection and an exclusion", nestedSaves, true},
    {"a region", regionClip, false},
    {"a path", pathClip, false},
    {"an offset", offsetClip, true},
    // The recording leaves SetMetaRgn out: the copy replaces the rectangle.
    {"a region copied over a rectangle", metaRegion, false},
    {"regions combined by either-but-not-both and by union", regionModes, false},
    // The platform counts a Windows metafile's absolute levels in the stack of the device
    // context it plays into, below which lie the player's own saves: the import counts them as
    // the file does, from its first save.
    {"restores to absolute levels", absoluteRestore, false},
};

TEST(ClipRecorded, ClippedPicturesShowAsThePlatformPlaysThem) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const std::vector<uint8_t> enhanced = vectest::recordEnhanced(p.draw);
        vectest::expectLikeThePlatform(enhanced, kFaithful);
        if (p.windows) {
            vectest::expectLikeThePlatform(vectest::recordWindows(400, 300, p.draw), kFaithful);
        }
    }
}

TEST(ClipRecorded, TheMetaRegionHoldsBesideACopyAndAReset) {
    // The platform's recording leaves the meta region out; this one is put together by hand. A
    // frame of 1000 by 1000 recording pixels, black at two corners.
    enum : uint32_t {
        kSetMetaRgn = 28,
        kIntersectClipRect = 30,
        kSelectObject = 37,
        kCreateBrushIndirect = 39,
        kRectangle = 43,
        kExtSelectClipRgn = 75,
    };
    vectest::EmfBytes e;
    e.record(kSelectObject, {0x80000008u});  // the null pen
    const auto brush = [&e](uint32_t index, COLORREF color) {
        e.record(kCreateBrushIndirect, {index, 0, color, 0});
        e.record(kSelectObject, {index});
    };
    const auto box = [&e](uint32_t type, uint32_t l, uint32_t t, uint32_t r, uint32_t b) {
        e.record(type, {l, t, r, b});
    };
    brush(1, RGB(0, 0, 0));
    box(kRectangle, 0, 0, 20, 20);
    box(kRectangle, 980, 980, 1000, 1000);
    box(kIntersectClipRect, 100, 100, 900, 900);
    e.record(kSetMetaRgn, {});
    // A region wider than the meta region, in device units.
    e.record(kExtSelectClipRgn, {48, 5, 32, 1, 1, 16, 0, 0, 0, 0, 0, 300, 1000, 500});
    brush(2, RGB(200, 0, 0));
    box(kRectangle, 0, 0, 1000, 1000);
    e.record(kExtSelectClipRgn, {0, 5});  // no region: back to the meta region
    brush(3, RGB(0, 0, 200));
    box(kRectangle, 0, 700, 1000, 1000);
    vectest::expectLikeThePlatform(e.bytes(), kFaithful);
}

TEST(ClipRecorded, ClipsAndWhatTheyClipCountAsDrawn) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const std::vector<uint8_t> bytes = vectest::recordEnhanced(p.draw);
        VecImportReport report;
        const std::vector<Drawn> drawn = vectest::importMeasured(bytes, &report);
        EXPECT_FALSE(ofType(drawn, VEC_CLIP).empty());
        EXPECT_EQ(report.approximated, 0);
        EXPECT_EQ(report.passedOver, 0);
        EXPECT_EQ(report.records, report.exact);
        // The specified kinds alone pass every clip record over and draw unclipped, as before.
        vectest::Imported specified;
        VecImportReport only;
        only.size = sizeof only;
        ASSERT_EQ(vectest::importBytes(bytes, &specified.handle, &only, VEC_IMPORT_SPECIFIED_KINDS),
                  VEC_OK);
        EXPECT_TRUE(ofType(vectest::drawnObjects(specified.handle), VEC_CLIP).empty());
        EXPECT_GT(only.passedOver, 0);
        EXPECT_GT(only.approximated, 0);
    }
}

}  // namespace
