// The enhanced metafile reader through Ko_VecImportMetafile, on metafiles built byte by byte.
// The builder's frame is 1000 by 1000 pixels of the recording device, fitted into the 800-pixel
// view, so that a logical point (x, y) lands at the drawing point (0.8 x, -0.8 y) unless a
// record maps it otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"

namespace {

using vectest::Drawn;
using vectest::drawnObjects;
using vectest::EmfBytes;
using vectest::floatWord;
using vectest::Imported;
using vectest::ofType;
using vectest::pair;
using vectest::wideWords;

enum : uint32_t {
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kMoveToEx = 27,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kAbortPath = 68,
    kFillRgn = 71,
    kBitBlt = 76,
    kExtCreateFontIndirectW = 82,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolyDraw16 = 92,
    kPolyTextOutW = 97,
    kComment = 70,
};

constexpr uint32_t kStock = 0x80000000u;
constexpr uint32_t kWhiteBrush = kStock | 0, kNullBrush = kStock | 5, kNullPen = kStock | 8;
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

EmfBytes& pen(EmfBytes& e, uint32_t index, uint32_t style, int width, COLORREF color) {
    return e.record(kCreatePen, {index, style, static_cast<uint32_t>(width), 0, color});
}

EmfBytes& brush(EmfBytes& e, uint32_t index, uint32_t style, COLORREF color, uint32_t hatch = 0) {
    return e.record(kCreateBrushIndirect, {index, style, color, hatch});
}

EmfBytes& select(EmfBytes& e, uint32_t index) {
    return e.record(kSelectObject, {index});
}

EmfBytes& box(EmfBytes& e, uint32_t type, int left, int top, int right, int bottom) {
    return e.record(type, {static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                           static_cast<uint32_t>(right), static_cast<uint32_t>(bottom)});
}

EmfBytes& moveTo(EmfBytes& e, int x, int y) {
    return e.record(kMoveToEx, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
}

EmfBytes& lineTo(EmfBytes& e, int x, int y) {
    return e.record(kLineTo, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
}

// A record of 16-bit points: the bounds (not read), the count, the points.
EmfBytes& points16(EmfBytes& e, uint32_t type, const std::vector<std::pair<int, int>>& points) {
    std::vector<uint32_t> words = {0, 0, 0, 0, static_cast<uint32_t>(points.size())};
    for (const auto& p : points) words.push_back(pair(p.first, p.second));
    return e.record(type, words);
}

// A transform as the six floats of an XFORM.
std::vector<uint32_t> xform(float m11, float m12, float m21, float m22, float dx, float dy) {
    return {floatWord(m11), floatWord(m12), floatWord(m21),
            floatWord(m22), floatWord(dx),  floatWord(dy)};
}

// EXTCREATEFONTINDIRECTW of a LOGFONTW: this height, character set and face.
EmfBytes& font(EmfBytes& e, uint32_t index, int height, const std::u16string& face,
               uint8_t charSet = 0, int escapement = 0) {
    std::vector<uint32_t> words = {index,
                                   static_cast<uint32_t>(height),
                                   0,
                                   static_cast<uint32_t>(escapement),
                                   static_cast<uint32_t>(escapement),
                                   400,
                                   static_cast<uint32_t>(charSet) << 24,
                                   0};
    std::u16string padded = face;
    padded.resize(32, u'\0');
    for (uint32_t w : wideWords(padded)) words.push_back(w);
    return e.record(kExtCreateFontIndirectW, words);
}

// An EMRTEXT at `at` bytes into its record, the string and advances at `stringAt` (offsets
// from the record's start, which is 8 bytes before the first word here).
void emrText(std::vector<uint32_t>& words, int x, int y, const std::u16string& text,
             uint32_t options, uint32_t stringAt, const std::vector<int>& dx = {}) {
    const uint32_t dxAt =
        dx.empty() ? 0 : stringAt + static_cast<uint32_t>((text.size() + 1) / 2 * 4);
    for (uint32_t w :
         {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(text.size()),
          stringAt, options, 0u, 0u, 0u, 0u, dxAt}) {
        words.push_back(w);
    }
}

// EXTTEXTOUTW of one string in the compatible graphics mode, options 0.
EmfBytes& textOut(EmfBytes& e, int x, int y, const std::u16string& text, uint32_t options = 0,
                  const std::vector<int>& dx = {}) {
    std::vector<uint32_t> words = {0, 0, 0, 0, 1, floatWord(1), floatWord(1)};
    emrText(words, x, y, text, options, 76, dx);
    for (uint32_t w : wideWords(text)) words.push_back(w);
    for (int d : dx) words.push_back(static_cast<uint32_t>(d));
    return e.record(kExtTextOutW, words);
}

std::vector<Drawn> import(const EmfBytes& e, VecImportReport* report = nullptr, int32_t flags = 0) {
    Imported drawing;
    EXPECT_EQ(vectest::importBytes(e.bytes(), &drawing.handle, report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    return drawnObjects(drawing.handle);
}

void expectAt(const VecPoint& p, float x, float y, float slack = 0) {
    EXPECT_NEAR(p.x, x, slack) << "y " << p.y;
    EXPECT_NEAR(p.y, y, slack) << "x " << p.x;
}

TEST(EmfReader, TheFrameIsFittedIntoTheView) {
    struct Case {
        const char* name;
        int32_t frame[4];  // hundredths of a millimetre; 25 to a recording pixel
        float x, y;        // where the logical point (500, 250) lands
        float viewWidth, viewHeight;
    };
    const Case cases[] = {
        {"the whole device", {0, 0, 25000, 25000}, 400, -200, 800, 800},
        {"a frame moved in", {2500, 2500, 27500, 27500}, 320, -120, 800, 800},
        {"half as tall", {0, 0, 25000, 12500}, 400, -200, 800, 400},
        {"a quarter of the device", {0, 0, 12500, 12500}, 800, -400, 800, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e(c.frame[0], c.frame[1], c.frame[2], c.frame[3]);
        e.record(15, {500, 250, kRed});  // SETPIXELV
        VecImportReport report;
        const auto drawn = import(e, &report, VEC_IMPORT_KEEP_OUTSIDE);
        ASSERT_EQ(drawn.size(), 1u);
        expectAt(drawn[0].points[0], c.x, c.y, 0.5f);
        EXPECT_EQ(report.format, VEC_FORMAT_EMF);
        EXPECT_EQ(report.frameKind, VEC_FRAME_EMF);
        EXPECT_EQ(report.frame.right, c.frame[2]);
        EXPECT_EQ(report.viewWidth, c.viewWidth);
        EXPECT_EQ(report.viewHeight, c.viewHeight);
    }
}

TEST(EmfReader, ObjectsLiveAtTheirIndicesAndStockObjectsNeedNone) {
    EmfBytes e;
    pen(e, 1, 0, 5, kRed);
    brush(e, 2, 0, kGreen);
    select(e, 1);
    select(e, 2);
    box(e, kRectangle, 100, 100, 300, 200);
    // A stock brush and pen; deleting the selected objects keeps them drawing.
    select(e, kWhiteBrush);
    e.record(kDeleteObject, {1});
    box(e, kRectangle, 400, 100, 500, 200);
    select(e, kNullPen);
    select(e, kNullBrush);
    box(e, kRectangle, 600, 100, 700, 200);  // nothing to draw with
    pen(e, 1, 0, 0, kBlue);                  // the freed index, used again
    select(e, 1);
    select(e, 7);  // never created: nothing changes
    moveTo(e, 0, 0);
    lineTo(e, 100, 0);
    const auto drawn = import(e);
    const auto polygons = ofType(drawn, VEC_POLYGON);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].pen.lopnColor, kRed);
    EXPECT_EQ(polygons[0].pen.lopnWidth.x, 4);  // 5 logical units, drawn at 0.8
    EXPECT_EQ(polygons[0].brush.lbColor, kGreen);
    EXPECT_EQ(polygons[1].pen.lopnColor, kRed);
    EXPECT_EQ(polygons[1].brush.lbColor, 0xFFFFFFu);
    const auto lines = ofType(drawn, VEC_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.lopnColor, kBlue);
}

TEST(EmfReader, TheWorldTransformIsSetAndModified) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
        float x, y;  // where the logical point (100, 50) lands, before the frame's 0.8
    };
    auto modify = [](std::vector<uint32_t> m, uint32_t mode) {
        m.push_back(mode);
        return std::make_pair(static_cast<uint32_t>(kModifyWorldTransform), m);
    };
    auto set = [](std::vector<uint32_t> m) {
        return std::make_pair(static_cast<uint32_t>(kSetWorldTransform), m);
    };
    const Case cases[] = {
        {"none", {}, 100, 50},
        {"scaled and moved", {set(xform(2, 0, 0, 2, 10, 20))}, 210, 120},
        {"turned a quarter", {set(xform(0, 1, -1, 0, 0, 0))}, -50, 100},
        {"back to identity",
         {set(xform(2, 0, 0, 2, 10, 20)), modify(xform(0, 0, 0, 0, 0, 0), 1)},
         100,
         50},
        // Left: the new transform applies first, then the old one.
        {"multiplied on the left",
         {set(xform(2, 0, 0, 2, 0, 0)), modify(xform(1, 0, 0, 1, 10, 0), 2)},
         220,
         100},
        // Right: the old transform applies first.
        {"multiplied on the right",
         {set(xform(2, 0, 0, 2, 0, 0)), modify(xform(1, 0, 0, 1, 10, 0), 3)},
         210,
         100},
        {"one that cannot be undone is refused", {set(xform(1, 1, 1, 1, 5, 5))}, 100, 50},
        {"as is with the window moved",
         {{kSetWindowOrgEx, {50, 0}}, set(xform(2, 0, 0, 2, 0, 0))},
         150,
         100},
        {"in an anisotropic mapping",
         {{kSetMapMode, {8}},
          {kSetWindowExtEx, {100, 100}},
          {kSetViewportExtEx, {300, 200}},
          {kSetViewportOrgEx, {5, 5}}},
         305,
         105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        for (const auto& r : c.records) e.record(r.first, r.second);
        e.record(15, {100, 50, kRed});  // SETPIXELV
        const auto drawn = import(e, nullptr, VEC_IMPORT_KEEP_OUTSIDE);
        ASSERT_EQ(drawn.size(), 1u);
        expectAt(drawn[0].points[0], 0.8f * c.x, -0.8f * c.y, 0.5f);
    }
}

TEST(EmfReader, BeziersBecomeSplinesFromTheirFirstPointOrTheCurrentPosition) {
    EmfBytes e;
    points16(e, kPolyBezier16, {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    moveTo(e, 500, 500);
    points16(e, kPolyBezierTo16, {{600, 500}, {600, 600}, {700, 600}});
    points16(e, kPolyBezier16, {{0, 0}, {100, 0}});  // not a whole curve: nothing
    const auto drawn = import(e);
    const auto splines = ofType(drawn, VEC_SPLINE);
    ASSERT_EQ(splines.size(), 2u);
    ASSERT_EQ(splines[0].points.size(), 4u);
    expectAt(splines[0].points[0], 0, 0);
    expectAt(splines[0].points[3], 160, -80);
    ASSERT_EQ(splines[1].points.size(), 4u);
    expectAt(splines[1].points[0], 400, -400);
    expectAt(splines[1].points[3], 560, -480);
    EXPECT_EQ(drawn.size(), 2u);
}

TEST(EmfReader, PolyDrawMovesDrawsCurvesAndCloses) {
    // Move, line, line closing the figure, then a curve from where the figure began.
    const std::vector<std::pair<int, int>> points = {{100, 100}, {300, 100}, {300, 300},
                                                     {400, 100}, {500, 100}, {500, 300}};
    const uint8_t types[] = {6, 2, 3, 4, 4, 4};
    std::vector<uint32_t> words = {0, 0, 0, 0, static_cast<uint32_t>(points.size())};
    for (const auto& p : points) words.push_back(pair(p.first, p.second));
    for (size_t i = 0; i < 6; i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4 && i + k < 6; ++k) {
            w |= static_cast<uint32_t>(types[i + k]) << 8 * k;
        }
        words.push_back(w);
    }
    EmfBytes e;
    e.record(kPolyDraw16, words);
    const auto drawn = import(e);
    const auto lines = ofType(drawn, VEC_LINE);
    ASSERT_EQ(lines.size(), 3u);  // two drawn and the closing one
    expectAt(lines[2].points[0], 240, -240);
    expectAt(lines[2].points[1], 80, -80);
    const auto splines = ofType(drawn, VEC_SPLINE);
    ASSERT_EQ(splines.size(), 1u);
    expectAt(splines[0].points[0], 80, -80);  // closing went back to the figure's start
}

TEST(EmfReader, PathsAreFilledStrokedOrAbandoned) {
    auto triangle = [](EmfBytes& e, bool close) {
        e.record(kBeginPath, {});
        moveTo(e, 100, 100);
        lineTo(e, 600, 100);
        lineTo(e, 100, 600);
        if (close) e.record(kCloseFigure, {});
        e.record(kEndPath, {});
    };
    struct Case {
        const char* name;
        uint32_t ending;
        bool close;
        size_t lines;
        double area;  // of the green fill, in drawing units
    };
    // The triangle's legs are 400 drawing units long.
    const Case cases[] = {
        {"filled", kFillPath, false, 0, 400.0 * 400 / 2},
        {"stroked open", kStrokePath, false, 2, 0},
        {"stroked closed", kStrokePath, true, 3, 0},
        {"stroked and filled", kStrokeAndFillPath, false, 3, 400.0 * 400 / 2},
        {"abandoned", kAbortPath, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        brush(e, 1, 0, kGreen);
        select(e, 1);
        triangle(e, c.close);
        e.record(c.ending, {0, 0, 0, 0});
        const auto drawn = import(e);
        EXPECT_EQ(ofType(drawn, VEC_LINE).size(), c.lines);
        EXPECT_NEAR(vectest::filledArea(drawn, kGreen), c.area, 400);
    }
    // Nothing is drawn while the bracket is open, and an unfinished bracket draws nothing.
    EmfBytes open;
    open.record(kBeginPath, {});
    box(open, kRectangle, 100, 100, 200, 200);
    EXPECT_TRUE(import(open).empty());
}

TEST(EmfReader, WideTextIsKeptInACodePageThatHoldsIt) {
    struct Case {
        const char* name;
        uint8_t charSet;  // the font's
        std::u16string text;
        std::string bytes;
        uint8_t keptCharSet;
        int approximated;
    };
    const Case cases[] = {
        {"western", 0, u"caf\u00e9", "caf\xe9", 0, 0},
        {"cyrillic in a western font", 0, u"\u041c\u0438\u0440", "\xcc\xe8\xf0", 204, 1},
        {"greek in its own font", 161, u"\u03a9", "\xd9", 161, 0},
        {"symbols from the private area", 2, u"\uf041\uf062", "Ab", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        font(e, 1, -40, c.charSet == 2 ? u"Symbol" : u"Arial", c.charSet);
        select(e, 1);
        e.record(kSetBkMode, {1});
        textOut(e, 100, 100, c.text);
        VecImportReport report;
        const auto texts = ofType(import(e, &report, VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.bytes);
        EXPECT_EQ(texts[0].font.lfCharSet, c.keptCharSet);
        // 40 logical units of character height at 0.8: 32 pixels, in a cell of 36.
        EXPECT_EQ(texts[0].font.lfHeight, 36);
        EXPECT_EQ(report.approximated, c.approximated);
    }
}

TEST(EmfReader, GlyphsTurnWithTheWorldTransformInTheAdvancedModeOnly) {
    struct Case {
        const char* name;
        uint32_t mode;  // the text record's graphics mode
        int escapement;
        int32_t degrees;
    };
    // The world turns x onto y, down the page: a quarter turn clockwise on the device.
    const Case cases[] = {
        {"compatible", 1, 0, 0},
        {"compatible, escaped", 1, 300, 30},
        {"advanced", 2, 0, 270},
        {"advanced, escaped", 2, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        font(e, 1, -40, u"Arial", 0, c.escapement);
        select(e, 1);
        e.record(kSetWorldTransform, xform(0, 1, -1, 0, 500, 0));
        std::vector<uint32_t> words = {0, 0, 0, 0, c.mode, floatWord(1), floatWord(1)};
        emrText(words, 100, 100, u"up", 0, 76);
        for (uint32_t w : wideWords(u"up")) words.push_back(w);
        e.record(kExtTextOutW, words);
        const auto texts = ofType(
            import(e, nullptr, VEC_IMPORT_KEEP_OUTSIDE | VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].angle, c.degrees);
    }
}

TEST(EmfReader, TextRecordsPlaceEveryString) {
    EmfBytes e;
    font(e, 1, -25, u"Arial");
    select(e, 1);
    e.record(kSetBkMode, {1}).record(kSetTextColor, {kBlue});
    e.record(kSetTextAlign, {24});  // the reference point on the baseline
    // Two strings in one POLYTEXTOUTW: its EMRTEXTs of 40 bytes from byte 40, the strings
    // after them.
    std::vector<uint32_t> words = {0, 0, 0, 0, 1, floatWord(1), floatWord(1), 2};
    emrText(words, 100, 100, u"ab", 0, 120);
    emrText(words, 100, 300, u"cd", 0, 124);
    for (uint32_t w : wideWords(u"abcd")) words.push_back(w);
    e.record(kPolyTextOutW, words);
    // Glyph indices are no characters: passed over.
    textOut(e, 100, 500, u"\u0024\u0025", 0x10);
    VecImportReport report;
    const auto texts = ofType(import(e, &report, VEC_IMPORT_SPECIFIED_KINDS), VEC_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[1].text, "cd");
    EXPECT_EQ(texts[0].color, kBlue);
    EXPECT_NEAR(texts[1].points[0].y - texts[0].points[0].y, -160, 1);
    EXPECT_NEAR(texts[0].points[0].x, 80, 1);
    EXPECT_EQ(report.passedOver, 1);
}

TEST(EmfReader, RegionsAndPatternBlitsPaintRectangles) {
    EmfBytes e;
    brush(e, 1, 0, kGreen);
    brush(e, 2, 0, kRed);
    select(e, 2);
    // FILLRGN: the bounds, the data's size, the brush, then a RGNDATA of two rectangles.
    std::vector<uint32_t> words = {0, 0, 0, 0, 64, 1, 32, 1, 2, 32, 0, 0, 0, 0};
    for (int v : {0, 0, 100, 50, 0, 50, 50, 100}) words.push_back(static_cast<uint32_t>(v));
    e.record(kFillRgn, words);
    // BITBLT of no source bitmap: the selected brush over (200, 200) 100 by 50, PATCOPY.
    std::vector<uint32_t> blit = {0, 0, 0, 0, 200, 200, 100, 50, 0x00F00021, 0, 0};
    for (uint32_t w : xform(1, 0, 0, 1, 0, 0)) blit.push_back(w);
    for (int i = 0; i < 6; ++i) blit.push_back(0);
    e.record(kBitBlt, blit);
    const auto drawn = import(e);
    // Areas in drawing units: the frame's 0.8 squared.
    EXPECT_NEAR(vectest::filledArea(drawn, kGreen), (100 * 50 + 50 * 50) * 0.64, 1);
    EXPECT_NEAR(vectest::filledArea(drawn, kRed), 100 * 50 * 0.64, 1);
}

TEST(EmfReader, ARecordWhoseCountsDoNotFitIsPassedOverAndTheRestPlayed) {
    EmfBytes e;
    // A polygon claiming 1000 points with room for two.
    e.record(kPolygon16, {0, 0, 0, 0, 1000, pair(0, 0), pair(100, 100)});
    e.record(kPolyline, {0, 0, 0, 0, 3, 0, 0});  // a point and a half
    box(e, kRectangle, 100, 100, 200, 200);
    e.record(kRestoreDc, {});  // too short for its level
    e.record(kComment, {0});   // known, and nothing to draw
    VecImportReport report;
    const auto drawn = import(e, &report);
    EXPECT_EQ(ofType(drawn, VEC_POLYGON).size(), 1u);
    EXPECT_EQ(report.malformed, 3);
    EXPECT_EQ(report.records, 7);  // the header and the end record with them
    EXPECT_EQ(report.exact, 3);
    EXPECT_EQ(report.passedOver, 4);  // the malformed ones among them
}

TEST(EmfReader, SavedStatesAndClippingCountAsTheyPlay) {
    EmfBytes e;
    brush(e, 1, 0, kGreen);
    e.record(kSaveDc, {});
    select(e, 1);
    box(e, kIntersectClipRect, 0, 0, 500, 500);
    box(e, kRectangle, 100, 100, 200, 200);  // green, under the clip
    e.record(kRestoreDc, {static_cast<uint32_t>(-1)});
    box(e, kRectangle, 300, 100, 400, 200);  // white again, no clip
    // With clip objects the clip is drawn as it is; with the specified kinds alone it is passed
    // over and what it clips approximated.
    const struct {
        int32_t flags;
        int32_t approximated, passedOver;
        size_t clips;  // a save, the intersection and the restore
    } cases[] = {{0, 0, 0, 3}, {VEC_IMPORT_SPECIFIED_KINDS, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        VecImportReport report;
        const auto drawn = import(e, &report, c.flags);
        const auto polygons = ofType(drawn, VEC_POLYGON);
        ASSERT_EQ(polygons.size(), 2u);
        EXPECT_EQ(polygons[0].brush.lbColor, kGreen);
        EXPECT_EQ(polygons[1].brush.lbColor, 0xFFFFFFu);
        EXPECT_EQ(report.approximated, c.approximated);
        EXPECT_EQ(report.passedOver, c.passedOver);
        EXPECT_EQ(ofType(drawn, VEC_CLIP).size(), c.clips);
    }
}

}  // namespace
