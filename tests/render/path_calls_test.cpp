// Pixel tests of the paths the renderer draws with the platform's shape calls (Polygon,
// PolyPolygon, Rectangle, Polyline) and of one-pixel solid strokes drawn with the cosmetic pen:
// each case is rendered by the library into a bitmap and drawn beside it the long way, traced
// as the device context's path and filled and stroked with the pen the path names (a geometric
// one for a stroke), and the two bitmaps must be identical. The same cases drawn into an
// enhanced metafile keep the path form there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_helpers.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(200, 0, 0), kBlue = RGB(40, 60, 220);
constexpr int kSize = 120;

// A path in device coordinates (the drawing is shown one to one, y down here as on the
// device), with its point types.
struct Figures {
    std::vector<POINT> points;
    std::vector<uint8_t> types;

    Figures& move(int x, int y) { return add(x, y, VEC_PT_MOVETO); }
    Figures& line(int x, int y) { return add(x, y, VEC_PT_LINETO); }
    Figures& bezier(int x1, int y1, int x2, int y2, int x3, int y3) {
        add(x1, y1, VEC_PT_BEZIERTO);
        add(x2, y2, VEC_PT_BEZIERTO);
        return add(x3, y3, VEC_PT_BEZIERTO);
    }
    Figures& close() {
        types.back() |= VEC_PT_CLOSEFIGURE;
        return *this;
    }
    Figures& polyline(std::initializer_list<POINT> corners) {
        bool first = true;
        for (const POINT& p : corners) {
            add(p.x, p.y, first ? VEC_PT_MOVETO : VEC_PT_LINETO);
            first = false;
        }
        return *this;
    }

  private:
    Figures& add(int x, int y, uint8_t type) {
        points.push_back(POINT{x, y});
        types.push_back(type);
        return *this;
    }
};

enum class Outline { none, pen, thinStroke, dashedStroke };

struct Case {
    std::string name;
    Figures figures;
    Outline outline;
    int brush;  // 0 none, 1 solid, 2 hatched
    int32_t fillRule;
    uint32_t strokeStyle = PS_SOLID;  // caps and joins of a stroke
};

// The figures' points in drawing coordinates, y up.
std::vector<VecPoint> drawingPoints(const Case& c) {
    std::vector<VecPoint> points;
    for (const POINT& p : c.figures.points) {
        points.push_back(VecPoint{static_cast<float>(p.x), static_cast<float>(kSize - p.y), 0, 0});
    }
    return points;
}

int32_t addPath(vectest::ShownDrawing& d, const Case& c) {
    const std::vector<VecPoint> points = drawingPoints(c);
    struct {
        VecStroke record;
        float dashes[2];
    } stroke{};
    stroke.record.size = sizeof(VecStroke);
    stroke.record.color = kBlue;
    stroke.record.width = 1;
    stroke.record.style = c.strokeStyle;
    stroke.record.miterLimit = 10;
    if (c.outline == Outline::dashedStroke) {
        stroke.record.size = sizeof(VecStroke) + 8;
        stroke.record.style = PS_USERSTYLE | PS_ENDCAP_FLAT;
        stroke.record.dashCount = 2;
        stroke.dashes[0] = 4;
        stroke.dashes[1] = 3;
    }
    VecPathInput input{};
    input.size = sizeof input;
    input.type = VEC_PATH;
    input.pointCount = static_cast<int32_t>(points.size());
    input.points = points.data();
    input.pointTypes = c.figures.types.data();
    input.pen = c.outline == Outline::pen ? d.pen(kBlue) : -1;
    input.brush = c.brush == 1   ? d.brush(kRed)
                  : c.brush == 2 ? d.brush(kRed, BS_HATCHED, HS_DIAGCROSS)
                                 : -1;
    input.fillRule = c.fillRule;
    const bool stroked = c.outline == Outline::thinStroke || c.outline == Outline::dashedStroke;
    input.stroke = stroked ? &stroke.record : nullptr;
    return Ko_VecAddPath(&d.handle, &input);
}

// The path form at the points the view puts the drawing's on the device: traced, then filled
// and stroked as the platform does with the same pen.
void drawTheLongWay(HDC dc, const Case& c, const VecHandle& h) {
    std::vector<POINT> device;
    for (const VecPoint& p : drawingPoints(c)) {
        POINT d{};
        Ko_VecLogicalToPhysical(&h, &d, &p);
        device.push_back(d);
    }
    HPEN pen = nullptr;
    LOGBRUSH solid{BS_SOLID, kBlue, 0};
    if (c.outline == Outline::pen) pen = CreatePen(PS_SOLID, 1, kBlue);
    if (c.outline == Outline::thinStroke) {
        pen = ExtCreatePen(PS_GEOMETRIC | c.strokeStyle, 1, &solid, 0, nullptr);
    }
    if (c.outline == Outline::dashedStroke) {
        const DWORD dashes[2] = {4, 3};
        pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &solid, 2, dashes);
    }
    HBRUSH brush = c.brush == 1   ? CreateSolidBrush(kRed)
                   : c.brush == 2 ? CreateHatchBrush(HS_DIAGCROSS, kRed)
                                  : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, pen != nullptr ? pen : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush != nullptr ? brush : GetStockObject(NULL_BRUSH));
    SetPolyFillMode(dc, c.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
    auto trace = [&] {
        BeginPath(dc);
        PolyDraw(dc, device.data(), c.figures.types.data(), static_cast<int>(device.size()));
        EndPath(dc);
    };
    bool closed = true;
    for (size_t i = 0; i < c.figures.types.size(); ++i) {
        const bool ends = i + 1 == c.figures.types.size() ||
                          (c.figures.types[i + 1] & ~VEC_PT_CLOSEFIGURE) == VEC_PT_MOVETO;
        if (ends && (c.figures.types[i] & VEC_PT_CLOSEFIGURE) == 0) closed = false;
    }
    if (brush != nullptr && pen != nullptr && closed) {
        trace();
        StrokeAndFillPath(dc);
    } else {
        if (brush != nullptr) {
            trace();
            FillPath(dc);
        }
        if (pen != nullptr) {
            trace();
            StrokePath(dc);
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen != nullptr) DeleteObject(pen);
    if (brush != nullptr) DeleteObject(brush);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    const Outline outlines[] = {Outline::pen, Outline::thinStroke, Outline::none};
    const char* outlineNames[] = {"pen", "thin-stroke", "no-outline"};
    for (int o = 0; o < 3; ++o) {
        for (int brush = 0; brush < 3; ++brush) {
            if (outlines[o] == Outline::none && brush == 0) continue;
            const std::string suffix =
                std::string("-") + outlineNames[o] + "-brush" + std::to_string(brush);
            for (int32_t rule : {VEC_FILL_ALTERNATE, VEC_FILL_WINDING}) {
                const std::string ruled = suffix + (rule == VEC_FILL_WINDING ? "-winding" : "");
                Figures star;  // crosses itself, so that the rules differ
                star.polyline({{60, 5}, {90, 110}, {8, 40}, {112, 40}, {30, 110}}).close();
                all.push_back({"star" + ruled, star, outlines[o], brush, rule});
                Figures rings;  // an outer ring, a hole running the same way, a square apart
                rings.polyline({{5, 5}, {80, 8}, {75, 90}, {10, 70}}).close();
                rings.polyline({{20, 20}, {60, 22}, {55, 60}, {25, 50}}).close();
                rings.polyline({{90, 90}, {115, 90}, {115, 115}, {90, 115}}).close();
                all.push_back({"rings" + ruled, rings, outlines[o], brush, rule});
            }
            Figures across, down, repeated;
            across.polyline({{10, 20}, {100, 20}, {100, 70}, {10, 70}}).close();
            down.polyline({{100, 70}, {100, 20}, {10, 20}, {10, 70}}).close();
            repeated.polyline({{10, 10}, {60, 10}, {60, 10}, {100, 90}, {10, 10}}).close();
            all.push_back({"rectangle" + suffix, across, outlines[o], brush, VEC_FILL_ALTERNATE});
            all.push_back(
                {"rectangle-down" + suffix, down, outlines[o], brush, VEC_FILL_ALTERNATE});
            all.push_back(
                {"repeated-corners" + suffix, repeated, outlines[o], brush, VEC_FILL_ALTERNATE});
            Figures open;  // open figures: a fill closes them, the outline does not
            open.polyline({{10, 100}, {50, 10}, {90, 100}, {110, 30}});
            open.polyline({{5, 5}, {40, 5}});
            all.push_back({"open" + suffix, open, outlines[o], brush, VEC_FILL_ALTERNATE});
            Figures curve;  // the path form stays, with the cosmetic pen for a thin stroke
            curve.move(10, 60).bezier(10, 0, 110, 0, 110, 60).line(60, 110).close();
            all.push_back({"closed-curve" + suffix, curve, outlines[o], brush, VEC_FILL_WINDING});
        }
    }
    // A thin stroke's open ends in every direction, along the axes among them, under each cap.
    for (uint32_t caps : {PS_ENDCAP_ROUND | PS_JOIN_ROUND, PS_ENDCAP_FLAT | PS_JOIN_MITER,
                          PS_ENDCAP_SQUARE | PS_JOIN_BEVEL}) {
        Figures spokes;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (dx == 0 && dy == 0) continue;
                spokes.polyline({{60 + 3 * dx, 60 + 3 * dy}, {60 + 25 * dx, 60 + 27 * dy}});
            }
        }
        spokes.polyline({{5, 5}, {30, 9}, {30, 30}});       // ends running down
        spokes.polyline({{115, 5}, {90, 9}, {60, 9}});      // ends running left
        spokes.polyline({{5, 115}, {40, 100}, {41, 101}});  // a last segment of one pixel
        all.push_back({"spokes-" + std::to_string(caps), spokes, Outline::thinStroke, 0,
                       VEC_FILL_ALTERNATE, PS_SOLID | caps});
        Figures curveEnd;  // open curves, flattened by the platform before their ends are known
        curveEnd.move(10, 100).bezier(30, 10, 90, 10, 110, 100);
        curveEnd.move(5, 5).bezier(40, 5, 60, 30, 100, 30);     // ends running along x
        curveEnd.move(115, 5).bezier(115, 40, 90, 60, 90, 90);  // ends running along y
        curveEnd.move(20, 110).bezier(30, 90, 50, 90, 60, 100).line(70, 118);
        curveEnd.move(40, 40).bezier(50, 30, 70, 30, 80, 40).close();  // one closed among them
        all.push_back({"open-curves-" + std::to_string(caps), curveEnd, Outline::thinStroke, 0,
                       VEC_FILL_ALTERNATE, PS_SOLID | caps});
        Figures mixed;  // open and closed figures of lines together, flattened as well
        mixed.polyline({{10, 10}, {50, 20}, {30, 60}}).close();
        mixed.polyline({{60, 60}, {110, 70}, {80, 110}});
        all.push_back({"mixed-" + std::to_string(caps), mixed, Outline::thinStroke, 0,
                       VEC_FILL_ALTERNATE, PS_SOLID | caps});
        Figures repeatedControl;  // a curve's control point on its end point
        repeatedControl.move(10, 60)
            .bezier(10, 60, 60, 0, 110, 60)
            .bezier(80, 110, 40, 110, 10, 60);
        all.push_back({"repeated-control-" + std::to_string(caps), repeatedControl,
                       Outline::thinStroke, 0, VEC_FILL_ALTERNATE, PS_SOLID | caps});
        Figures doubled;  // points repeated, at the end among them: the last segment of length
        doubled.polyline({{10, 10}, {60, 50}, {60, 50}, {110, 20}});
        doubled.polyline({{10, 110}, {60, 100}, {60, 100}});
        doubled.polyline({{100, 110}, {100, 80}, {100, 80}});
        all.push_back({"point-like-" + std::to_string(caps),
                       Figures().polyline({{50, 50}, {50, 50}}).polyline({{10, 10}, {100, 100}}),
                       Outline::thinStroke, 0, VEC_FILL_ALTERNATE, PS_SOLID | caps});
        all.push_back({"open-repeated-" + std::to_string(caps), doubled, Outline::thinStroke, 0,
                       VEC_FILL_ALTERNATE, PS_SOLID | caps});
    }
    Figures dashed;  // a dashed stroke one pixel wide keeps the geometric pen
    dashed.polyline({{10, 10}, {110, 30}, {20, 110}});
    all.push_back({"dashed", dashed, Outline::dashedStroke, 0, VEC_FILL_ALTERNATE});
    return all;
}

int differingPixels(const TestBitmap& a, const TestBitmap& b, int* firstX, int* firstY) {
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0) *firstX = x, *firstY = y;
        }
    }
    return differing;
}

TEST(PathCalls, DrawTheSamePixelsAsThePathForm) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        vectest::ShownDrawing d(kSize);
        ASSERT_EQ(addPath(d, c), VEC_OK);
        // A second object of the same pen and brush, so that the kept objects are selected again
        // after the null pen or brush of the first.
        ASSERT_EQ(addPath(d, c), VEC_OK);
        d.finish();
        Ko_VecSetBackgroundColor(&d.handle, kWhite);
        TestBitmap rendered(kSize, kSize, kWhite);
        ASSERT_EQ(renderInto(rendered, &d.handle, 1), VEC_OK);

        TestBitmap expected(kSize, kSize, kWhite);
        HDC dc = IkOpenBitmapDC(&expected.bitmap);
        SetBkMode(dc, TRANSPARENT);
        drawTheLongWay(dc, c, d.handle);
        drawTheLongWay(dc, c, d.handle);
        IkReleaseBitmapDC(dc);

        int x = -1, y = -1, drawn = 0;
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) drawn += expected.pixel(px, py) != kWhite;
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(differingPixels(rendered, expected, &x, &y), 0)
            << "the first differing pixel at (" << x << ", " << y << ")";
    }
}

TEST(PathCalls, AMetafileKeepsThePathForm) {
    // A metafile records calls, not pixels: there a path stays a path, whatever its figures.
    vectest::ShownDrawing d(kSize);
    Case square{"square", {}, Outline::thinStroke, 1, VEC_FILL_ALTERNATE};
    square.figures.polyline({{10, 10}, {100, 10}, {100, 100}, {10, 100}}).close();
    ASSERT_EQ(addPath(d, square), VEC_OK);
    Case open{"open", {}, Outline::pen, 0, VEC_FILL_ALTERNATE};
    open.figures.polyline({{10, 110}, {110, 110}, {60, 50}});
    ASSERT_EQ(addPath(d, open), VEC_OK);
    d.finish();
    const std::vector<MetafileRecord> records = renderToRecords(&d.handle);
    EXPECT_EQ(recordsOfType(records, EMR_BEGINPATH).size(), 2u);
    EXPECT_EQ(recordsOfType(records, EMR_STROKEANDFILLPATH).size(), 1u);
    EXPECT_EQ(recordsOfType(records, EMR_STROKEPATH).size(), 1u);
    EXPECT_TRUE(recordsOfType(records, EMR_POLYGON16).empty());
    EXPECT_TRUE(recordsOfType(records, EMR_POLYGON).empty());
    EXPECT_TRUE(recordsOfType(records, EMR_POLYLINE16).empty());
    EXPECT_TRUE(recordsOfType(records, EMR_RECTANGLE).empty());
    EXPECT_TRUE(recordsOfType(records, EMR_SETPIXELV).empty());
}

}  // namespace
