// The faithful import's paths: every shape and recorded path of an enhanced metafile as one path
// object with its figures, its fill rule and its pen (cosmetic, or geometric in drawing units),
// at unrounded coordinates, cut to the view where it reaches past it; and GRADIENTFILL as a
// gradient. The builder's frame is 1000 by 1000 recording pixels fitted into the 800-pixel view,
// so that the logical point (x, y) lands at the drawing point (0.8 x, -0.8 y).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"

namespace {

using vectest::Drawn;
using vectest::EmfBytes;
using vectest::floatWord;
using vectest::ofType;
using vectest::pair;

// EMF record type numbers. The enum is unscoped over uint32_t, so its names go into
// EmfBytes::record and into the uint32_t half of a table's record pair without a cast.
enum : uint32_t {
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kPolyDraw16 = 92,
    kSetPolyFillMode = 19,
    kMoveToEx = 27,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kLineTo = 54,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kExtCreatePen = 95,
    kGradientFill = 118,
};

// A COLORREF holds red in its low byte, then green, then blue, so 0x0000FF is pure red. Neither
// colour is 0, which lets the tests tell a set pen or brush colour from the 0 expected where there
// is none.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00;

// The figures' point types as letters: M move, L line, B a curve's point, z the close flag.
std::string typesOf(const Drawn& d) {
    // Gives a path's point types as one string, so that a single comparison checks the number of
    // figures, their segments and which of them are closed. A closed triangle reads "MLLz".
    std::string s;
    for (uint8_t t : d.types) {
        // The close flag shares the byte with the point type. Without masking it off, the last
        // point of every closed figure would match no case and read as '?'.
        switch (t & ~VEC_PT_CLOSEFIGURE) {
            case VEC_PT_MOVETO:
                s += 'M';
                break;
            case VEC_PT_LINETO:
                s += 'L';
                break;
            case VEC_PT_BEZIERTO:
                s += 'B';
                break;
            default:
                // An unexpected type keeps its place in the string, so the comparison fails and
                // shows where it stands.
                s += '?';
        }
        // The flag belongs to the figure's last point, so its letter follows that point's letter:
        // a closing line gives "Lz", a closing curve "BBBz".
        if (t & VEC_PT_CLOSEFIGURE) s += 'z';
    }
    return s;
}

// Appends coordinates two at a time, each x and y packed into one word, to a record header the
// caller has already filled in. The words are taken by value, so the caller's vector is unchanged.
// A last coordinate without a partner is dropped by the loop's bound.
std::vector<uint32_t> points16(std::vector<uint32_t> words, std::initializer_list<int> xy) {
    const std::vector<int> v(xy);
    for (size_t i = 0; i + 1 < v.size(); i += 2) words.push_back(pair(v[i], v[i + 1]));
    return words;
}

// A 16-bit poly record: bounds, count, points.
std::vector<uint32_t> poly16(std::initializer_list<int> xy) {
    // The point count is taken from the list, so count and points agree: six numbers give a count
    // of 3. The bounds are left at zero.
    return points16({0, 0, 0, 0, static_cast<uint32_t>(xy.size() / 2)}, xy);
}

// A red pen of this style and width and a green brush, selected.
EmfBytes picture(uint32_t penStyle = 0, int penWidth = 0) {
    // The pen gets table index 1 and the brush index 2. Both are selected here, so shape records a
    // test adds afterwards are drawn with them. The defaults give a solid pen of width 0, which is
    // cosmetic; a width of 10 gives a geometric one, 8 drawing units wide.
    EmfBytes e;
    e.record(kCreatePen, {1, penStyle, static_cast<uint32_t>(penWidth), 0, kRed});
    e.record(kCreateBrushIndirect, {2, 0, kGreen, 0});
    e.record(kSelectObject, {1});
    e.record(kSelectObject, {2});
    return e;
}

// What the tests look at after an import, copied out so that they need not hold the drawing
// itself. low and high are the drawing's minimum and maximum points.
struct Result {
    std::vector<Drawn> drawn;
    VecImportReport report{};
    VecPoint low{}, high{};
};

// Runs one import and checks that it succeeds and leaves a consistent drawing. The checks are
// EXPECT because ASSERT needs a function returning void. A failed import therefore still returns a
// Result, and the callers' own assertions on the number of paths stop them before they index into
// it.
Result import(const EmfBytes& e, int32_t flags = 0) {
    Result r;
    vectest::Imported drawing;
    EXPECT_EQ(vectest::importBytes(e.bytes(), &drawing.handle, &r.report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    r.drawn = vectest::drawnObjects(drawing.handle);
    r.low = drawing.handle.minPoint;
    r.high = drawing.handle.maxPoint;
    return r;
}

TEST(PlaybackPaths, EveryShapeAndRecordedPathIsOnePathWithItsFigures) {
    // One row: the records played after picture(), and the path expected from them. The defaults
    // suit most rows, so only the winding row names another fill rule and only FILLPATH turns the
    // outline off.
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
        const char* types;
        bool filled;
        int32_t fillRule = VEC_FILL_ALTERNATE;
        bool outlined = true;
    };
    const std::vector<uint32_t> box = {100, 100, 300, 200};
    // Adds a record's extra words to a copy, leaving box as it is: the corner ellipse's width and
    // height for ROUNDRECT, the start and end points for ARC, CHORD and PIE.
    auto with = [](std::vector<uint32_t> w, std::initializer_list<uint32_t> more) {
        w.insert(w.end(), more);
        return w;
    };
    // POLYDRAW16: a move, a line, a curve closed at its end.
    std::vector<uint32_t> polyDraw = poly16({10, 10, 100, 10, 120, 40, 140, 80, 10, 100});
    // POLYDRAW16 has one type byte per point after the points, packed low byte first: 6 is a move,
    // 2 a line, 4 a curve's point. Five points need five bytes, so they run into a second word.
    polyDraw.push_back(0x06 | 0x02 << 8 | 0x04 << 16 | 0x04 << 24);
    // The fifth type is 4 with the close bit 1, which ends the curve and closes the figure. The
    // rest of the word is padding, and the whole reads as "MLBBBz".
    polyDraw.push_back(0x05);
    // The poly-poly records put the number of figures, the total number of points and each
    // figure's own count after the bounds: 2, 6, 3, 3 is two triangles. Closing and filling are
    // separate expectations: POLYDRAW closes its figure yet is not filled, while STROKEANDFILLPATH
    // closes both figures without a CLOSEFIGURE record.
    const Case cases[] = {
        {"POLYLINE", {{kPolyline16, poly16({10, 10, 100, 10, 100, 100})}}, "MLL", false},
        {"POLYGON of three corners",
         {{kPolygon16, poly16({10, 10, 100, 10, 100, 100})}},
         "MLLz",
         true},
        {"POLYGON of five",
         {{kPolygon16, poly16({0, 0, 90, 0, 90, 90, 45, 120, 0, 90})}},
         "MLLLLz",
         true},
        {"POLYPOLYGON by the winding rule",
         {{kSetPolyFillMode, {2}},
          {kPolyPolygon16,
           points16({0, 0, 0, 0, 2, 6, 3, 3}, {0, 0, 90, 0, 90, 90, 10, 10, 50, 10, 50, 50})}},
         "MLLzMLLz",
         true,
         VEC_FILL_WINDING},
        {"POLYPOLYLINE",
         {{kPolyPolyline16, points16({0, 0, 0, 0, 2, 4, 2, 2}, {0, 0, 90, 0, 0, 50, 90, 50})}},
         "MLML",
         false},
        {"RECTANGLE", {{kRectangle, box}}, "MLLLz", true},
        {"ROUNDRECT", {{kRoundRect, with(box, {40, 30})}}, "MLBBBLBBBLBBBLBBBz", true},
        {"ELLIPSE", {{kEllipse, box}}, "MBBBBBBBBBBBBz", true},
        // A quarter turn counterclockwise from the right to the top.
        {"ARC", {{kArc, with(box, {400, 150, 200, 0})}}, "MBBB", false},
        {"CHORD", {{kChord, with(box, {400, 150, 200, 0})}}, "MBBBz", true},
        {"PIE", {{kPie, with(box, {400, 150, 200, 0})}}, "MLBBBz", true},
        {"POLYBEZIER", {{kPolyBezier16, poly16({0, 0, 30, 90, 60, 90, 90, 0})}}, "MBBB", false},
        {"POLYDRAW", {{kPolyDraw16, polyDraw}}, "MLBBBz", false},
        {"LINETO", {{kMoveToEx, {10, 10}}, {kLineTo, {200, 30}}}, "ML", false},
        {"FILLPATH",
         {{kBeginPath, {}},
          {kMoveToEx, {10, 10}},
          {kLineTo, {200, 10}},
          {kLineTo, {200, 200}},
          {kCloseFigure, {}},
          {kEndPath, {}},
          {kFillPath, {0, 0, 0, 0}}},
         "MLLz",
         true,
         VEC_FILL_ALTERNATE,
         false},
        {"STROKEPATH of an open figure",
         {{kBeginPath, {}},
          {kMoveToEx, {10, 10}},
          {kLineTo, {200, 10}},
          {kLineTo, {200, 200}},
          {kEndPath, {}},
          {kStrokePath, {0, 0, 0, 0}}},
         "MLL",
         false},
        {"STROKEANDFILLPATH closes its figures",
         {{kBeginPath, {}},
          {kMoveToEx, {10, 10}},
          {kLineTo, {200, 10}},
          {kLineTo, {200, 200}},
          {kMoveToEx, {300, 300}},
          {kLineTo, {400, 300}},
          {kLineTo, {400, 400}},
          {kEndPath, {}},
          {kStrokeAndFillPath, {0, 0, 0, 0}}},
         "MLLzMLLz",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh picture for each row, so that state such as the fill mode set by the winding row
        // does not reach the next.
        EmfBytes e = picture();
        for (const auto& [type, words] : c.records) e.record(type, words);
        const Result r = import(e);
        const auto paths = ofType(r.drawn, VEC_PATH);
        // The checks below index paths[0], so a wrong count has to stop here. ASSERT leaves the
        // whole test, and the rows after the failing one are then not run.
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(r.drawn.size(), 1u) << "no pieces, no seam pens beside the path";
        EXPECT_EQ(typesOf(paths[0]), c.types);
        EXPECT_EQ(paths[0].fillRule, c.fillRule);
        // A path without a fill has brush colour 0, not the green of the brush that is still
        // selected.
        EXPECT_EQ(paths[0].brush.lbColor, c.filled ? kGreen : 0u);
        EXPECT_EQ(paths[0].pen.lopnColor, c.outlined ? kRed : 0u);
        // Style 5 is PS_NULL, the pen of a path with no outline; 0 is PS_SOLID.
        EXPECT_EQ(paths[0].pen.lopnStyle, c.outlined ? 0u : 5u);
        EXPECT_EQ(paths[0].pen.lopnWidth.x, 0) << "a cosmetic pen, one pixel at any size";
        EXPECT_FALSE(paths[0].hasStroke);
        EXPECT_EQ(r.report.approximated, 0);
        EXPECT_EQ(r.report.passedOver, 0);
    }
}

TEST(PlaybackPaths, PointsKeepTheirFractionsAndCurvesTheirShape) {
    EmfBytes e = picture();
    // Coordinates that do not land on whole units, so any rounding shows: (11, 2) becomes (8.8,
    // -1.6).
    e.record(kPolyline16, poly16({1, 1, 11, 2, 13, 7}));
    e.record(kEllipse, {100, 100, 300, 200});
    const auto paths = ofType(import(e).drawn, VEC_PATH);
    ASSERT_EQ(paths.size(), 2u);
    const float expected[3][2] = {{0.8f, -0.8f}, {8.8f, -1.6f}, {10.4f, -5.6f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(paths[0].points[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(paths[0].points[i].y, expected[i][1]);
    }
    // The ellipse's ends of quarter curves lie on it: centre (160, -120), radii 80 and 40.
    const Drawn& ellipse = paths[1];
    // The path is a move and four curves of three points each, so indices 0, 3, 6, 9 and 12 are
    // the curves' ends. The points between are control points, which lie off the ellipse and are
    // skipped.
    for (size_t i = 0; i < ellipse.points.size(); i += 3) {
        const double dx = (ellipse.points[i].x - 160) / 80, dy = (ellipse.points[i].y + 120) / 40;
        EXPECT_NEAR(dx * dx + dy * dy, 1, 1e-5) << i;
    }
}

// The words of an EXTCREATEPEN record for a red pen at index 1, the index the test selects. The
// dash count is taken from the list, so it matches the lengths appended after it, and is 0 for a
// pen without its own dashes.
std::vector<uint32_t> extPen(uint32_t style, uint32_t width, uint32_t brushStyle,
                             std::vector<uint32_t> dashes = {}) {
    // index, the pattern bitmap's offsets and sizes (none), then the pen.
    std::vector<uint32_t> w = {
        1, 0, 0, 0, 0, style, width, brushStyle, kRed, 0, static_cast<uint32_t>(dashes.size())};
    w.insert(w.end(), dashes.begin(), dashes.end());
    return w;
}

TEST(PlaybackPaths, GeometricPensBecomeStrokesInDrawingUnitsAndCosmeticOnesStayPens) {
    // GDI's pen style bits, combined with |: the geometric flag, the cap, the join and, in the low
    // digit, the dash style. Round caps and round joins are both 0, so a style naming neither has
    // them.
    constexpr uint32_t kGeometric = 0x10000, kFlat = 0x200, kSquare = 0x100, kMiter = 0x2000,
                       kBevel = 0x1000, kUser = 7, kDash = 1, kDot = 2;
    // stroke decides which expectations count: width, style, miterLimit and dashes are compared
    // only when it is true, cosmeticStyle only when it is false. The unused ones are left at 0 or
    // empty.
    struct Case {
        const char* name;
        bool extended;
        std::vector<uint32_t> pen;     // CREATEPEN's style and width, or EXTCREATEPEN's words
        std::vector<uint32_t> before;  // a miter limit set first, if any
        bool stroke;
        float width;
        uint32_t style;
        float miterLimit;
        std::vector<float> dashes;
        uint32_t cosmeticStyle;
        int approximated;
    };
    // Lengths scale by 0.8, so a width of 10 becomes 8 and dashes of 30, 10, 5, 10 become 24, 8,
    // 4, 8. For CREATEPEN the scaled width decides the kind: 1 gives 0.8 and stays cosmetic, 2
    // gives 1.6 and becomes a stroke. An EXTCREATEPEN pen goes by its geometric flag instead, so
    // width 0 is still a stroke. The miter limit is 10 unless a record sets it.
    const Case cases[] = {
        {"width 0", false, {0, 0}, {}, false, 0, 0, 0, {}, 0, 0},
        {"width 10: 8 units, round caps and joins", false, {0, 10}, {}, true, 8, 0, 10, {}, 0, 0},
        {"a pen of the old kind of a pixel or less is cosmetic",
         false,
         {0, 1},
         {},
         false,
         0,
         0,
         0,
         {},
         0,
         0},
        {"a pen of the old kind wider than a pixel scales",
         false,
         {0, 2},
         {},
         true,
         1.6f,
         0,
         10,
         {},
         0,
         0},
        {"a dashed pen of a pixel or less draws cosmetic dashes",
         false,
         {kDash, 1},
         {},
         false,
         0,
         0,
         0,
         {},
         kDash,
         0},
        {"a wide dashed pen of the old kind draws solid",
         false,
         {kDash, 10},
         {},
         true,
         8,
         0,
         10,
         {},
         0,
         0},
        {"flat caps and miter joins at the limit set",
         true,
         extPen(kGeometric | kFlat | kMiter, 20, 0),
         {4},
         true,
         16,
         kFlat | kMiter,
         4,
         {},
         0,
         0},
        {"square caps, bevel joins, dotted",
         true,
         extPen(kGeometric | kSquare | kBevel | kDot, 5, 0),
         {},
         true,
         4,
         kSquare | kBevel | kDot,
         10,
         {},
         0,
         0},
        {"its own dashes, in drawing units",
         true,
         extPen(kGeometric | kUser, 10, 0, {30, 10, 5, 10}),
         {},
         true,
         8,
         kUser,
         10,
         {24, 8, 4, 8},
         0,
         0},
        {"a geometric pen of width 0 draws one pixel",
         true,
         extPen(kGeometric, 0, 0),
         {},
         true,
         0,
         0,
         10,
         {},
         0,
         0},
        {"cosmetic, dotted", true, extPen(kDot, 1, 0), {}, false, 0, 0, 0, {}, kDot, 0},
        {"cosmetic with its own dashes: dashed",
         true,
         extPen(kUser, 1, 0, {3, 1}),
         {},
         false,
         0,
         0,
         0,
         {},
         kDash,
         2},
        {"a hatched pen is drawn in its colour",
         true,
         extPen(kGeometric, 10, 2),
         {},
         true,
         8,
         0,
         10,
         {},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty instead of from picture(), so the pen under test is the only one created,
        // at index 1 for both kinds of record.
        EmfBytes e;
        // The limit is drawing state and not part of the pen, so it is set before the line is
        // drawn. The record carries a float's bits, hence the conversion from the table's whole
        // number first.
        if (!c.before.empty())
            e.record(kSetMiterLimit, {floatWord(static_cast<float>(c.before[0]))});
        if (c.extended) {
            e.record(kExtCreatePen, c.pen);
        } else {
            e.record(kCreatePen, {1, c.pen[0], c.pen[1], 0, kRed});
        }
        e.record(kSelectObject, {1});
        // Two sides meeting at a right angle, so the line has a join as well as two ends.
        e.record(kPolyline16, poly16({100, 100, 500, 100, 500, 400}));
        const Result r = import(e);
        const auto paths = ofType(r.drawn, VEC_PATH);
        ASSERT_EQ(paths.size(), 1u);
        const Drawn& p = paths[0];
        // A pen that cannot be kept exactly counts twice, once for its own record and once for the
        // line drawn with it, which is why the table has 2 and not 1.
        EXPECT_EQ(r.report.approximated, c.approximated) << "pen and line";
        ASSERT_EQ(p.hasStroke, c.stroke);
        if (!c.stroke) {
            EXPECT_EQ(p.pen.lopnStyle, c.cosmeticStyle);
            EXPECT_EQ(p.pen.lopnWidth.x, 0);
            EXPECT_EQ(p.pen.lopnColor, kRed);
            // A cosmetic pen has no stroke for the remaining checks to compare.
            continue;
        }
        EXPECT_FLOAT_EQ(p.stroke.width, c.width);
        // The mask drops the geometric flag, 0x10000, which the table's styles leave out, and
        // keeps dash, cap and join.
        EXPECT_EQ(p.stroke.style & 0xFFFFu, c.style);
        EXPECT_EQ(p.stroke.color, kRed);
        EXPECT_FLOAT_EQ(p.stroke.miterLimit, c.miterLimit);
        // Equal lengths are required before the loop, which indexes both lists by the table's
        // count.
        ASSERT_EQ(p.dashes.size(), c.dashes.size());
        for (size_t i = 0; i < c.dashes.size(); ++i) EXPECT_FLOAT_EQ(p.dashes[i], c.dashes[i]);
    }
}

TEST(PlaybackPaths, WhatReachesPastTheViewIsCutToItAndTheFitStays) {
    // A filled and outlined square from (-500, -500) to (500, 500): a quarter of it inside.
    EmfBytes e = picture(0, 10);
    // RECTANGLE holds signed 32-bit coordinates, and the cast keeps a negative number's two's
    // complement bits.
    e.record(kRectangle, {static_cast<uint32_t>(-500), static_cast<uint32_t>(-500), 500, 500});
    e.record(kRectangle, {static_cast<uint32_t>(-900), static_cast<uint32_t>(-900),
                          static_cast<uint32_t>(-600), static_cast<uint32_t>(-600)});  // outside
    // A curve leaving the view to the right and coming back.
    e.record(kPolyBezier16, poly16({800, 100, 1800, 100, 1800, 600, 800, 600}));
    const Result r = import(e);
    const auto paths = ofType(r.drawn, VEC_PATH);
    // The first square gives two paths, its area and its outline, and the curve gives the third.
    // The square from -900 to -600 lies wholly outside and adds none.
    ASSERT_EQ(paths.size(), 3u);
    // The extent is the full view, 800 by 800, although shapes reach past it on two sides: cutting
    // must not change how the frame is fitted.
    EXPECT_FLOAT_EQ(r.low.x, 0);
    EXPECT_FLOAT_EQ(r.low.y, -800);
    EXPECT_FLOAT_EQ(r.high.x, 800);
    EXPECT_FLOAT_EQ(r.high.y, 0);
    // The area: the inside quarter, filled and not outlined.
    EXPECT_EQ(paths[0].brush.lbColor, kGreen);
    EXPECT_EQ(paths[0].pen.lopnStyle, 5u) << "no pen";
    EXPECT_FALSE(paths[0].hasStroke);
    // The shoelace sum, twice the signed area. The modulo joins the last point back to the first,
    // and the absolute value below makes the direction of the figure irrelevant.
    double twice = 0;
    for (size_t i = 0; i < paths[0].points.size(); ++i) {
        const VecPoint& a = paths[0].points[i];
        const VecPoint& b = paths[0].points[(i + 1) % paths[0].points.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    // The corner at 500 lands at 400, so the part inside the view is a square of 400 by 400.
    EXPECT_NEAR(std::fabs(twice) / 2, 400 * 400, 1);
    // The outline: the two sides inside, open, with the pen's stroke.
    EXPECT_EQ(typesOf(paths[1]), "MLL");
    EXPECT_TRUE(paths[1].hasStroke);
    EXPECT_EQ(paths[1].brush.lbColor, 0u);
    // The curve: the pieces inside, flattened.
    EXPECT_EQ(typesOf(paths[2]).substr(0, 2), "ML");
    // A curve that is cut comes out as line segments, with no curve points left.
    EXPECT_EQ(typesOf(paths[2]).find('B'), std::string::npos);
    // The limits hold for the points of the paths. A wide stroke's own half width is not counted.
    for (const Drawn& p : paths) {
        for (const VecPoint& q : p.points) {
            EXPECT_GE(q.x, 0);
            EXPECT_LE(q.x, 800);
            EXPECT_GE(q.y, -800);
            EXPECT_LE(q.y, 0);
        }
    }
    // Kept outside on request, the shapes stay whole.
    const Result kept = import(e, VEC_IMPORT_KEEP_OUTSIDE);
    EXPECT_EQ(ofType(kept.drawn, VEC_PATH).size(), 3u);
    // The far square's left edge, -900 * 0.8 = -720, now sets the extent, without the pen's half
    // width of 4 added.
    EXPECT_FLOAT_EQ(kept.low.x, -720);
}

// Builds a GRADIENTFILL record. Each vertex is given as x, y, red, green and blue; the colours are
// 16 bits each and packed in pairs, with alpha 0. meshCount is passed apart from meshes so that a
// record can claim more meshes than it holds. Mode 0 takes two vertex indices per mesh, the
// corners of a rectangle, and mode 2 three, a triangle.
std::vector<uint32_t> gradient(uint32_t mode, std::vector<std::vector<int>> vertices,
                               std::vector<uint32_t> meshes, uint32_t meshCount) {
    std::vector<uint32_t> w = {0, 0, 0, 0, static_cast<uint32_t>(vertices.size()), meshCount, mode};
    for (const auto& v : vertices) {
        w.push_back(static_cast<uint32_t>(v[0]));
        w.push_back(static_cast<uint32_t>(v[1]));
        w.push_back(pair(v[2], v[3]));
        w.push_back(pair(v[4], 0));
    }
    w.insert(w.end(), meshes.begin(), meshes.end());
    return w;
}

TEST(PlaybackPaths, GradientFillBecomesAGradient) {
    // malformed and passedOver are separate counts: the record too short for its three claimed
    // triangles raises both, while a mesh naming vertex 2 of two, or mode 7, is only passed over.
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        int gradients;
        int malformed, passedOver;
    };
    const Case cases[] = {
        {"rectangles across",
         gradient(0, {{100, 100, 0xFF00, 0, 0}, {500, 300, 0, 0, 0xFF00}}, {0, 1}, 1), 1, 0, 0},
        {"triangles",
         gradient(2, {{100, 100, 0xFF00, 0, 0}, {500, 100, 0, 0xFF00, 0}, {300, 400, 0, 0, 0xFF00}},
                  {0, 1, 2}, 1),
         1, 0, 0},
        {"a mesh naming a vertex it lacks",
         gradient(0, {{100, 100, 0, 0, 0}, {500, 300, 0, 0, 0}}, {0, 2}, 1), 0, 0, 1},
        {"meshes past the record", gradient(2, {{100, 100, 0, 0, 0}}, {0}, 3), 0, 1, 1},
        {"an unknown mode", gradient(7, {{100, 100, 0, 0, 0}}, {0, 0}, 1), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        e.record(kGradientFill, c.words);
        vectest::Imported drawing;
        VecImportReport report;
        // The import as a whole succeeds even for the bad records, which show only in the report's
        // counts.
        ASSERT_EQ(vectest::importBytes(e.bytes(), &drawing.handle, &report), VEC_OK);
        int found = 0;
        // Walks the drawing's own object array, because the checks need the gradient's fields. For
        // rows that expect no gradient the body's checks never run, and the count after the loop
        // is what tests them.
        for (int32_t i = 0; i < drawing.handle.objects.count; ++i) {
            const auto* o =
                static_cast<const VecObject*>(Ko_VecArrayGet(&drawing.handle.objects, i));
            if (o->type != VEC_GRADIENT) continue;
            ++found;
            const auto* g = reinterpret_cast<const VecGradientObject*>(o);
            // A gradient holds indices into the drawing's vertices array, not the points
            // themselves, so its first corner is looked up there.
            const auto* first = static_cast<const VecPoint*>(
                Ko_VecArrayGet(&drawing.handle.vertices, g->vertexIndices[0]));
            // The first vertex of both valid rows is (100, 100), which lands at (80, -80).
            EXPECT_FLOAT_EQ(first->x, 80);
            EXPECT_FLOAT_EQ(first->y, -80);
            // The colour keeps its 16-bit value and is not reduced to 8 bits.
            EXPECT_EQ(VEC_GRADIENT_COLORS(g)[0].red, 0xFF00);
            EXPECT_EQ(g->meshCount, 1);
        }
        EXPECT_EQ(found, c.gradients);
        EXPECT_EQ(report.malformed, c.malformed);
        EXPECT_EQ(report.passedOver, c.passedOver);
        // The five specified kinds have nothing for it.
        vectest::Imported specified;
        VecImportReport plain;
        ASSERT_EQ(
            vectest::importBytes(e.bytes(), &specified.handle, &plain, VEC_IMPORT_SPECIFIED_KINDS),
            VEC_OK);
        // Restricted to the specified kinds, the valid gradients are passed over too, so this
        // count is 1 for every row.
        EXPECT_EQ(plain.passedOver, 1);
    }
}

TEST(PlaybackPaths, TheSpecifiedKindsKeepTheirPiecesAndWholePixels) {
    EmfBytes e = picture(0, 10);
    // Each x here falls between whole units when scaled, such as 1 to 0.8, 51 to 40.8 and 121 to
    // 96.8, so the check below holds only if the import rounds them.
    e.record(kPolygon16, poly16({1, 1, 101, 1, 121, 61, 51, 101, 1, 61}));
    e.record(kEllipse, {100, 100, 300, 200});
    const Result r = import(e, VEC_IMPORT_SPECIFIED_KINDS);
    // With this flag the same kinds of record must give no path objects at all; the polygon has to
    // appear as VEC_POLYGON instead.
    EXPECT_TRUE(ofType(r.drawn, VEC_PATH).empty());
    ASSERT_FALSE(ofType(r.drawn, VEC_POLYGON).empty());
    for (const Drawn& d : r.drawn) {
        // A number equals its own floor only when it is whole, and this works for negative values
        // as well.
        for (const VecPoint& p : d.points) EXPECT_EQ(p.x, std::floor(p.x));
    }
}

}  // namespace
