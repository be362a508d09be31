// The Windows metafile reader on recordings the platform makes: GDI calls on a metafile device
// context, family by family, imported by Ko_VecImportMetafile and held against the platform's
// own playback of the same bytes (the fidelity score) and against what the calls asked for.
// Each picture sits in a placeable box of 400 by 300 logical units, fitted into the 800-pixel
// view at 2 pixels to the unit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "metafile/support/platform_comparison.h"

namespace {

using vectest::Drawn;
using vectest::ofType;
using vectest::recordWindows;

constexpr double kFaithful = 0.9;

std::vector<Drawn> imported(const std::vector<uint8_t>& bytes, VecImportReport* report = nullptr,
                            int32_t flags = 0) {
    return vectest::importMeasured(bytes, report, flags);
}

// The recording of `draw`, checked against the platform's playback of it.
std::vector<uint8_t> recordAndCompare(const std::function<void(HDC)>& draw,
                                      double atLeast = kFaithful) {
    const std::vector<uint8_t> bytes = recordWindows(400, 300, draw);
    vectest::expectLikeThePlatform(bytes, atLeast);
    return bytes;
}

HFONT font(int height, const char* face, int escapement = 0, int weight = FW_NORMAL,
           BOOL italic = FALSE) {
    return CreateFontA(height, 0, escapement, escapement, weight, italic, FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

TEST(WmfRecorded, SelectedObjectsAndSavedStatesDraw) {
    const auto bytes = recordAndCompare([](HDC dc) {
        HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
        SelectObject(dc, red);
        SelectObject(dc, green);
        Rectangle(dc, 20, 20, 180, 120);
        SaveDC(dc);
        SelectObject(dc, hatch);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, 200, 20, 380, 140);
        RestoreDC(dc, -1);
        RoundRect(dc, 20, 160, 380, 280, 40, 40);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
        DeleteObject(green);
        DeleteObject(hatch);
    });
    const auto drawn = imported(bytes);
    const auto polygons = ofType(drawn, VEC_POLYGON);
    ASSERT_FALSE(polygons.empty());
    EXPECT_EQ(polygons[0].pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(polygons[0].pen.lopnWidth.x, 6);  // 3 units at 2 pixels to the unit
    EXPECT_EQ(polygons[0].brush.lbColor, RGB(0, 160, 0));
    // The hatch over the opaque background: the background's ellipse under the hatch's.
    const auto ellipses = ofType(drawn, VEC_ELLIPTICAL);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0].brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(ellipses[0].brush.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(ellipses[1].brush.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(ellipses[1].brush.lbHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));
    EXPECT_EQ(ellipses[1].pen.lopnStyle, static_cast<UINT>(PS_NULL));
}

TEST(WmfRecorded, EveryMappingModeShowsThePictureAsThePlatformDoes) {
    struct Case {
        const char* name;
        std::function<void(HDC)> map;
    };
    const Case cases[] = {
        {"as recorded", [](HDC) {}},
        {"window and viewport",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowOrgEx(dc, -50, -20, nullptr);
             SetWindowExtEx(dc, 1000, 1000, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
         }},
        {"turned upside down",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 400, -300, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
             SetWindowOrgEx(dc, 0, 300, nullptr);
         }},
        {"mirrored left to right",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -400, 300, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
             SetWindowOrgEx(dc, 400, 0, nullptr);
         }},
        {"turned half round",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, -400, -300, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
             SetWindowOrgEx(dc, 400, 300, nullptr);
         }},
        {"isotropic",
         [](HDC dc) {
             SetMapMode(dc, MM_ISOTROPIC);
             SetWindowExtEx(dc, 500, 500, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
         }},
        {"offset and scaled",
         [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 400, 300, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
             OffsetWindowOrgEx(dc, -40, -30, nullptr);
             ScaleWindowExtEx(dc, 3, 2, 3, 2, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAndCompare([&](HDC dc) {
            c.map(dc);
            SelectObject(dc, CreateSolidBrush(RGB(200, 0, 0)));
            const POINT ell[] = {{20, 20}, {120, 20}, {120, 60}, {60, 60}, {60, 200}, {20, 200}};
            Polygon(dc, ell, 6);
            Ellipse(dc, 200, 40, 300, 140);
            MoveToEx(dc, 150, 250, nullptr);
            LineTo(dc, 350, 180);
            DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
            // A text turned by its escapement, which the mapping's mirrorings turn as well.
            HFONT turned = font(-30, "Arial", 450);
            SelectObject(dc, turned);
            SetBkMode(dc, TRANSPARENT);
            TextOutA(dc, 150, 200, "sloped", 6);
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(turned);
        });
    }
}

TEST(WmfRecorded, EachShapeAndAPolyPolygonsHole) {
    const COLORREF blue = RGB(0, 120, 220), orange = RGB(250, 160, 0);
    const auto bytes = recordAndCompare([&](HDC dc) {
        HBRUSH first = CreateSolidBrush(blue), second = CreateSolidBrush(orange);
        SelectObject(dc, first);
        Rectangle(dc, 10, 10, 90, 60);
        Ellipse(dc, 100, 10, 180, 60);
        RoundRect(dc, 190, 10, 270, 60, 20, 20);
        Pie(dc, 280, 10, 360, 60, 360, 35, 280, 35);
        Chord(dc, 10, 70, 90, 120, 90, 95, 10, 95);
        Arc(dc, 100, 70, 180, 120, 180, 95, 100, 95);
        const POINT triangle[] = {{190, 120}, {230, 70}, {270, 120}};
        Polygon(dc, triangle, 3);
        const POINT zigzag[] = {{280, 120}, {300, 70}, {320, 120}, {340, 70}, {360, 120}};
        Polyline(dc, zigzag, 5);
        SetPixel(dc, 390, 290, RGB(255, 0, 0));
        // Two squares wound the same way: the alternate rule leaves the inner one open.
        SelectObject(dc, second);
        SelectObject(dc, GetStockObject(NULL_PEN));
        const POINT rings[] = {{100, 150}, {200, 150}, {200, 250}, {100, 250},
                               {125, 175}, {175, 175}, {175, 225}, {125, 225}};
        const INT counts[] = {4, 4};
        PolyPolygon(dc, rings, counts, 2);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(first);
        DeleteObject(second);
    });
    const auto drawn = imported(bytes);
    EXPECT_EQ(ofType(drawn, VEC_ELLIPTICAL).size(), 4u);  // the ellipse, pie, chord and arc
    EXPECT_EQ(ofType(drawn, VEC_SPLINE).size(), 4u);      // the rounded corners
    // The zigzag's 4, the round rectangle's 4 sides, the pie's 2 radii, the chord's chord,
    // and the pixel: a line of no length in its colour.
    const auto lines = ofType(drawn, VEC_LINE);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.back().pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(lines.back().points[0].x, lines.back().points[1].x);
    // 100 by 100 units less the hole of 50 by 50, at 4 square pixels to the unit.
    EXPECT_NEAR(vectest::filledArea(drawn, orange), 4.0 * (100 * 100 - 50 * 50), 600);
}

TEST(WmfRecorded, TextIsPlacedByItsAlignmentAndKeepsItsFont) {
    const auto bytes = recordAndCompare([](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 160));
        HFONT plain = font(-24, "Arial"), serif = font(-30, "Times New Roman", 0, FW_BOLD, TRUE);
        HFONT turned = font(-20, "Arial", 300);
        SelectObject(dc, plain);
        TextOutA(dc, 20, 20, "left top", 8);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TextOutA(dc, 200, 80, "centred", 7);
        SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
        TextOutA(dc, 380, 130, "right", 5);
        SetTextAlign(dc, TA_UPDATECP);
        MoveToEx(dc, 20, 150, nullptr);
        TextOutA(dc, 0, 0, "one ", 4);
        TextOutA(dc, 0, 0, "two", 3);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        SelectObject(dc, serif);
        TextOutA(dc, 20, 200, "Serif", 5);
        SelectObject(dc, turned);
        TextOutA(dc, 160, 280, "turned", 6);
        // An opaque box and advances of their own.
        SelectObject(dc, plain);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 240, 120));
        const RECT box = {250, 190, 390, 240};
        const INT dx[] = {22, 22, 22, 22, 22, 22};
        ExtTextOutA(dc, 255, 200, ETO_OPAQUE, &box, "spaced", 6, dx);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(plain);
        DeleteObject(serif);
        DeleteObject(turned);
    });
    // The text objects of the specified kinds.
    const auto drawn = imported(bytes, nullptr, VEC_IMPORT_SPECIFIED_KINDS);
    const auto texts = ofType(drawn, VEC_TEXT);
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0].text, "left top");
    EXPECT_EQ(texts[0].color, RGB(0, 0, 160));
    EXPECT_EQ(std::string(texts[0].font.lfFaceName), "Arial");
    // The text after the position's update starts where the first ended, on the same line.
    EXPECT_EQ(texts[3].text, "one ");
    EXPECT_EQ(texts[4].text, "two");
    EXPECT_GT(texts[4].points[0].x, texts[3].points[0].x + 40);
    EXPECT_EQ(texts[4].points[0].y, texts[3].points[0].y);
    EXPECT_EQ(texts[5].font.lfWeight, FW_BOLD);
    EXPECT_TRUE(texts[5].font.lfItalic);
    EXPECT_EQ(texts[6].angle, 30);  // whole degrees
    // Each character of the spaced text stands alone, its advance far from its width.
    EXPECT_EQ(texts[7].text, "s");
    EXPECT_NEAR(texts[8].points[0].x - texts[7].points[0].x, 44, 1);
    EXPECT_NEAR(vectest::filledArea(drawn, RGB(255, 240, 120)), 4.0 * 140 * 50, 600);
}

TEST(WmfRecorded, PatternBrushesAreTheirMeanColourAndCountAsApproximated) {
    VecImportReport report;
    const auto bytes = recordAndCompare(
        [](HDC dc) {
            // A pattern of red and blue columns, from a bitmap of the device's and from a DIB.
            const uint32_t pixels[4] = {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF};
            HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, pixels);
            HBRUSH fromBitmap = CreatePatternBrush(bitmap);
            struct {
                BITMAPINFOHEADER header;
                uint32_t bits[4];
            } dib = {};
            dib.header.biSize = sizeof dib.header;
            dib.header.biWidth = 2;
            dib.header.biHeight = 2;
            dib.header.biPlanes = 1;
            dib.header.biBitCount = 32;
            std::memcpy(dib.bits, pixels, sizeof pixels);
            HBRUSH fromDib = CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
            SelectObject(dc, fromBitmap);
            Rectangle(dc, 20, 20, 180, 280);
            SelectObject(dc, fromDib);
            Rectangle(dc, 220, 20, 380, 280);
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            DeleteObject(fromBitmap);
            DeleteObject(fromDib);
            DeleteObject(bitmap);
        },
        0.5);  // one colour for a pattern of two
    const auto polygons = ofType(imported(bytes, &report), VEC_POLYGON);
    ASSERT_EQ(polygons.size(), 2u);
    for (const Drawn& p : polygons) {
        EXPECT_NEAR(GetRValue(p.brush.lbColor), 127, 1);
        EXPECT_EQ(GetGValue(p.brush.lbColor), 0);
        EXPECT_NEAR(GetBValue(p.brush.lbColor), 127, 1);
    }
    EXPECT_GE(report.approximated, 4);  // each brush and each rectangle drawn with it
}

TEST(WmfRecorded, BitmapsAreImagesThatShowAsThePlatformPlaysThem) {
    for (const vectest::BitmapDrawing& c : vectest::bitmapDrawings()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = recordWindows(400, 300, c.draw);
        vectest::expectLikeThePlatform(bytes, 0.95);
        VecImportReport report;
        const bool images = !ofType(imported(bytes, &report), VEC_IMAGE).empty();
        // The platform records no blit from a bitmap's device context in a Windows metafile:
        // the recording holds its end record alone.
        EXPECT_TRUE(images || report.records == 1);
        EXPECT_EQ(report.passedOver, 0);
    }
}

TEST(WmfRecorded, RasterOperationsAndPalettesArePassedOverAndCountedAndClipsKept) {
    const std::vector<uint8_t> bytes = recordWindows(400, 300, [](HDC dc) {
        vectest::drawAroundWhatHasNoPlace(dc, [](HDC) {});
        struct {
            WORD version, count;
            PALETTEENTRY entries[2];
        } palette = {0x300, 2, {{255, 0, 0, 0}, {0, 0, 255, 0}}};
        HPALETTE made = CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette));
        SelectPalette(dc, made, FALSE);
        RealizePalette(dc);
        DeleteObject(made);
    });
    VecImportReport report;
    const std::vector<Drawn> drawn = imported(bytes, &report);
    vectest::expectTheShapesAround(drawn, report);
    EXPECT_EQ(ofType(drawn, VEC_IMAGE).size(), 1u);  // STRETCHDIB, drawn
    EXPECT_EQ(vectest::passedOverCount(report, 0x0F43), 0);
    EXPECT_EQ(vectest::passedOverCount(report, 0x0416), 0);  // INTERSECTCLIPRECT, a clip object
    EXPECT_EQ(vectest::passedOverCount(report, 0x00F7), 1);  // CREATEPALETTE
    EXPECT_EQ(vectest::passedOverCount(report, 0x0035), 1);  // REALIZEPALETTE
    // The specified kinds alone pass the bitmap and the clip over.
    vectest::Imported specified;
    VecImportReport only;
    only.size = sizeof only;
    ASSERT_EQ(vectest::importBytes(bytes, &specified.handle, &only, VEC_IMPORT_SPECIFIED_KINDS),
              VEC_OK);
    EXPECT_EQ(vectest::passedOverCount(only, 0x0F43), 1);
    EXPECT_EQ(vectest::passedOverCount(only, 0x0416), 1);
    EXPECT_GE(only.approximated, 2);  // the line and what the clip clips
}

}  // namespace
