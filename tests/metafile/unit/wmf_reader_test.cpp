// The Windows metafile reader through Ko_VecImportMetafile, record family by record family, on
// metafiles built word by word. The placeable box (0, 0)-(800, 800) fills the 800-pixel view
// one logical unit to the pixel, so a logical point (x, y) lands at the drawing point (x, -y).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"

namespace {

using vectest::Drawn;
using vectest::drawnObjects;
using vectest::Imported;
using vectest::ofType;
using vectest::stringWords;
using vectest::WmfBytes;

enum : uint16_t {
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kEscape = 0x0626,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kExtTextOut = 0x0A32,
};

constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A picture one logical unit to the pixel.
WmfBytes picture() {
    WmfBytes w;
    w.placeable(0, 0, 800, 800);
    return w;
}

WmfBytes& pen(WmfBytes& w, int style, int width, COLORREF color) {
    return w.record(kCreatePen, {style, width, 0, static_cast<int>(color & 0xFFFF),
                                 static_cast<int>(color >> 16)});
}

WmfBytes& brush(WmfBytes& w, int style, COLORREF color, int hatch = 0) {
    return w.record(kCreateBrush, {style, static_cast<int>(color & 0xFFFF),
                                   static_cast<int>(color >> 16), hatch});
}

// A font of the character height, with the face in the record's 32 bytes.
WmfBytes& font(WmfBytes& w, int height, const std::string& face, int escapement = 0) {
    std::vector<uint16_t> p = {static_cast<uint16_t>(height),
                               0,
                               static_cast<uint16_t>(escapement),
                               static_cast<uint16_t>(escapement),
                               400,
                               0,
                               0,
                               0,
                               0x2000};
    std::string padded = face;
    padded.resize(32, '\0');
    for (uint16_t word : stringWords(padded)) p.push_back(word);
    return w.record(kCreateFont, p);
}

// With the flags as given: the further kinds unless they say otherwise.
std::vector<Drawn> importWith(const WmfBytes& w, VecImportReport* report, int32_t flags) {
    Imported drawing;
    EXPECT_EQ(vectest::importBytes(w.bytes(), &drawing.handle, report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    return drawnObjects(drawing.handle);
}

std::vector<Drawn> import(const WmfBytes& w, VecImportReport* report = nullptr, int32_t flags = 0) {
    Imported drawing;
    // The five specified kinds, whose pieces these tests read; paths have tests of their own.
    EXPECT_EQ(vectest::importBytes(w.bytes(), &drawing.handle, report,
                                   flags | VEC_IMPORT_SPECIFIED_KINDS),
              VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    return drawnObjects(drawing.handle);
}

bool at(const VecPoint& p, float x, float y) {
    return p.x == x && p.y == y;
}

TEST(WmfReader, ObjectsGoToTheLowestFreeSlotAndTheSelectedOnesDraw) {
    WmfBytes w = picture();
    pen(w, 0, 0, kRed);   // slot 0
    pen(w, 0, 0, kBlue);  // slot 1
    w.record(kDeleteObject, {0});
    brush(w, 0, kGreen);  // slot 0 again
    w.record(kSelectObject, {1}).record(kSelectObject, {0});
    w.record(kRectangle, {200, 300, 100, 100});  // bottom, right, top, left
    // Deleting the selected pen keeps it drawing; selecting a free slot changes nothing.
    w.record(kDeleteObject, {1}).record(kSelectObject, {1});
    w.record(kMoveTo, {0, 0}).record(kLineTo, {50, 50});
    const auto drawn = import(w);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].type, VEC_POLYGON);
    EXPECT_EQ(drawn[0].pen.lopnColor, kBlue);
    EXPECT_EQ(drawn[0].brush.lbColor, kGreen);
    EXPECT_TRUE(at(drawn[0].points[0], 100, -100));
    EXPECT_TRUE(at(drawn[0].points[2], 300, -200));
    EXPECT_EQ(drawn[1].type, VEC_LINE);
    EXPECT_EQ(drawn[1].pen.lopnColor, kBlue);
}

TEST(WmfReader, AFullTableDropsNewObjects) {
    WmfBytes w = picture();
    w.objects(1);
    pen(w, 0, 0, kRed);
    pen(w, 0, 0, kBlue);  // no slot left: the platform drops it
    w.record(kSelectObject, {0}).record(kLineTo, {10, 10});
    const auto drawn = import(w);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].pen.lopnColor, kRed);
}

TEST(WmfReader, SavedStatesComeBackRelativeAndAbsolute) {
    WmfBytes w = picture();
    font(w, -20, "Arial");
    w.record(kSelectObject, {0});
    auto text = [&](int x) { w.record(kTextOut, {1, 'x', 10, x}); };
    w.record(kSetTextColor, {0x00FF, 0});  // red
    w.record(kSaveDc, {});
    w.record(kSetTextColor, {0, 0x00FF});  // blue
    w.record(kSaveDc, {});
    w.record(kSetTextColor, {0xFF00, 0});  // green
    text(0);
    w.record(kRestoreDc, {-1});
    text(100);
    w.record(kRestoreDc, {5});  // beyond the saves: refused, nothing changes
    text(200);
    w.record(kRestoreDc, {1});
    text(300);
    const auto texts = ofType(import(w, nullptr, VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].color, kGreen);
    EXPECT_EQ(texts[1].color, kBlue);
    EXPECT_EQ(texts[2].color, kBlue);
    EXPECT_EQ(texts[3].color, kRed);
}

TEST(WmfReader, WindowRecordsMoveAndScaleThePicture) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, std::vector<int>>> records;
        float x, y;  // where the logical point (100, 50) lands
    };
    const Case cases[] = {
        {"as framed", {}, 100, -50},
        {"half the window", {{kSetWindowExt, {400, 400}}}, 200, -100},
        {"window moved", {{kSetWindowOrg, {0, 50}}}, 50, -50},
        {"origin offset", {{kOffsetWindowOrg, {10, 20}}}, 80, -40},
        {"extent scaled", {{kScaleWindowExt, {1, 2, 1, 2}}}, 50, -25},
        {"y turned up", {{kSetWindowOrg, {800, 0}}, {kSetWindowExt, {-800, 800}}}, 100, -750},
        {"pixels, no mapping", {{kSetMapMode, {1}}, {kSetWindowExt, {400, 400}}}, 100, -50},
        // The frame is shown through the anisotropic mode: setting it again keeps it.
        {"anisotropic again", {{kSetMapMode, {8}}}, 100, -50},
        {"anisotropic again, then half the window",
         {{kSetMapMode, {8}}, {kSetWindowExt, {400, 400}}},
         200,
         -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes built = picture();
        for (const auto& r : c.records) {
            std::vector<uint16_t> words(r.second.begin(), r.second.end());
            built.record(r.first, words);
        }
        built.record(kSetPixel, {0, 0, 50, 100});
        const auto drawn = import(built);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].points[0].x, c.x, 0.5f);
        EXPECT_NEAR(drawn[0].points[0].y, c.y, 0.5f);
    }
}

TEST(WmfReader, ShapesBecomeTheModelsObjects) {
    struct Case {
        const char* name;
        uint16_t function;
        std::vector<int> parameters;
        int lines, polygons, ellipticals, splines;  // polygons: at least so many
    };
    const Case cases[] = {
        {"rectangle", kRectangle, {200, 200, 100, 100}, 0, 1, 0, 0},
        {"ellipse", kEllipse, {200, 300, 100, 100}, 0, 0, 1, 0},
        {"arc", kArc, {100, 200, 150, 300, 200, 300, 100, 100}, 0, 0, 1, 0},
        {"triangle", kPolygon, {3, 0, 0, 100, 0, 0, 100}, 0, 1, 0, 0},
        {"polyline", kPolyline, {3, 0, 0, 100, 0, 100, 100}, 2, 0, 0, 0},
        {"rounded rectangle", kRoundRect, {40, 40, 200, 300, 100, 100}, 4, 2, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = picture();
        w.record(c.function, std::vector<uint16_t>(c.parameters.begin(), c.parameters.end()));
        const auto drawn = import(w);
        EXPECT_EQ(ofType(drawn, VEC_LINE).size(), static_cast<size_t>(c.lines));
        EXPECT_GE(ofType(drawn, VEC_POLYGON).size(), static_cast<size_t>(c.polygons));
        EXPECT_EQ(ofType(drawn, VEC_ELLIPTICAL).size(), static_cast<size_t>(c.ellipticals));
        EXPECT_EQ(ofType(drawn, VEC_SPLINE).size(), static_cast<size_t>(c.splines));
    }
}

TEST(WmfReader, EllipsesAndArcsKeepTheirBoxes) {
    WmfBytes w = picture();
    w.record(kEllipse, {200, 300, 100, 100});
    // From the ray at the right end, counterclockwise on the device, to the ray at the top.
    w.record(kArc, {0, 200, 150, 400, 200, 300, 100, 100});
    const auto drawn = import(w);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].full);
    EXPECT_TRUE(at(drawn[0].points[0], 200, -150));
    EXPECT_EQ(drawn[0].size.x, 100);
    EXPECT_EQ(drawn[0].size.y, 50);
    EXPECT_FALSE(drawn[1].full);
    EXPECT_TRUE(at(drawn[1].points[1], 300, -150));  // the start, on the ellipse
    EXPECT_TRUE(at(drawn[1].points[2], 200, -100));  // the end, at the top
    EXPECT_EQ(drawn[1].brush.lbStyle, 1u);           // an arc is an outline only
}

TEST(WmfReader, PiesAndChordsAreFilledAndOutlined) {
    for (uint16_t function : {kPie, kChord}) {
        SCOPED_TRACE(function);
        WmfBytes w = picture();
        brush(w, 0, kGreen);
        w.record(kSelectObject, {0});
        w.record(function, {150, 0, 150, 400, 200, 300, 100, 100});  // the upper half
        const auto drawn = import(w);
        EXPECT_EQ(ofType(drawn, VEC_ELLIPTICAL).size(), 1u);
        EXPECT_EQ(ofType(drawn, VEC_LINE).size(), function == kPie ? 2u : 1u);
        // Half of the ellipse of radii 100 and 50, within the curve's flattening.
        EXPECT_NEAR(vectest::filledArea(drawn, kGreen), 3.14159 * 100 * 50 / 2, 120);
    }
}

TEST(WmfReader, PolygonsKeepTheirHolesByEitherFillRule) {
    // A square of 200 with a square hole of 100, both outlines the same way round: the
    // alternate rule leaves the hole open, the winding rule fills it.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        WmfBytes w = picture();
        brush(w, 0, kGreen);
        w.record(kSelectObject, {0});
        w.record(kSetPolyFillMode, {mode});
        w.record(kPolyPolygon,
                 {2, 4, 4, 0, 0, 200, 0, 200, 200, 0, 200, 50, 50, 150, 50, 150, 150, 50, 150});
        const auto drawn = import(w);
        EXPECT_NEAR(vectest::filledArea(drawn, kGreen), mode == 1 ? 30000 : 40000, 1);
        EXPECT_EQ(ofType(drawn, VEC_LINE).size(), 8u);  // both outlines
    }
}

TEST(WmfReader, ConcavePolygonsAreFilledInPiecesUnderTheirOutline) {
    WmfBytes w = picture();
    pen(w, 0, 0, kBlue);
    brush(w, 0, kGreen);
    w.record(kSelectObject, {0}).record(kSelectObject, {1});
    // An arrow head of five corners.
    w.record(kPolygon, {5, 0, 0, 200, 0, 100, 50, 200, 100, 0, 100});
    const auto drawn = import(w);
    const auto lines = ofType(drawn, VEC_LINE);
    ASSERT_EQ(lines.size(), 5u);
    for (const Drawn& l : lines) EXPECT_EQ(l.pen.lopnColor, kBlue);
    EXPECT_NEAR(vectest::filledArea(drawn, kGreen), 200 * 100 - 100 * 100 / 2, 1);
    // The pieces come first, outlined in their own colour so that no seam shows.
    EXPECT_EQ(drawn[0].type, VEC_POLYGON);
    EXPECT_EQ(drawn[0].pen.lopnColor, kGreen);
}

TEST(WmfReader, PensMapTheirWidthsAndKeepTheirStyles) {
    struct Case {
        const char* name;
        int style, width;
        int windowExtent;  // of the 800-pixel view
        bool drawn;
        LONG deviceWidth;
        UINT deviceStyle;
    };
    const Case cases[] = {
        {"one pixel", 0, 0, 800, true, 0, 0},
        {"geometric, scaled", 0, 10, 400, true, 20, 0},
        {"dashed", 1, 1, 800, true, 0, 1},
        {"null", 5, 0, 800, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = picture();
        w.record(kSetWindowExt, {c.windowExtent, c.windowExtent});
        pen(w, c.style, c.width, kRed);
        w.record(kSelectObject, {0}).record(kLineTo, {50, 50});
        const auto lines = ofType(import(w), VEC_LINE);
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(lines[0].pen.lopnWidth.x, c.deviceWidth);
        EXPECT_EQ(lines[0].pen.lopnStyle, c.deviceStyle);
    }
}

TEST(WmfReader, HatchesOverAnOpaqueBackgroundGetItUnderneath) {
    WmfBytes w = picture();
    w.record(kSetBkColor, {0x00FF, 0});  // red
    brush(w, 2, kBlue, 3);
    w.record(kSelectObject, {0});
    w.record(kRectangle, {100, 100, 0, 0});
    w.record(kSetBkMode, {1});  // transparent: the hatch alone
    w.record(kRectangle, {300, 300, 200, 200});
    const auto polygons = ofType(import(w), VEC_POLYGON);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].brush.lbStyle, 0u);
    EXPECT_EQ(polygons[0].brush.lbColor, kRed);
    EXPECT_EQ(polygons[1].brush.lbStyle, 2u);
    EXPECT_EQ(polygons[1].brush.lbHatch, 3u);
    EXPECT_EQ(polygons[2].brush.lbStyle, 2u);
}

TEST(WmfReader, APatternBrushIsItsMeanColourUnderTheSpecifiedKindsAndCountsAsApproximated) {
    // (Otherwise its fills are images of the pattern: playback_pattern_test.cpp.)
    // A 2 x 1 bitmap of 24 bits: one red pixel and one blue, padded to 4 bytes a row.
    std::vector<int> dib = {0, 0, 40, 0, 2, 0, 1, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t pixels[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    for (int i = 0; i < 8; i += 2) dib.push_back(pixels[i] | pixels[i + 1] << 8);
    WmfBytes w = picture();
    w.record(kDibCreatePatternBrush, std::vector<uint16_t>(dib.begin(), dib.end()));
    w.record(kSelectObject, {0}).record(kRectangle, {100, 100, 0, 0});
    VecImportReport report;
    const auto polygons = ofType(import(w, &report, VEC_IMPORT_SPECIFIED_KINDS), VEC_POLYGON);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].brush.lbColor, 0x7F007Fu);
    EXPECT_EQ(report.approximated, 2);  // the brush, and the rectangle drawn with it
}

TEST(WmfReader, TextIsPlacedByItsAlignment) {
    struct Case {
        const char* name;
        int align;
        float x, y;  // the top left corner of the cell drawn for a text at (400, 100)
    };
    // Arial 20 pixels high falls back to a cell of 22, ascent 18; "HH" is 28 wide.
    const Case cases[] = {
        {"left top", 0, 400, -100}, {"right top", 2, 372, -100}, {"centre top", 6, 386, -100},
        {"baseline", 24, 400, -82}, {"bottom", 8, 400, -78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = picture();
        font(w, -20, "Arial");
        w.record(kSelectObject, {0}).record(kSetTextAlign, {c.align});
        w.record(kTextOut, {2, 'H' | 'H' << 8, 100, 400});
        const auto texts = ofType(import(w, nullptr, VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "HH");
        EXPECT_NEAR(texts[0].points[0].x, c.x, 1);
        EXPECT_NEAR(texts[0].points[0].y, c.y, 1);
        EXPECT_EQ(texts[0].size.y, 22);
        EXPECT_EQ(std::string(texts[0].font.lfFaceName), "Arial");
    }
}

TEST(WmfReader, TheEscapementTurnsTheTextTheOtherWayUnderAMirroringMapping) {
    struct Case {
        const char* name;
        int windowX, windowY;  // the window's extent over the frame's 800 by 800
        int32_t degrees;
    };
    const Case cases[] = {
        {"as framed", 800, 800, 45},
        {"y up", 800, -800, 315},
        {"mirrored left to right", -800, 800, 315},
        {"turned half round", -800, -800, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = picture();
        w.record(kSetWindowExt, {c.windowY, c.windowX});
        font(w, -20, "Arial", 450);
        w.record(kSelectObject, {0}).record(kTextOut, {1, 'x', 10, 10});
        const auto texts = ofType(
            import(w, nullptr, VEC_IMPORT_KEEP_OUTSIDE | VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].angle, c.degrees);
    }
}

TEST(WmfReader, ExtendedTextHonoursItsOptionsAdvancesAndThePosition) {
    WmfBytes w = picture();
    font(w, -20, "Arial");
    w.record(kSelectObject, {0}).record(kSetBkColor, {0xFF00, 0});
    // ETO_OPAQUE with its rectangle, then "ab" with advances far apart: two runs.
    w.record(kExtTextOut, {100, 100, 2, 2, 90, 90, 300, 130, 'a' | 'b' << 8, 200, 10});
    // Updating the position: the second text starts where the first ended. A transparent
    // background keeps their boxes out of the picture.
    w.record(kSetBkMode, {1}).record(kSetTextAlign, {1}).record(kMoveTo, {300, 100});
    w.record(kTextOut, {1, 'H', 0, 0}).record(kTextOut, {1, 'H', 0, 0});
    const auto drawn = import(w, nullptr, VEC_IMPORT_SPECIFIED_KINDS);
    const auto polygons = ofType(drawn, VEC_POLYGON);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].brush.lbColor, kGreen);
    EXPECT_TRUE(at(polygons[0].points[0], 90, -90));
    const auto texts = ofType(drawn, VEC_TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[1].text, "b");
    EXPECT_EQ(texts[1].points[0].x, 300);  // 200 to the right of the first
    EXPECT_EQ(texts[2].points[0].x, 100);
    EXPECT_EQ(texts[3].points[0].x, 114);  // "H" is 14 wide
}

TEST(WmfReader, TheReportCountsWhatWasKeptAndPassedOver) {
    WmfBytes w = picture();
    w.record(kEscape, {15, 0}).record(kEscape, {15, 0});
    w.record(kIntersectClipRect, {100, 100, 0, 0});
    w.record(kRectangle, {50, 50, 0, 0});  // under a clip: approximated
    w.record(kSetRop2, {7});               // XOR: passed over
    w.record(0x0B41, {1, 2, 3});           // a bitmap
    w.record(0x7777, {});                  // a record nobody knows
    VecImportReport report;
    // With only the specified kinds the clip is passed over and what it clips approximated.
    importWith(w, &report, VEC_IMPORT_SPECIFIED_KINDS);
    EXPECT_EQ(report.approximated, 1);
    EXPECT_EQ(report.passedOver, 6);
    EXPECT_EQ(report.exact, 1);
    importWith(w, &report, 0);
    EXPECT_EQ(report.format, VEC_FORMAT_PLACEABLE_WMF);
    EXPECT_EQ(report.records, 8);  // the end record too
    EXPECT_EQ(report.approximated, 0);
    EXPECT_EQ(report.passedOver, 5);
    EXPECT_EQ(report.exact, 3);  // the clip, the rectangle under it and the end record
    EXPECT_EQ(report.passedOverTypes[0].type, kEscape);
    EXPECT_EQ(report.passedOverTypes[0].count, 2);
    EXPECT_EQ(report.frameKind, VEC_FRAME_PLACEABLE);
    EXPECT_EQ(report.frame.right, 800);
    EXPECT_EQ(report.viewWidth, 800);
}

TEST(WmfReader, WhatLiesOutsideTheViewIsLeftOutUnlessKept) {
    WmfBytes w = picture();
    w.record(kRectangle, {-100, 2000, -200, 1000});              // wholly outside
    w.record(kMoveTo, {-400, 400}).record(kLineTo, {400, 400});  // half outside
    const auto drawn = import(w);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(at(drawn[0].points[0], 400, 0));  // cut at the view's top edge
    const auto kept = import(w, nullptr, VEC_IMPORT_KEEP_OUTSIDE | VEC_IMPORT_NO_FRAME);
    EXPECT_EQ(kept.size(), 2u);
    Imported drawing;
    ASSERT_EQ(vectest::importBytes(w.bytes(), &drawing.handle, nullptr, VEC_IMPORT_NO_FRAME),
              VEC_OK);
    EXPECT_EQ(drawing.handle.objects.count, 1);  // no frame marks
}

TEST(WmfReader, TheFrameCornersAreMarkedSoThatFittingShowsTheWholeFrame) {
    WmfBytes w = picture();
    w.record(kSetPixel, {0, 0, 400, 400});
    Imported drawing;
    ASSERT_EQ(vectest::importBytes(w.bytes(), &drawing.handle), VEC_OK);
    EXPECT_EQ(drawing.handle.objects.count, 3);
    EXPECT_EQ(drawing.handle.minPoint.x, 0);
    EXPECT_EQ(drawing.handle.minPoint.y, -800);
    EXPECT_EQ(drawing.handle.maxPoint.x, 800);
    EXPECT_EQ(drawing.handle.maxPoint.y, 0);
}

}  // namespace

TEST(WmfReader, TheFurtherKindsPutThePictureOnThePlatformsWholePixels) {
    // 656 by 58 units fit the 800-pixel view 70.7 pixels high: the platform's picture is 71
    // pixels high, 364 pixels below the top of the view. The frame marked around it is 72
    // high, so that centred in the view it starts where the platform's picture does; the
    // specified kinds keep their even 70 pixels.
    struct Case {
        const char* name;
        int32_t flags;
        float bottom;  // where the picture's bottom edge lands
        float frame;   // the marked frame's lower corner
        float viewHeight;
    };
    const Case cases[] = {
        {"further kinds", 0, -71, -72, 71},
        {"specified kinds", VEC_IMPORT_SPECIFIED_KINDS, -70, -70, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w;
        w.placeable(0, 0, 656, 58);
        pen(w, 0, 0, kRed).record(kSelectObject, {0});
        w.record(kMoveTo, {0, 0}).record(kLineTo, {58, 656});
        Imported drawing;
        VecImportReport report{};
        report.size = sizeof report;
        ASSERT_EQ(vectest::importBytes(w.bytes(), &drawing.handle, &report, c.flags), VEC_OK);
        EXPECT_EQ(drawing.handle.minPoint.y, c.frame);
        EXPECT_EQ(drawing.handle.maxPoint.x, 800);
        EXPECT_EQ(report.viewWidth, 800);
        EXPECT_EQ(report.viewHeight, c.viewHeight);
        const std::vector<Drawn> drawn = drawnObjects(drawing.handle);
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(drawn[0].points.size(), 2u);
        EXPECT_NEAR(drawn[0].points[1].x, 800, 1e-3);
        EXPECT_NEAR(drawn[0].points[1].y, c.bottom, 1e-3);
    }
}
