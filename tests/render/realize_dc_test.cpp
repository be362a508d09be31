// Tests of the device-context renderer: what it records into an enhanced metafile (GDI objects
// made and reused, selection style, markers, the frontal-view rule, clean-up) and what it
// draws into bitmaps (viewport fill and clip, one-point lines, truncation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "render/render_helpers.h"

namespace {

// Gives a recorded rectangle an operator==, which RECTL lacks, so that whole vectors of boxes can
// be compared with EXPECT_EQ.
struct Box {
    LONG left, top, right, bottom;
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Collects the box of each EMR_RECTANGLE in recording order, so comparing the result with a list
// checks the order of the markers as well as their places. This takes every rectangle record to be
// a marker: if the renderer began to fill or draw something else with Rectangle, the exact
// comparisons below would fail.
std::vector<Box> markers(const std::vector<MetafileRecord>& records) {
    std::vector<Box> boxes;
    for (const MetafileRecord* r : recordsOfType(records, EMR_RECTANGLE)) {
        const RECTL& b = r->as<EMRRECTANGLE>().rclBox;
        boxes.push_back(Box{b.left, b.top, b.right, b.bottom});
    }
    return boxes;
}

// Rectangle(x - 4, y - 4, x + 4, y + 4) as an enhanced metafile records it: its box is
// inclusive, so the right and bottom edges are one less than the call's.
Box markerAt(LONG x, LONG y) {
    // markerAt(10, 10) is the box (6, 6)-(13, 13): the call's right and bottom of 14 are
    // exclusive, and the record stores 13.
    return Box{x - 4, y - 4, x + 3, y + 3};
}

// Returns copies of the LOGFONTW structures, not pointers into the records, so a caller may pass a
// temporary record list and keep the result after the list is gone.
std::vector<LOGFONTW> fontsMade(const std::vector<MetafileRecord>& records) {
    std::vector<LOGFONTW> fonts;
    for (const MetafileRecord* r : recordsOfType(records, EMR_EXTCREATEFONTINDIRECTW)) {
        fonts.push_back(r->as<EMREXTCREATEFONTINDIRECTW>().elfw.elfLogFont);
    }
    return fonts;
}

TEST(RealizeDC, RefusesNullArguments) {
    // The tests share one order of calls: all objects are added, then finish() is called, and
    // rendering comes after that. Changes to the handle's rotation, camera or viewport are made
    // between finish() and rendering.
    vectest::ShownDrawing d;
    d.finish();
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(Ko_VecRealizeDC(nullptr, &d.handle, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecRealizeDC(dc, nullptr, 1), VEC_ERR_PARAM);
    // The same context and drawing are accepted when both are given, which ties the two refusals
    // above to the null argument and not to the drawing or to this memory context.
    EXPECT_EQ(Ko_VecRealizeDC(dc, &d.handle, 1), VEC_OK);
    DeleteDC(dc);
}

TEST(RealizeDC, EqualFontsAreMadeOnceAndReplacedWhenTheHeightChanges) {
    vectest::ShownDrawing d;
    int32_t font = d.font();
    // Heights 12, 12 and 20 in a row must give two fonts for three text records: the second text
    // reuses the first font, and the third differs in height even though it names the same font
    // index.
    d.text(10, 80, 30, 12, "one", font);
    d.text(10, 60, 30, 12, "two", font);
    d.text(10, 40, 30, 20, "three", font);
    d.finish();
    auto records = renderToRecords(&d.handle);
    auto fonts = fontsMade(records);
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].lfHeight, 12);
    EXPECT_EQ(fonts[1].lfHeight, 20);
    EXPECT_EQ(recordsOfType(records, EMR_EXTTEXTOUTW).size(), 3u);

    // The first font is deleted once the second is selected.
    DWORD firstFont = recordsOfType(records, EMR_EXTCREATEFONTINDIRECTW)[0]
                          ->as<EMREXTCREATEFONTINDIRECTW>()
                          .ihFont;
    // The order matters here: a deletion counts only once the font of height 20 has been created.
    // GDI objects should not be deleted while selected, so the old font has to stay until its
    // replacement is there to take its place.
    bool secondMade = false, firstDeletedAfter = false;
    for (const auto& r : records) {
        if (r.type == EMR_EXTCREATEFONTINDIRECTW &&
            r.as<EMREXTCREATEFONTINDIRECTW>().elfw.elfLogFont.lfHeight == 20) {
            secondMade = true;
        }
        if (secondMade && r.type == EMR_DELETEOBJECT &&
            r.as<EMRDELETEOBJECT>().ihObject == firstFont) {
            firstDeletedAfter = true;
            break;
        }
    }
    EXPECT_TRUE(firstDeletedAfter);
}

TEST(RealizeDC, APenOrBrushIsMadeAgainOnlyWhenTheDescriptionChanges) {
    // Objects in turn: the renderer keeps its current pen and brush while the next object's
    // description equals the one they were made from, and makes a new one when it differs.
    vectest::ShownDrawing d;
    int32_t black = d.pen(RGB(0, 0, 0)), red = d.pen(RGB(255, 0, 0));
    int32_t white = d.brush(RGB(255, 255, 255)), green = d.brush(RGB(0, 255, 0));
    // The lines use black, black, red, red, black, which makes three pens: the return to black
    // needs a new one because the renderer compares with its current pen only, not with earlier
    // ones. The polygons then go on with that third pen.
    d.line(10, 10, 20, 20, black);
    d.line(10, 20, 20, 30, black);
    d.line(10, 30, 20, 40, red);
    d.line(10, 40, 20, 50, red);
    d.line(10, 50, 20, 60, black);
    const float square[8] = {40, 40, 50, 40, 50, 50, 40, 50};
    // White, white, green makes two brushes. The exact count also needs the pass to record no
    // background brush, which is why 0 is passed to renderToRecords below.
    d.polygon(square, black, white);
    d.polygon(square, black, white);
    d.polygon(square, black, green);
    d.finish();
    auto records = renderToRecords(&d.handle, 0);
    auto pens = recordsOfType(records, EMR_CREATEPEN);
    // ASSERT, not EXPECT, because the lines after it index the vector and a shorter one would be
    // read past its end.
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0]->as<EMRCREATEPEN>().lopn.lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(pens[1]->as<EMRCREATEPEN>().lopn.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(pens[2]->as<EMRCREATEPEN>().lopn.lopnColor, RGB(0, 0, 0));
    auto brushes = recordsOfType(records, EMR_CREATEBRUSHINDIRECT);
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_EQ(brushes[0]->as<EMRCREATEBRUSHINDIRECT>().lb.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(brushes[1]->as<EMRCREATEBRUSHINDIRECT>().lb.lbColor, RGB(0, 255, 0));
}

TEST(RealizeDC, TextHeightAndAngle) {
    struct Case {
        // The cases sit on both sides of the limit of 1. A height of 0.9 gives no text, exactly
        // 1.0 does, and 2.7 becomes a font height of 2 because the fraction is cut off, not
        // rounded. A negative height is skipped, so it does not reach GDI, where a negative
        // lfHeight has a meaning of its own.
        float height;  // projected height, 1:1 view
        bool drawn;
        LONG lfHeight;
    } cases[] = {{0.9f, false, 0}, {1.0f, true, 1}, {2.7f, true, 2}, {-5.0f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        vectest::ShownDrawing d;
        d.text(10, 50, 20, c.height, "abc", d.font());
        d.finish();
        auto records = renderToRecords(&d.handle);
        auto fonts = fontsMade(records);
        EXPECT_EQ(recordsOfType(records, EMR_EXTTEXTOUTW).size(), c.drawn ? 1u : 0u);
        // A text that is not drawn must not make a font either, so the two counts are expected to
        // agree in each case.
        ASSERT_EQ(fonts.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(fonts[0].lfHeight, c.lfHeight);
        }
    }

    vectest::ShownDrawing d;
    d.text(10, 50, 20, 10, "abc", d.font(), 30);
    d.finish();
    // GDI takes angles in tenths of a degree. The text's own 30 and the drawing's 15.7 add up to
    // 45.7, and the expected 450 shows that the fraction is dropped before the multiplication by
    // ten; multiplying first would give 457. A rotation about z keeps the view frontal, so the
    // text is still drawn.
    d.handle.rotation.z = 15.7f;
    auto fonts = fontsMade(renderToRecords(&d.handle));
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].lfEscapement, 450);
    EXPECT_EQ(fonts[0].lfOrientation, 450);
}

TEST(RealizeDC, ASelectedPolygonIsDottedHatchedAndMarked) {
    vectest::ShownDrawing d;
    COLORREF red = RGB(200, 0, 0);
    int32_t pen = d.pen(red, 3);
    int32_t brush = d.brush(RGB(0, 200, 0));
    // The polygon has a pen and a brush of different colours, so the checks can tell that the
    // selection hatch takes the pen's red and not the brush's green.
    VecObject* polygon = d.polygon({10, 90, 60, 90, 60, 40, 10, 40}, pen, brush);
    d.finish();
    d.select(polygon);
    auto records = renderToRecords(&d.handle);

    // The recording holds other pens and brushes too, such as those of the markers and the
    // background, so the test searches for one match and does not rely on a position or a count.
    bool dotted = false;
    for (const MetafileRecord* r : recordsOfType(records, EMR_CREATEPEN)) {
        const LOGPEN& lp = r->as<EMRCREATEPEN>().lopn;
        if (lp.lopnStyle == PS_DOT && lp.lopnWidth.x == 3 && lp.lopnColor == red) dotted = true;
    }
    EXPECT_TRUE(dotted) << "a PS_DOT pen of the pen's width and colour";
    bool hatched = false;
    for (const MetafileRecord* r : recordsOfType(records, EMR_CREATEBRUSHINDIRECT)) {
        const LOGBRUSH32& lb = r->as<EMRCREATEBRUSHINDIRECT>().lb;
        if (lb.lbStyle == BS_HATCHED && lb.lbHatch == HS_BDIAGONAL && lb.lbColor == red)
            hatched = true;
    }
    EXPECT_TRUE(hatched) << "a backward-diagonal hatch in the pen's colour";
    // One marker is expected for each corner, in the order the corners were given. The drawing's y
    // axis points up and the device's down, so in this view of 100 units the corner (10, 90)
    // appears at (10, 10) and (60, 40) at (60, 60).
    std::vector<Box> expected = {markerAt(10, 10), markerAt(60, 10), markerAt(60, 60),
                                 markerAt(10, 60)};
    EXPECT_EQ(markers(records), expected);
}

TEST(RealizeDC, MarkersOfEveryObjectType) {
    struct Case {
        const char* name;
        std::vector<Box> expected;
    };
    vectest::ShownDrawing d;
    int32_t pen = d.pen(RGB(0, 0, 0));
    int32_t brush = d.brush(RGB(255, 255, 0));
    int32_t font = d.font();
    VecObject* line = d.line(10, 90, 30, 70, pen);
    // Both ends of this line coincide, and the table below expects a single marker for it, not two
    // on top of each other.
    VecObject* dot = d.line(50, 50, 50, 50, pen);
    // The centre is (50, 50) and the radii are 20 and 10, so after the y flip the markers lie at y
    // = 40 and 60 on the vertical axis and at x = 30 and 70 on the horizontal one.
    VecObject* ellipse = d.ellipse(50, 50, 20, 10, pen, brush);
    VecObject* arc = d.arc(50, 50, 20, 20, 70, 50, 50, 70, pen, brush);
    // The text's corner (5, 20) maps to (5, 80) and its far corner to (35, 90). The box of 30 by
    // 10 therefore extends downward from the given point, to y = 10 in the drawing.
    VecObject* text = d.text(5, 20, 30, 10, "text", font);
    VecObject* spline = d.spline({10, 10, 20, 30, 30, 30, 40, 10}, pen);
    d.finish();
    // Each entry must stand at the same index as its object in the array after it, since the loop
    // pairs them by position.
    Case cases[] = {
        {"line", {markerAt(10, 10), markerAt(30, 30)}},
        {"one-point line", {markerAt(50, 50)}},
        {"ellipse: top, bottom, left, right",
         {markerAt(50, 40), markerAt(50, 60), markerAt(30, 50), markerAt(70, 50)}},
        {"arc: start, end", {markerAt(70, 50), markerAt(50, 30)}},
        {"text: corner, far corner, then the other two",
         {markerAt(5, 80), markerAt(35, 90), markerAt(5, 90), markerAt(35, 80)}},
        {"spline: every point",
         {markerAt(10, 90), markerAt(20, 70), markerAt(30, 70), markerAt(40, 90)}},
    };
    VecObject* objects[] = {line, dot, ellipse, arc, text, spline};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].name);
        // Selects object i and clears the selection of all the others, because the drawing is
        // shared by all six rounds and a selection left over would add its markers to the next
        // one.
        for (VecObject* o : objects) Ko_VecSelectObject(&d.handle, o, o == objects[i]);
        EXPECT_EQ(markers(renderToRecords(&d.handle)), cases[i].expected);
    }
}

TEST(RealizeDC, MarkersAreHollowBlueSquares) {
    vectest::ShownDrawing d;
    VecObject* line = d.line(10, 90, 30, 70, d.pen(RGB(0, 0, 0)));
    d.finish();
    d.select(line);
    auto records = renderToRecords(&d.handle);
    int bluePens = 0;
    for (const MetafileRecord* r : recordsOfType(records, EMR_CREATEPEN)) {
        const LOGPEN& lp = r->as<EMRCREATEPEN>().lopn;
        // A COLORREF is laid out as 0x00BBGGRR, so 0x00FF0000 is pure blue.
        if (lp.lopnColor == 0x00FF0000 && lp.lopnStyle == PS_SOLID && lp.lopnWidth.x == 1)
            ++bluePens;
    }
    // The line has two ends and so two markers. Their pens are identical, yet two are expected:
    // markers do not go through the reuse that equal pens of objects get.
    EXPECT_EQ(bluePens, 2) << "every marker makes its own pen";
    // Each rectangle is drawn with the stock hollow brush selected.
    bool hollowBeforeEachMarker = true;
    bool hollow = false;
    for (const auto& r : records) {
        if (r.type == EMR_SELECTOBJECT) {
            DWORD object = r.as<EMRSELECTOBJECT>().ihObject;
            // In an enhanced metafile the high bit of an object index marks a stock object, and
            // the remaining bits are its GetStockObject number. Objects created during the
            // recording have indexes without that bit.
            if ((object & 0x80000000u) != 0)
                hollow = (object & 0x7FFFFFFFu) == NULL_BRUSH ? true : hollow;
        }
        if (r.type == EMR_RECTANGLE && !hollow) hollowBeforeEachMarker = false;
    }
    EXPECT_TRUE(hollowBeforeEachMarker);
}

TEST(RealizeDC, OutsideTheFrontalViewTextsAndEllipsesAreNotDrawn) {
    struct Case {
        const char* name;
        // Each case after the first two moves one of the four values away from zero, so each value
        // is shown to end the frontal view by itself. Negative zero is a separate case because it
        // equals zero in a comparison but differs from it bit for bit.
        float rotationX, rotationY;
        int32_t turn, tilt;
        bool frontal;
    } cases[] = {
        {"plan view", 0, 0, 0, 0, true},
        {"negative zero counts as zero", -0.0f, -0.0f, 0, 0, true},
        {"rotation about x", 10, 0, 0, 0, false},
        {"rotation about y", 0, 5, 0, 0, false},
        {"camera turn", 0, 0, 30, 0, false},
        {"camera tilt", 0, 0, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vectest::ShownDrawing d;
        int32_t pen = d.pen(RGB(0, 0, 0));
        int32_t brush = d.brush(RGB(0, 0, 255));
        d.line(10, 10, 90, 90, pen);
        d.text(20, 20, 30, 10, "abc", d.font());
        d.ellipse(50, 50, 10, 10, pen, brush);
        d.arc(50, 50, 10, 10, 60, 50, 50, 60, pen, brush);
        d.polygon({10, 10, 20, 10, 20, 20, 10, 20}, pen, brush);
        d.spline({10, 10, 20, 30, 30, 30, 40, 10}, pen);
        d.finish();
        d.handle.rotation.x = c.rotationX;
        d.handle.rotation.y = c.rotationY;
        d.handle.camera.turn = c.turn;
        d.handle.camera.tilt = c.tilt;
        auto records = renderToRecords(&d.handle);
        // Texts, ellipses and arcs depend on the frontal view. The line, the polygon and the
        // spline are expected once in all cases.
        size_t expected = c.frontal ? 1 : 0;
        EXPECT_EQ(recordsOfType(records, EMR_EXTTEXTOUTW).size(), expected);
        EXPECT_EQ(recordsOfType(records, EMR_ELLIPSE).size(), expected);
        EXPECT_EQ(recordsOfType(records, EMR_ARC).size(), expected);
        EXPECT_EQ(recordsOfType(records, EMR_LINETO).size(), 1u);
        // GDI records a polygon or a curve in the 16-bit form when its coordinates fit and in the
        // 32-bit form otherwise. A rotated or tilted view may change the coordinates, so the sum
        // of both forms is checked.
        EXPECT_EQ(recordsOfType(records, EMR_POLYGON16).size() +
                      recordsOfType(records, EMR_POLYGON).size(),
                  1u);
        EXPECT_EQ(recordsOfType(records, EMR_POLYBEZIER16).size() +
                      recordsOfType(records, EMR_POLYBEZIER).size(),
                  1u);
    }
}

TEST(RealizeDC, SkipsUnknownTypesAndDegenerateArcsOnly) {
    vectest::ShownDrawing d;
    int32_t pen = d.pen(RGB(0, 0, 0));
    int32_t brush = d.brush(RGB(0, 0, 255));
    VecObject* bogus = d.line(10, 10, 20, 20, pen);
    d.arc(50, 50, 20, 10, 70, 50, 70, 50, pen, brush);  // start = end: would draw the whole ellipse
    // This arc and the next guard the test for a degenerate arc: it has to find both x and y equal
    // at the two ends. A check of one coordinate alone would drop one of these half ellipses, and
    // the count of 2 below would fail.
    d.arc(50, 50, 20, 10, 70, 50, 30, 50, pen, brush);  // a half ellipse, same y at both ends
    d.arc(50, 50, 20, 10, 50, 60, 50, 40, pen, brush);  // a half ellipse, same x at both ends
    d.finish();
    // The type is changed after finish(), so the object is built as an ordinary line first. The
    // renderer must pass over it and still draw the arcs that follow.
    bogus->type = 100;  // no kind of object
    auto records = renderToRecords(&d.handle);
    EXPECT_EQ(recordsOfType(records, EMR_LINETO).size(), 0u);
    EXPECT_EQ(recordsOfType(records, EMR_ARC).size(), 2u);
}

TEST(RealizeDC, ASplineOfFourPointsIsOneBezierSegment) {
    vectest::ShownDrawing d;
    d.spline({10, 10, 20, 30, 30, 30, 40, 10}, d.pen(RGB(0, 0, 0)));
    d.finish();
    auto records = renderToRecords(&d.handle);
    auto beziers = recordsOfType(records, EMR_POLYBEZIER16);
    ASSERT_EQ(beziers.size(), 1u);
    // Four points are one cubic segment: the start, two control points and the end.
    EXPECT_EQ(beziers[0]->as<EMRPOLYBEZIER16>().cpts, 4u);
}

// The pen's path through a Windows metafile recording of the drawing: every META_MOVETO starts
// a new run of points, every META_LINETO adds one; a META_POLYLINE is a run of its own.
std::vector<std::vector<POINT>> pathsRecorded(VecHandle* drawing) {
    // A null name keeps the metafile in memory. CloseMetaFile ends the recording and uses up the
    // context, so what remains to be freed is the metafile handle.
    HDC dc = CreateMetaFileA(nullptr);
    Ko_VecRealizeDC(dc, drawing, 0);
    HMETAFILE metafile = CloseMetaFile(dc);
    // The first call, with no buffer, returns the size in bytes; the second fills a buffer of that
    // size.
    std::vector<BYTE> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    std::vector<std::vector<POINT>> paths;
    // Reads a little-endian 16-bit word as signed, since metafile coordinates may be negative.
    // Record sizes and function numbers are cast back to unsigned before use.
    auto word = [&](size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
    // The records start after the 18-byte metafile header. Each begins with its size as a 32-bit
    // count of words, followed by a 16-bit function number, so its parameters start at byte 6.
    for (size_t at = 18; at + 6 <= bytes.size();) {
        uint32_t words = static_cast<uint32_t>(static_cast<uint16_t>(word(at))) |
                         static_cast<uint32_t>(static_cast<uint16_t>(word(at + 2))) << 16;
        uint16_t function = static_cast<uint16_t>(word(at + 4));
        // Function 0 is the end record. A record has at least three words, its size and function;
        // stopping at anything smaller also keeps a size of 0 from holding the loop in place for
        // ever.
        if (words < 3 || function == 0) break;
        if (function == 0x0214) {  // META_MOVETO: y, x
            paths.push_back({POINT{word(at + 8), word(at + 6)}});
        } else if (function == 0x0213 && !paths.empty()) {  // META_LINETO: y, x
            paths.back().push_back(POINT{word(at + 8), word(at + 6)});
        } else if (function == 0x0325) {  // META_POLYLINE: a count, then x, y pairs
            std::vector<POINT> points(static_cast<size_t>(word(at + 6)));
            for (size_t i = 0; i < points.size(); ++i) {
                points[i] = POINT{word(at + 8 + 4 * i), word(at + 10 + 4 * i)};
            }
            paths.push_back(points);
        }
        // The size counts 16-bit words and includes the record's own header. A META_MOVETO has 5
        // words, so the next record starts 10 bytes further on.
        at += 2 * static_cast<size_t>(words);
    }
    return paths;
}

TEST(RealizeDC, AWindowsMetafileGetsASplineAsTheLinesThroughItsCurve) {
    // A Windows metafile has no curve record: the spline is recorded as an open path of lines
    // through its curve, from its first point to its last, through the middle of the segment.
    vectest::ShownDrawing d;
    // Seven points are two segments joined at the fourth point, (40, 10), which the view maps to
    // (40, 90).
    d.spline({10, 10, 20, 30, 30, 30, 40, 10, 50, 20, 60, 20, 70, 10}, d.pen(RGB(0, 0, 0)));
    d.spline({10, 50, 20, 60, 30, 50, 40, 60, 50, 50}, d.pen(RGB(0, 0, 0)));  // not 3k + 1 points
    d.finish();
    auto paths = pathsRecorded(&d.handle);
    // One path for two splines: the five-point spline adds nothing to the Windows metafile,
    // because five points do not make whole segments.
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<POINT>& p = paths[0];
    // Eight is one more than the spline's seven points, so a path that merely joined those points
    // would not pass. The assertion also protects front() and back() from an empty path.
    ASSERT_GE(p.size(), 8u);
    EXPECT_EQ(p.front().x, 10);
    EXPECT_EQ(p.front().y, 90);
    EXPECT_EQ(p.back().x, 70);
    EXPECT_EQ(p.back().y, 90);
    auto passes = [&](LONG x, LONG y) {
        return std::any_of(p.begin(), p.end(), [&](const POINT& q) {
            // One unit of tolerance on each axis allows for rounding when the curve is turned into
            // lines.
            return std::abs(q.x - x) <= 1 && std::abs(q.y - y) <= 1;
        });
    };
    EXPECT_TRUE(passes(40, 90)) << "the end of the first segment";
    // Halfway along a cubic segment the point is (p0 + 3 p1 + 3 p2 + p3) / 8. For x that is (10 +
    // 60 + 90 + 40) / 8 = 25, and for y (10 + 90 + 90 + 10) / 8 = 25, which the view flips to 75.
    EXPECT_TRUE(passes(25, 75)) << "the middle of the first segment";
    // A Bezier curve stays within the hull of its control points. These span x from 10 to 70 and y
    // from 10 to 30, which is 70 to 90 on the device.
    for (const POINT& q : p) {
        EXPECT_TRUE(q.x >= 10 && q.x <= 70 && q.y >= 70 && q.y <= 90) << q.x << ", " << q.y;
    }
    // The enhanced recording keeps the curve itself.
    EXPECT_EQ(recordsOfType(renderToRecords(&d.handle), EMR_POLYBEZIER16).size(), 2u);
}

TEST(RealizeDC, CreatedObjectsAreAllDeletedAndNoClipIsLeft) {
    vectest::ShownDrawing d;
    int32_t font = d.font();
    for (int i = 0; i < 5; ++i) {
        // Colours, widths and text heights change from round to round, so objects must be replaced
        // many times within one pass, and the selected lines of rounds 1 and 3 add marker pens to
        // the mix.
        VecObject* o = d.line(10, 10 + 10 * i, 90, 20 + 10 * i, d.pen(RGB(i * 40, 0, 0), 1 + i));
        if (i % 2) d.select(o);
        d.polygon({10, 10, 20, 10, 20, 20, 10, 20}, d.pen(RGB(0, i, 0)),
                  d.brush(RGB(0, 0, i * 50)));
        d.text(10, 50, 20, 5 + i, "x", font);
    }
    d.finish();
    auto records = renderToRecords(&d.handle);
    size_t made = recordsOfType(records, EMR_CREATEPEN).size() +
                  recordsOfType(records, EMR_CREATEBRUSHINDIRECT).size() +
                  recordsOfType(records, EMR_EXTCREATEFONTINDIRECTW).size();
    // The background brush and every object the pass made are deleted before it returns.
    EXPECT_GT(made, 10u);
    // Stock objects are selected without a creation record, so they do not disturb the balance. A
    // smaller number of deletions would mean that an object outlived the pass.
    EXPECT_EQ(recordsOfType(records, EMR_DELETEOBJECT).size(), made);
}

TEST(RealizeDC, HandsTheDeviceContextBack) {
    TestBitmap bitmap(100, 100, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    HPEN callersPen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    HBRUSH callersBrush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT callersFont = CreateFontA(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, callersPen);
    SelectObject(dc, callersBrush);
    SelectObject(dc, callersFont);
    HRGN callersClip = CreateRectRgn(0, 0, 5, 5);
    // SelectClipRgn works on a copy of the region, so the test still owns callersClip and deletes
    // it at the end.
    SelectClipRgn(dc, callersClip);

    {
        vectest::ShownDrawing d;  // lines only: the renderer makes a pen and no brush or font
        d.line(10, 10, 90, 90, d.pen(RGB(9, 9, 9)));
        d.finish();
        ASSERT_EQ(Ko_VecRealizeDC(dc, &d.handle, 1), VEC_OK);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), callersPen);
    // The pass made neither a font nor a brush, and the context is left with the stock ones in
    // their place. A caller that needs its own font and brush afterwards has to select them again,
    // as the second block does.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(ANSI_FIXED_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH));
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 0 when the context has no clip region. The caller's 5 x 5 clip is thus
    // removed by the pass, not restored. The probe has to be a valid region beforehand, even
    // though nothing is copied into it in this case.
    EXPECT_EQ(GetClipRgn(dc, probe), 0) << "no clip region left";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    {
        vectest::ShownDrawing d;  // every kind made: all three of the caller's objects come back
        int32_t pen = d.pen(RGB(9, 9, 9));
        d.polygon({10, 10, 20, 10, 20, 20, 10, 20}, pen, d.brush(RGB(1, 1, 1)));
        d.text(10, 50, 20, 10, "x", d.font());
        d.finish();
        // The first pass left stock objects selected, so the caller's font and brush are put back
        // before the second. The pen is still the caller's.
        SelectObject(dc, callersFont);
        SelectObject(dc, callersBrush);
        ASSERT_EQ(Ko_VecRealizeDC(dc, &d.handle, 0), VEC_OK);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), callersPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), callersFont);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), callersBrush);
    // The context is released before the deletions because a pen, brush or font should not be
    // deleted while it is selected into one.
    IkReleaseBitmapDC(dc);
    DeleteObject(probe);
    DeleteObject(callersClip);
    DeleteObject(callersPen);
    DeleteObject(callersBrush);
    DeleteObject(callersFont);
}

TEST(RealizeDCPixels, FillsExactlyTheViewportAndDrawsNothingOutsideIt) {
    TestBitmap bitmap(64, 64, RGB(255, 255, 255));
    vectest::ShownDrawing d(64);
    d.line(0, 32, 64, 32, d.pen(RGB(0, 0, 0)));
    d.finish();
    d.handle.viewport = RECT{10, 20, 50, 40};
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 0, 0));
    ASSERT_EQ(renderInto(bitmap, &d.handle, 1), VEC_OK);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The right and bottom edges of a RECT are exclusive: the viewport covers columns 10
            // to 49 and rows 20 to 39.
            bool inside = x >= 10 && x < 50 && y >= 20 && y < 40;
            COLORREF c = bitmap.pixel(x, y);
            if (!inside) {
                ASSERT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
            } else {
                // Inside the viewport a pixel may be the red background or the black line. Outside
                // it, the line must have left the white untouched.
                ASSERT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 0, 0)) << x << "," << y;
            }
        }
    }

    TestBitmap unfilled(64, 64, RGB(0, 255, 0));
    ASSERT_EQ(renderInto(unfilled, &d.handle, 0), VEC_OK);
    // The pixel (12, 22) lies inside the viewport near its corner, so a background fill would have
    // turned it red.
    EXPECT_EQ(unfilled.pixel(12, 22), RGB(0, 255, 0)) << "no fill leaves what was there";
}

TEST(RealizeDCPixels, AOnePointLineIsOnePixelInItsPenColour) {
    TestBitmap bitmap(32, 32, RGB(255, 255, 255));
    vectest::ShownDrawing d(32);
    // LineTo leaves out its end point, so a line whose two ends coincide would paint nothing if
    // drawn that way. The count of exactly one pixel covers both a missing point and one drawn too
    // large.
    d.line(7, 20, 7, 20, d.pen(RGB(10, 200, 30)));
    d.finish();
    ASSERT_EQ(renderInto(bitmap, &d.handle, 0), VEC_OK);
    int coloured = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) coloured += bitmap.pixel(x, y) != RGB(255, 255, 255);
    }
    EXPECT_EQ(coloured, 1);
    // Row 12 is 32 - 20, the drawing's y flipped for the device.
    EXPECT_EQ(bitmap.pixel(7, 12), RGB(10, 200, 30));
}

TEST(RealizeDCPixels, CoordinatesAreTruncatedTowardZero) {
    // Box (0, 0)-(10, 10) in a 10 x 10 viewport: the centre is (5, 5) and the scale 1, so a
    // point at x = 1.3 lies 3.7 left of the centre and x = 8.7 lies 3.7 right of it.
    TestBitmap bitmap(10, 10, RGB(255, 255, 255));
    vectest::ShownDrawing d(10);
    int32_t pen = d.pen(RGB(0, 0, 0));
    d.line(1.3f, 5, 1.3f, 5, pen);
    d.line(8.7f, 5, 8.7f, 5, pen);
    d.finish();
    ASSERT_EQ(renderInto(bitmap, &d.handle, 0), VEC_OK);
    EXPECT_EQ(bitmap.pixel(2, 5), RGB(0, 0, 0)) << "-3.7 lands at -3, not -4";
    // The two points together rule out the other roundings. Rounding down would colour columns 1
    // and 8, and rounding to nearest would colour 1 and 9; truncation gives 5 - 3 = 2 and 5 + 3 =
    // 8.
    EXPECT_EQ(bitmap.pixel(1, 5), RGB(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(8, 5), RGB(0, 0, 0)) << "3.7 lands at 3";
    EXPECT_EQ(bitmap.pixel(9, 5), RGB(255, 255, 255));
}

struct ObjectCounts {
    int made = 0, deleted = 0;
};

// EnumEnhMetaFile calls this for each record and hands the ObjectCounts through as the LPARAM.
// Returning nonzero keeps the enumeration going. An object created by a record type not listed
// here would show up as more deletions than creations, so a new kind of pen or brush has to be
// added to the condition.
int CALLBACK countObjects(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) {
    auto* c = reinterpret_cast<ObjectCounts*>(data);
    if (r->iType == EMR_CREATEPEN || r->iType == EMR_CREATEBRUSHINDIRECT ||
        r->iType == EMR_EXTCREATEFONTINDIRECTW) {
        ++c->made;
    }
    if (r->iType == EMR_DELETEOBJECT) ++c->deleted;
    return 1;
}

// The process's GDI object count does not grow over many passes. Where GetGuiResources does
// not count (Wine answers 0), the passes are recorded and every object made must be deleted.
TEST(RealizeDCResources, ManyPassesLeakNoGdiObject) {
    vectest::ShownDrawing d;
    int32_t pen = d.pen(RGB(1, 2, 3));
    int32_t brush = d.brush(RGB(4, 5, 6));
    VecObject* selected = d.polygon({10, 10, 30, 10, 30, 30, 10, 30}, pen, brush);
    d.line(0, 0, 100, 100, pen);
    d.ellipse(50, 50, 10, 5, pen, brush);
    d.text(10, 60, 30, 10, "leak?", d.font());
    d.spline({10, 10, 20, 30, 30, 30, 40, 10}, pen);
    d.finish();
    d.select(selected);

    TestBitmap bitmap(100, 100, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    Ko_VecRealizeDC(dc, &d.handle, 1);  // first pass: whatever GDI caches once
    // The baseline is taken after one complete pass, so objects that GDI keeps from first use are
    // not counted as growth. With 1000 passes, a single object left per pass would raise the count
    // by about 1000.
    DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Ko_VecRealizeDC(dc, &d.handle, 1), VEC_OK);
    DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    IkReleaseBitmapDC(dc);
    EXPECT_EQ(after, before);

    // All 1000 passes go into one metafile, so the counts are totals over them all.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Ko_VecRealizeDC(recorder, &d.handle, 1), VEC_OK);
    HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    ObjectCounts counts;
    // No context is needed because the callback counts the records and does not play them.
    EnumEnhMetaFile(nullptr, metafile, countObjects, &counts, nullptr);
    DeleteEnhMetaFile(metafile);
    // A lower bound, since one pass makes more than these eight: the selected polygon needs a
    // dotted pen and a hatched brush that the unselected objects do not share. The bound also
    // keeps the equality below from passing with nothing recorded.
    EXPECT_GE(counts.made, 1000 * 8) << "background, pen, brush, font and four markers a pass";
    EXPECT_EQ(counts.deleted, counts.made);
}

}  // namespace
