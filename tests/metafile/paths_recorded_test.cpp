// The faithful import's paths and pens on recordings the platform makes, shown fitted at the size
// the import is made for and at three times it, pixel by pixel against the platform's playback
// of the same bytes at each size: wide pens with their caps and joins, dashed geometric pens,
// poly-polygons by either fill rule, and thin lines of a zoomed mapping.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "metafile/support/platform_comparison.h"

namespace {

using vectest::recordEnhanced;
using vectest::recordWindows;

// Share of the ink pixels allowed to find no like pixel within one pixel in the other picture:
// the platform and the renderer round the odd point and the end of a wide pen's edge otherwise,
// and the platform's playback here draws a wide geometric pen of a recording with round caps
// and joins and without its dashes, where the import keeps what the file asks for.
constexpr double kMostMismatch = 0.05;

HPEN geometricPen(DWORD style, DWORD width, COLORREF color, DWORD dashes = 0,
                  const DWORD* lengths = nullptr) {
    LOGBRUSH brush{BS_SOLID, color, 0};
    return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, dashes, lengths);
}

void withPen(HDC dc, HPEN pen, const std::function<void()>& draw) {
    HGDIOBJ old = SelectObject(dc, pen);
    draw();
    SelectObject(dc, old);
    DeleteObject(pen);
}

void zigzag(HDC dc, int x, int y) {
    const POINT points[] = {{x, y + 80}, {x + 40, y}, {x + 80, y + 80}, {x + 120, y + 10}};
    Polyline(dc, points, 4);
}

// Wide pens: flat caps and miter joins under a miter limit, square caps and bevel joins, round
// ones; a wide pen of the old kind; a closed wide outline.
void widePens(HDC dc) {
    SetMiterLimit(dc, 4, nullptr);
    withPen(dc, geometricPen(PS_ENDCAP_FLAT | PS_JOIN_MITER, 14, RGB(200, 0, 0)),
            [&] { zigzag(dc, 20, 20); });
    withPen(dc, geometricPen(PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 14, RGB(0, 120, 0)),
            [&] { zigzag(dc, 180, 20); });
    withPen(dc, geometricPen(PS_ENDCAP_ROUND | PS_JOIN_ROUND, 14, RGB(0, 0, 200)),
            [&] { zigzag(dc, 20, 140); });
    withPen(dc, CreatePen(PS_SOLID, 9, RGB(120, 0, 120)), [&] { zigzag(dc, 180, 140); });
    withPen(dc, geometricPen(PS_JOIN_MITER, 10, RGB(0, 0, 0)), [&] {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 40, 260, 280, 320);
    });
}

// Dashed geometric pens: the platform's own dash style in multiples of the width, and dashes of
// the pen's own.
void dashedPens(HDC dc) {
    withPen(dc, geometricPen(PS_DASH | PS_ENDCAP_FLAT, 6, RGB(200, 0, 0)), [&] {
        MoveToEx(dc, 20, 30, nullptr);
        LineTo(dc, 380, 30);
    });
    const DWORD lengths[] = {30, 10, 6, 10};
    withPen(dc, geometricPen(PS_USERSTYLE | PS_ENDCAP_FLAT, 5, RGB(0, 0, 200), 4, lengths), [&] {
        MoveToEx(dc, 20, 80, nullptr);
        LineTo(dc, 380, 80);
        Arc(dc, 60, 110, 340, 290, 340, 200, 60, 200);
    });
}

// Two overlapping rings of one outline each and a ring inside a ring, by each fill rule.
void polyPolygons(HDC dc) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 140, 200));
    HGDIOBJ old = SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    const POINT rings[] = {{20, 20},   {180, 20}, {180, 180}, {20, 180}, {60, 60},   {220, 60},
                           {220, 220}, {60, 220}, {90, 90},   {150, 90}, {150, 150}, {90, 150}};
    const INT counts[] = {4, 4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        SetPolyFillMode(dc, mode);
        PolyPolygon(dc, rings, counts, 3);
        OffsetWindowOrgEx(dc, -260, 0, nullptr);
    }
    // A star that crosses itself, whose middle either rule fills otherwise.
    const POINT star[] = {{100, 260}, {160, 420}, {20, 320}, {180, 320}, {40, 420}};
    for (int mode : {ALTERNATE, WINDING}) {
        SetWindowOrgEx(dc, mode == ALTERNATE ? 0 : -260, 0, nullptr);
        SetPolyFillMode(dc, mode);
        Polygon(dc, star, 5);
    }
    SelectObject(dc, old);
    DeleteObject(brush);
}

// Thin lines of a picture drawn small and mapped larger: cosmetic lines stay one pixel at any
// size, a pen of one logical unit grows with the picture, and a round rectangle, a pie and a
// chord keep their curves.
void thinLines(HDC dc) {
    for (int i = 0; i <= 10; ++i) {
        MoveToEx(dc, 0, i * 10, nullptr);
        LineTo(dc, 100, i * 10);
        MoveToEx(dc, i * 10, 0, nullptr);
        LineTo(dc, i * 10, 100);
    }
    withPen(dc, CreatePen(PS_SOLID, 1, RGB(200, 0, 0)), [&] {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        RoundRect(dc, 5, 5, 45, 45, 12, 12);
        Pie(dc, 55, 5, 95, 45, 95, 25, 75, 5);
        Chord(dc, 5, 55, 45, 95, 45, 75, 5, 75);
        Ellipse(dc, 55, 55, 95, 95);
    });
}

void zoomedThinLines(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 400, 400, nullptr);
    thinLines(dc);
}

struct Drawing {
    const char* name;
    std::function<void(HDC)> draw;
};

const Drawing kDrawings[] = {
    {"wide pens with caps and joins", widePens},
    {"dashed geometric pens", dashedPens},
    {"poly-polygons by both fill rules", polyPolygons},
    {"a zoomed thin-line drawing", zoomedThinLines},
};

TEST(PathsRecorded, EnhancedRecordingsMatchThePlatformAtTwoSizes) {
    for (const Drawing& d : kDrawings) {
        const std::vector<uint8_t> bytes = recordEnhanced(d.draw);
        for (int32_t side : {800, 2400}) {
            SCOPED_TRACE(::testing::Message() << d.name << " at " << side);
            const double mismatch = vectest::pixelMismatch(bytes, side);
            EXPECT_GE(mismatch, 0) << "played and imported";
            EXPECT_LE(mismatch, kMostMismatch);
        }
    }
}

TEST(PathsRecorded, WindowsRecordingsMatchThePlatformAtTwoSizes) {
    // The Windows format keeps no geometric pen of its own: the wide pens of the old kind, the
    // fill rules, and thin lines in a small box that the fit zooms.
    struct Recording {
        const char* name;
        std::function<void(HDC)> draw;
        int width, height;  // the placeable header's box
    };
    const Recording recordings[] = {
        {"wide pens",
         [](HDC dc) {
             withPen(dc, CreatePen(PS_SOLID, 12, RGB(200, 0, 0)), [&] { zigzag(dc, 20, 20); });
             withPen(dc, CreatePen(PS_SOLID, 5, RGB(0, 0, 200)), [&] {
                 SelectObject(dc, GetStockObject(NULL_BRUSH));
                 Ellipse(dc, 180, 20, 360, 120);
             });
         },
         520, 440},
        {"poly-polygons by both fill rules", polyPolygons, 520, 440},
        {"a zoomed thin-line drawing", thinLines, 101, 101},
    };
    for (const Recording& d : recordings) {
        const std::vector<uint8_t> bytes = recordWindows(d.width, d.height, d.draw);
        for (int32_t side : {800, 2400}) {
            SCOPED_TRACE(::testing::Message() << d.name << " at " << side);
            const double mismatch = vectest::pixelMismatch(bytes, side);
            EXPECT_GE(mismatch, 0) << "played and imported";
            EXPECT_LE(mismatch, kMostMismatch);
        }
    }
}

}  // namespace
