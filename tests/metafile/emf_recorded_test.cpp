// The enhanced metafile reader on recordings the platform makes: GDI calls on an enhanced
// metafile device context for the screen, family by family, imported by Ko_VecImportMetafile
// and held against the platform's own playback of the same bytes (the fidelity score) and
// against what the calls asked for.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "metafile/support/platform_comparison.h"

namespace {

using vectest::Drawn;
using vectest::ofType;
using vectest::recordEnhanced;

constexpr double kFaithful = 0.9;

std::vector<Drawn> imported(const std::vector<uint8_t>& bytes, VecImportReport* report = nullptr,
                            int32_t flags = 0) {
    return vectest::importMeasured(bytes, report, flags);
}

// The recording of `draw`, checked against the platform's playback of it.
std::vector<uint8_t> recordAndCompare(const std::function<void(HDC)>& draw,
                                      double atLeast = kFaithful) {
    const std::vector<uint8_t> bytes = recordEnhanced(draw);
    vectest::expectLikeThePlatform(bytes, atLeast);
    return bytes;
}

HFONT font(int height, const wchar_t* face, BYTE charSet = ANSI_CHARSET, int escapement = 0) {
    return CreateFontW(height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE, charSet,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

// A picture with a direction to it: an L, a ring, a line and a sloped text, in a box of 400
// by 300. The platform draws an ellipse under a turning or shearing transform in the box of
// two of its corners turned, not turned itself: such a picture leaves the ring out.
void asymmetric(HDC dc, bool ring) {
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    const POINT ell[] = {{20, 20}, {120, 20}, {120, 60}, {60, 60}, {60, 200}, {20, 200}};
    Polygon(dc, ell, 6);
    if (ring) Ellipse(dc, 200, 40, 300, 140);
    MoveToEx(dc, 150, 250, nullptr);
    LineTo(dc, 350, 180);
    SelectObject(dc, old);
    DeleteObject(red);
    HFONT turned = font(-30, L"Arial", ANSI_CHARSET, 450);
    old = SelectObject(dc, turned);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 150, 200, L"sloped", 6);
    SelectObject(dc, old);
    DeleteObject(turned);
}

TEST(EmfRecorded, WorldTransformsAndMappingModesShowThePictureAsThePlatformDoes) {
    struct Case {
        const char* name;
        std::function<void(HDC)> map;
        bool turns;
    };
    const float c30 = std::cos(0.5236f), s30 = std::sin(0.5236f);
    const Case cases[] = {
        {"as recorded", [](HDC) {}, false},
        {"turned by the world transform",
         [&](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM turn = {c30, s30, -s30, c30, 100, 0};
             SetWorldTransform(dc, &turn);
         },
         true},
        {"sheared and then scaled",
         [](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM shear = {1, 0, 0.5f, 1, 0, 0};
             SetWorldTransform(dc, &shear);
             const XFORM scale = {1.5f, 0, 0, 0.75f, 0, 0};
             ModifyWorldTransform(dc, &scale, MWT_RIGHTMULTIPLY);
         },
         true},
        {"tenths of a millimetre, y up",
         [](HDC dc) {
             SetMapMode(dc, MM_LOMETRIC);
             SetViewportOrgEx(dc, 0, 300, nullptr);
         },
         false},
        {"isotropic, y up",
         [](HDC dc) {
             SetMapMode(dc, MM_ISOTROPIC);
             SetWindowExtEx(dc, 400, -400, nullptr);
             SetViewportExtEx(dc, 400, 300, nullptr);
             SetViewportOrgEx(dc, 0, 300, nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAndCompare([&](HDC dc) {
            c.map(dc);
            asymmetric(dc, !c.turns);
        });
    }
}

TEST(EmfRecorded, CurvesBecomeSplines) {
    const auto bytes = recordAndCompare([](HDC dc) {
        SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 200)));
        const POINT wave[] = {{20, 150}, {70, 20},   {120, 280}, {170, 150},
                              {220, 20}, {270, 280}, {320, 150}};
        PolyBezier(dc, wave, 7);
        MoveToEx(dc, 20, 290, nullptr);
        const POINT hook[] = {{120, 200}, {220, 380}, {320, 290}};
        PolyBezierTo(dc, hook, 3);
        const POINT drawn[] = {{340, 20}, {390, 20}, {390, 120}, {340, 170}, {340, 120}};
        const BYTE types[] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
        PolyDraw(dc, drawn, types, 5);
        DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    });
    const auto drawn = imported(bytes, nullptr, VEC_IMPORT_SPECIFIED_KINDS);
    const auto splines = ofType(drawn, VEC_SPLINE);
    ASSERT_EQ(splines.size(), 3u);
    EXPECT_EQ(splines[0].points.size(), 7u);
    EXPECT_EQ(splines[1].points.size(), 4u);  // from the current position
    EXPECT_EQ(splines[0].pen.lopnColor, RGB(0, 0, 200));
    EXPECT_EQ(ofType(drawn, VEC_LINE).size(), 1u);
}

TEST(EmfRecorded, PathsAreFilledStrokedAndKeepTheirHoles) {
    const COLORREF green = RGB(0, 170, 0), purple = RGB(120, 0, 120);
    const auto bytes = recordAndCompare([&](HDC dc) {
        HBRUSH brush = CreateSolidBrush(green), other = CreateSolidBrush(RGB(0, 0, 200));
        HPEN pen = CreatePen(PS_SOLID, 4, purple);
        SelectObject(dc, brush);
        SelectObject(dc, pen);
        // A square with a square hole.
        BeginPath(dc);
        Rectangle(dc, 20, 20, 220, 220);
        Rectangle(dc, 70, 70, 170, 170);
        EndPath(dc);
        StrokeAndFillPath(dc);
        // A curve closed into a lens, filled alone.
        SelectObject(dc, other);
        BeginPath(dc);
        MoveToEx(dc, 250, 200, nullptr);
        const POINT lens[] = {{280, 20}, {350, 20}, {380, 200}};
        PolyBezierTo(dc, lens, 3);
        CloseFigure(dc);
        EndPath(dc);
        FillPath(dc);
        // A stroked open figure in black, and one abandoned.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        BeginPath(dc);
        MoveToEx(dc, 20, 260, nullptr);
        LineTo(dc, 380, 260);
        LineTo(dc, 380, 290);
        EndPath(dc);
        StrokePath(dc);
        BeginPath(dc);
        Ellipse(dc, 0, 0, 400, 300);
        AbortPath(dc);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(brush);
        DeleteObject(other);
        DeleteObject(pen);
    });
    const auto drawn = imported(bytes, nullptr, VEC_IMPORT_SPECIFIED_KINDS);
    EXPECT_TRUE(ofType(drawn, VEC_ELLIPTICAL).empty());
    EXPECT_TRUE(ofType(drawn, VEC_SPLINE).empty());  // a filled curve is flattened
    EXPECT_GT(vectest::filledArea(drawn, RGB(0, 0, 200)), 0);
    // The ring's outline: 8 sides, the outer ones 200 units long. The ring covers three
    // quarters of its outer square: the hole stays open.
    double side = 0;
    int outlines = 0;
    for (const Drawn& line : ofType(drawn, VEC_LINE)) {
        if (line.pen.lopnColor != purple) continue;
        ++outlines;
        side = std::fmax(side, std::hypot(line.points[1].x - line.points[0].x,
                                          line.points[1].y - line.points[0].y));
    }
    EXPECT_EQ(outlines, 8);
    EXPECT_EQ(ofType(drawn, VEC_LINE).size(), 8u + 2);  // and the open figure's two
    ASSERT_GT(side, 0);
    EXPECT_NEAR(vectest::filledArea(drawn, green) / (side * side), 0.75, 0.03);
}

TEST(EmfRecorded, WideTextIsKeptInTheFontsCodePageOrOneThatHoldsIt) {
    const auto bytes = recordAndCompare([](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        HFONT western = font(-28, L"Arial"), greek = font(-28, L"Arial", GREEK_CHARSET);
        HFONT symbol = font(-28, L"Symbol", SYMBOL_CHARSET);
        SelectObject(dc, western);
        TextOutW(dc, 20, 20, L"d\u00e9j\u00e0 vu", 7);
        TextOutW(dc, 20, 70, L"\u041c\u0438\u0440", 3);  // Cyrillic in a western font
        SelectObject(dc, greek);
        TextOutW(dc, 20, 120, L"\u03b1\u03b2\u03b3", 3);
        SelectObject(dc, symbol);
        TextOutW(dc, 20, 170, L"abc", 3);
        SelectObject(dc, western);
        POLYTEXTW both[2] = {};
        both[0] = {200, 20, 3, L"one", 0, {0, 0, 0, 0}, nullptr};
        both[1] = {200, 70, 3, L"two", 0, {0, 0, 0, 0}, nullptr};
        PolyTextOutW(dc, both, 2);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(western);
        DeleteObject(greek);
        DeleteObject(symbol);
    });
    // The text objects of the specified kinds: a text may come in runs where the recorded
    // advances stray from the font's own; each line's runs share its baseline.
    struct Line {
        std::string text;
        uint8_t charSet;
        float y;
    };
    std::vector<Line> lines;
    for (const Drawn& t : ofType(imported(bytes, nullptr, VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT)) {
        if (!lines.empty() && lines.back().y == t.points[0].y &&
            lines.back().charSet == t.font.lfCharSet) {
            lines.back().text += t.text;
        } else {
            lines.push_back({t.text, t.font.lfCharSet, t.points[0].y});
        }
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "d\xe9j\xe0 vu");
    EXPECT_EQ(lines[0].charSet, ANSI_CHARSET);
    EXPECT_EQ(lines[1].text, "\xcc\xe8\xf0");
    EXPECT_EQ(lines[1].charSet, RUSSIAN_CHARSET);
    EXPECT_EQ(lines[2].text, "\xe1\xe2\xe3");
    EXPECT_EQ(lines[2].charSet, GREEK_CHARSET);
    EXPECT_EQ(lines[3].text, "abc");
    EXPECT_EQ(lines[3].charSet, SYMBOL_CHARSET);
    EXPECT_EQ(lines[4].text, "one");
    EXPECT_EQ(lines[5].text, "two");
    EXPECT_LT(lines[5].y, lines[4].y);
}

TEST(EmfRecorded, BitmapsAreImagesThatShowAsThePlatformPlaysThem) {
    for (const vectest::BitmapDrawing& c : vectest::bitmapDrawings()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = recordAndCompare(c.draw, 0.95);
        VecImportReport report;
        EXPECT_FALSE(ofType(imported(bytes, &report, 0), VEC_IMAGE).empty());
        EXPECT_EQ(report.passedOver, 0);
    }
}

TEST(EmfRecorded, CommentsAndRasterOperationsArePassedOverAndCountedAndClipsKept) {
    const std::vector<uint8_t> bytes = recordEnhanced([](HDC dc) {
        vectest::drawAroundWhatHasNoPlace(dc, [](HDC dc) {
            const char note[] = "a note for some reader";
            GdiComment(dc, sizeof note, reinterpret_cast<const BYTE*>(note));
        });
    });
    VecImportReport report;
    const std::vector<Drawn> drawn = imported(bytes, &report, 0);
    vectest::expectTheShapesAround(drawn, report);
    EXPECT_EQ(ofType(drawn, VEC_IMAGE).size(), 1u);  // STRETCHDIBITS, drawn
    EXPECT_EQ(vectest::passedOverCount(report, 81), 0);
    EXPECT_EQ(vectest::passedOverCount(report, 70), 1);  // GDICOMMENT
    EXPECT_EQ(vectest::passedOverCount(report, 30), 0);  // INTERSECTCLIPRECT, a clip object
    // The specified kinds alone pass the bitmap and the clip over.
    vectest::Imported specified;
    VecImportReport only;
    only.size = sizeof only;
    ASSERT_EQ(vectest::importBytes(bytes, &specified.handle, &only, VEC_IMPORT_SPECIFIED_KINDS),
              VEC_OK);
    EXPECT_EQ(vectest::passedOverCount(only, 81), 1);
    EXPECT_EQ(vectest::passedOverCount(only, 30), 1);
    EXPECT_GE(only.approximated, 2);  // the line and what the clip clips
}

// A recording whose records break off where one claims more bytes than the file holds: the
// platform draws what came before, as the import does; a header that claims more than the
// file holds plays nothing on either side. (A record claiming fewer bytes than its own header
// the platform plays from the bytes after it; the import, which never reads past a record,
// ends the records there.)
TEST(EmfRecorded, RecordsThatBreakOffEndThePictureWhereThePlatformEndsIt) {
    const std::vector<uint8_t> bytes = recordEnhanced([](HDC dc) {
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
        HGDIOBJ old = SelectObject(dc, red);
        Rectangle(dc, 20, 20, 180, 280);
        SelectObject(dc, blue);
        Ellipse(dc, 220, 20, 380, 280);
        SelectObject(dc, old);
        DeleteObject(red);
        DeleteObject(blue);
    });
    const auto dword = [&bytes](size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     bytes[at + 3] << 24);
    };
    size_t ellipse = 0;
    for (size_t at = 0; at + 8 <= bytes.size() && dword(at + 4) >= 8; at += dword(at + 4)) {
        if (dword(at) == 42) ellipse = at;
    }
    ASSERT_NE(ellipse, 0u);
    const auto withSize = [&bytes](size_t at, uint32_t size) {
        std::vector<uint8_t> changed = bytes;
        for (int i = 0; i < 4; ++i) changed[at + 4 + i] = static_cast<uint8_t>(size >> 8 * i);
        return changed;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t shapes;  // what the import keeps of the two
    };
    const Case cases[] = {
        {"the ellipse runs past the end", withSize(ellipse, 0x100000), 1},
        {"the header runs past the end", withSize(0, 0x100000), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vectest::expectLikeThePlatform(c.bytes, kFaithful);
        VecImportReport report;
        const std::vector<Drawn> drawn = imported(c.bytes, &report);
        EXPECT_EQ(ofType(drawn, VEC_PATH).size() + ofType(drawn, VEC_POLYGON).size() +
                      ofType(drawn, VEC_ELLIPTICAL).size(),
                  c.shapes);
        EXPECT_EQ(report.malformed, 1);
    }
}

}  // namespace
