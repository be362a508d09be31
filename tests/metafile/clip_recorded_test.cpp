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

struct Picture {
    const char* name;
    void (*draw)(HDC);
    bool windows;  // recorded in a Windows metafile as well (it has no path clip)
};

const Picture kPictures[] = {
    {"nested saves with an intersection and an exclusion", nestedSaves, true},
    {"a region", regionClip, false},
    {"a path", pathClip, false},
    {"an offset", offsetClip, true},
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
