// Tests of the record handler of the metafile import: metafiles GDI itself recorded (every
// drawing call the import knows, the pen position each record leaves, the pens and brushes the
// creation records add, the reference device context's defaults and colours, records passed
// over), and text records built by hand (this platform records text as extended text records,
// which the import passes over): where the text goes after its padded string, its colour, its
// measured extent and its angle from the reference device context's font, and a font that
// cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "metafile/support/metafile_helpers.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"

namespace {
namespace recorded {

using vectest::objectAt;
using Strings = std::vector<std::string>;

// Imports the metafile into `d` with a fresh reference device context.
int32_t import(vectest::TestDrawing& d, HMETAFILE metafile) {
    ReferenceDC dc;
    return Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile);
}

// A pen and a brush selected into a metafile context while it lives, as a program draws with
// its own: afterwards the stock pen and brush are selected again and both are deleted.
class PenAndBrush {
  public:
    PenAndBrush(HDC dc, HPEN pen, const LOGBRUSH& brush) : dc_(dc), pen_(pen) {
        SelectObject(dc_, pen_);
        brush_ = CreateBrushIndirect(&brush);
        SelectObject(dc_, brush_);
    }
    ~PenAndBrush() {
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

  private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_ = nullptr;
};

TEST(ImportRecorded, DeletingAnImportedObjectLeavesTheOthersTheirResources) {
    // Many objects name the one pen and brush a record made; each counts its use, so deleting
    // objects removes a resource only with the last object that names it.
    Metafile metafile(recordMetafile([](HDC dc) {
        PenAndBrush selected(dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 255)),
                             LOGBRUSH{BS_SOLID, RGB(0, 200, 0), 0});
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 10, 10);
        Rectangle(dc, 20, 20, 30, 30);
        Ellipse(dc, 40, 40, 60, 50);
    }));
    ASSERT_NE(metafile.get(), nullptr);
    vectest::TestDrawing d;
    ASSERT_EQ(import(d, metafile.get()), VEC_OK);
    ASSERT_EQ(d.handle.objects.count, 3);
    ASSERT_EQ(Ko_VecDeleteObjects(&d.handle, objectAt<VecObject>(d.handle, 0), 0), VEC_OK);
    ASSERT_EQ(Ko_VecDeleteObjects(&d.handle, objectAt<VecObject>(d.handle, 0), 0), VEC_OK);
    const Strings expected = {"ellipse (50,-45) radii (10,5) pen 1 brush 1"};
    EXPECT_EQ(describeObjects(d.handle), expected);
    EXPECT_TRUE(samePen(d.handle, 1, logPen(PS_SOLID, 2, RGB(0, 0, 255))));
    EXPECT_TRUE(sameBrush(d.handle, 1, LOGBRUSH{BS_SOLID, RGB(0, 200, 0), 0}));
    EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
}

TEST(ImportRecorded, EveryDrawingCallBecomesItsObjects) {
    Metafile metafile(recordMetafile([](HDC dc) {
        drawEachShape(dc);
        const POINT p[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 15}};
        Polygon(dc, p, 3);
        Polygon(dc, p, 4);
        Polygon(dc, p, 5);
        Polyline(dc, p, 3);
        Polyline(dc, p, 4);
        Polyline(dc, p, 5);
        SetPixel(dc, 5, 6, RGB(255, 0, 0));
        PenAndBrush selected(dc, CreatePen(PS_DASH, 3, RGB(0, 255, 0)),
                             LOGBRUSH{BS_HATCHED, RGB(9, 8, 7), HS_CROSS});
        LineTo(dc, 1, 2);
        Rectangle(dc, 1, 2, 3, 4);
    }));
    ASSERT_NE(metafile.get(), nullptr);
    vectest::TestDrawing d;
    ASSERT_EQ(import(d, metafile.get()), VEC_OK);

    // Polygons of three, four and five points.
    const Strings polygons = {
        // Three points: the fourth corner repeats the third.
        "polygon (0,0) (10,0) (10,-10) (10,-10) pen 0 brush 0",
        "polygon (0,0) (10,0) (10,-10) (0,-10) pen 0 brush 0",
        // Five points: five lines, the last closing back to the first point.
        "line (0,0) (10,0) pen 0",
        "line (10,0) (10,-10) pen 0",
        "line (10,-10) (0,-10) pen 0",
        "line (0,-10) (5,-15) pen 0",
        "line (5,-15) (0,0) pen 0",
    };
    Strings expected = {
        "line (10,-20) (30,-40) pen 0",
        "polygon (0,0) (100,0) (100,-50) (0,-50) pen 0 brush 0",
        "ellipse (50,-25) radii (50,25) pen 0 brush 0",
        "arc (50,-25) from (100,-25) to (0,-25) radii (50,25) pen 0 brush 0",
        // A pie is its arc and the two lines from the centre to the arc's ends.
        "arc (50,-25) from (100,-25) to (0,-25) radii (50,25) pen 0 brush 0",
        "line (50,-25) (100,-25) pen 0",
        "line (50,-25) (0,-25) pen 0",
        // The corner rounding is not kept.
        "polygon (0,0) (100,0) (100,-50) (0,-50) pen 0 brush 0",
    };
    expected.insert(expected.end(), polygons.begin(), polygons.end());
    // Polylines are taken exactly as polygons: closed, and filled for three or four points.
    expected.insert(expected.end(), polygons.begin(), polygons.end());
    // A pixel is a one-point line in a one-unit pen of its colour. The pen and brush made last
    // are current; the selection records are passed over.
    expected.insert(expected.end(), {"line (5,-6) (5,-6) pen 1", "line (5,-6) (1,-2) pen 2",
                                     "polygon (1,-2) (3,-2) (3,-4) (1,-4) pen 2 brush 1"});
    EXPECT_EQ(describeObjects(d.handle), expected);

    ASSERT_EQ(d.handle.pens.count, 3);
    EXPECT_TRUE(samePen(d.handle, 1, logPen(PS_SOLID, 1, RGB(255, 0, 0))));
    EXPECT_TRUE(samePen(d.handle, 2, logPen(PS_DASH, 3, RGB(0, 255, 0))));
    ASSERT_EQ(d.handle.brushes.count, 2);
    EXPECT_TRUE(sameBrush(d.handle, 1, LOGBRUSH{BS_HATCHED, RGB(9, 8, 7), HS_CROSS}));
    EXPECT_EQ(d.handle.fonts.count, 1);

    EXPECT_EQ(d.handle.is3D, 0);
    EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
    // The box of every point, y turned upward, and its centre.
    EXPECT_EQ(d.handle.minPoint.x, 0.0f);
    EXPECT_EQ(d.handle.minPoint.y, -50.0f);
    EXPECT_EQ(d.handle.maxPoint.x, 100.0f);
    EXPECT_EQ(d.handle.maxPoint.y, 0.0f);
    EXPECT_EQ(d.handle.center.x, 50.0f);
    EXPECT_EQ(d.handle.center.y, -25.0f);
    // Every object has tag 0 and is not selected.
    for (int32_t i = 0; i < d.handle.objects.count; ++i) {
        EXPECT_EQ(objectAt<VecObject>(d.handle, i)->tag, 0);
        EXPECT_EQ(objectAt<VecObject>(d.handle, i)->selected, 0);
    }
}

// What each shape leaves as the pen position, seen as the start of the line that follows it.
TEST(ImportRecorded, EachShapeLeavesThePenPositionTheNextLineStartsFrom) {
    const POINT p[5] = {{2, 3}, {10, 0}, {10, 10}, {0, 10}, {5, 15}};
    struct Case {
        const char* shape;
        std::function<void(HDC)> draw;
        const char* start;
    };
    const Case cases[] = {
        {"nothing", [](HDC) {}, "(0,0)"},
        {"move", [](HDC dc) { MoveToEx(dc, 10, 20, nullptr); }, "(10,-20)"},
        {"line", [](HDC dc) { LineTo(dc, 30, 40); }, "(30,-40)"},
        {"rectangle", [](HDC dc) { Rectangle(dc, 0, 0, 100, 50); }, "(100,-50)"},
        {"round rectangle", [](HDC dc) { RoundRect(dc, 0, 0, 100, 50, 9, 9); }, "(100,-50)"},
        {"ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 100, 50); }, "(50,-25)"},
        {"arc", [](HDC dc) { Arc(dc, 0, 0, 100, 50, 100, 25, 0, 25); }, "(0,-25)"},
        {"pie", [](HDC dc) { Pie(dc, 0, 0, 100, 50, 100, 10, 0, 30); }, "(0,-30)"},
        {"triangle", [&](HDC dc) { Polygon(dc, p, 3); }, "(10,-10)"},
        {"quadrilateral", [&](HDC dc) { Polyline(dc, p, 4); }, "(0,-10)"},
        {"pentagon", [&](HDC dc) { Polyline(dc, p, 5); }, "(2,-3)"},
        {"two points", [&](HDC dc) { Polyline(dc, p + 1, 2); }, "(10,0)"},
        {"pixel", [](HDC dc) { SetPixel(dc, 7, 8, RGB(1, 2, 3)); }, "(7,-8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Metafile metafile(recordMetafile([&](HDC dc) {
            c.draw(dc);
            LineTo(dc, 1000, 1000);
        }));
        vectest::TestDrawing d;
        ASSERT_EQ(import(d, metafile.get()), VEC_OK);
        const Strings objects = describeObjects(d.handle);
        ASSERT_FALSE(objects.empty());
        const std::string& last = objects.back();
        EXPECT_EQ(last.substr(0, last.find(" (1000,-1000)")), std::string("line ") + c.start);
        EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
    }
}

TEST(ImportRecorded, APixelsPenStaysCurrentForTheLinesAfterIt) {
    Metafile metafile(recordMetafile([](HDC dc) {
        SetPixel(dc, 5, 5, RGB(255, 0, 0));
        LineTo(dc, 20, 5);
        Rectangle(dc, 0, 0, 4, 4);
    }));
    vectest::TestDrawing d;
    ASSERT_EQ(import(d, metafile.get()), VEC_OK);
    const Strings expected = {
        "line (5,-5) (5,-5) pen 1",
        "line (5,-5) (20,-5) pen 1",
        "polygon (0,0) (4,0) (4,-4) (0,-4) pen 1 brush 0",
    };
    EXPECT_EQ(describeObjects(d.handle), expected);
    EXPECT_TRUE(samePen(d.handle, 1, logPen(PS_SOLID, 1, RGB(255, 0, 0))));
}

// A description equal to one the drawing has gives that one's index back.
TEST(ImportRecorded, AnEqualPenOrBrushIsSharedWithTheDefault) {
    ReferenceDC dc;
    LOGPEN defaultPen;
    GetObjectA(GetCurrentObject(dc.get(), OBJ_PEN), sizeof defaultPen, &defaultPen);
    LOGBRUSH defaultBrush;
    GetObjectA(GetCurrentObject(dc.get(), OBJ_BRUSH), sizeof defaultBrush, &defaultBrush);
    HPEN pen = CreatePenIndirect(&defaultPen);
    HBRUSH brush = CreateBrushIndirect(&defaultBrush);
    Metafile metafile(recordMetafile([&](HDC mf) {
        SelectObject(mf, pen);
        SelectObject(mf, brush);
        LineTo(mf, 1, 1);
    }));
    DeleteObject(pen);
    DeleteObject(brush);
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    EXPECT_EQ(d.handle.pens.count, 1);
    EXPECT_EQ(d.handle.brushes.count, 1);
    EXPECT_EQ(describeObjects(d.handle), Strings{"line (0,0) (1,-1) pen 0"});
    EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
}

TEST(ImportRecorded, DefaultsAreWhatTheReferenceContextHasSelected) {
    ReferenceDC dc;
    HPEN pen = CreatePen(PS_DOT, 1, RGB(10, 20, 30));
    const LOGBRUSH solid = {BS_SOLID, RGB(40, 50, 60), 0};
    HBRUSH brush = CreateBrushIndirect(&solid);
    LOGFONTA face;
    std::memset(&face, 0, sizeof face);
    face.lfHeight = 17;
    face.lfWeight = FW_BOLD;
    std::strcpy(face.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&face);
    HGDIOBJ oldPen = SelectObject(dc.get(), pen);
    HGDIOBJ oldBrush = SelectObject(dc.get(), brush);
    HGDIOBJ oldFont = SelectObject(dc.get(), font);

    Metafile metafile(recordMetafile([](HDC mf) { Rectangle(mf, 0, 0, 2, 2); }));
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    ASSERT_EQ(d.handle.pens.count, 1);
    EXPECT_TRUE(samePen(d.handle, 0, logPen(PS_DOT, 1, RGB(10, 20, 30))));
    ASSERT_EQ(d.handle.brushes.count, 1);
    EXPECT_TRUE(sameBrush(d.handle, 0, solid));
    ASSERT_EQ(d.handle.fonts.count, 1);
    auto* stored = static_cast<const VecFont*>(Ko_VecArrayGet(&d.handle.fonts, 0));
    EXPECT_EQ(stored->size, 68);
    EXPECT_EQ(stored->logFont.lfHeight, 17);
    EXPECT_EQ(stored->logFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(stored->logFont.lfFaceName, "Arial");
    EXPECT_EQ(static_cast<const VecPen*>(Ko_VecArrayGet(&d.handle.pens, 0))->size, 24);
    EXPECT_EQ(static_cast<const VecBrush*>(Ko_VecArrayGet(&d.handle.brushes, 0))->size,
              VEC_ARCH_SIZE(20, 24));

    // The context has its own objects selected again.
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), font);
    SelectObject(dc.get(), oldPen);
    SelectObject(dc.get(), oldBrush);
    SelectObject(dc.get(), oldFont);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
}

TEST(ImportRecorded, ColourRecordsAreLeftInTheReferenceContext) {
    ReferenceDC dc;
    SetTextColor(dc.get(), RGB(1, 1, 1));
    SetBkColor(dc.get(), RGB(2, 2, 2));
    Metafile metafile(recordMetafile([](HDC mf) {
        SetTextColor(mf, RGB(0, 0, 200));
        SetBkColor(mf, RGB(200, 0, 0));
        SetTextColor(mf, RGB(0, 120, 0));
    }));
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    EXPECT_EQ(d.handle.objects.count, 0);
    EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 120, 0));
    EXPECT_EQ(GetBkColor(dc.get()), RGB(200, 0, 0));
}

TEST(ImportRecorded, FontAndSelectionRecordsAloneGiveOnlyTheDefaults) {
    Metafile metafile(recordMetafile([](HDC dc) {
        HFONT font =
            CreateFontA(30, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SelectObject(dc, old);
        DeleteObject(font);
    }));
    const std::vector<WmfRecord> records = recordsOf(bitsOf(metafile.get()));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().function, META_CREATEFONTINDIRECT);
    vectest::TestDrawing d;
    ASSERT_EQ(import(d, metafile.get()), VEC_OK);
    EXPECT_EQ(d.handle.objects.count, 0);
    EXPECT_EQ(d.handle.vertices.count, 0);
    EXPECT_EQ(d.handle.pens.count, 1);
    EXPECT_EQ(d.handle.brushes.count, 1);
    EXPECT_EQ(d.handle.fonts.count, 1);
    EXPECT_EQ(d.handle.is3D, 0);
}

// Under this platform TextOutA records an extended text record, which the import passes over.
TEST(ImportRecorded, RecordsItDoesNotKnowArePassedOver) {
    Metafile metafile(recordMetafile([](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 500, 500, nullptr);
        SetViewportExtEx(dc, 50, 50, nullptr);
        SetWindowOrgEx(dc, 100, 100, nullptr);
        IntersectClipRect(dc, 0, 0, 10, 10);
        TextOutA(dc, 10, 20, "abc", 3);
        const POINT points[4] = {{0, 0}, {5, 5}, {10, 0}, {15, 5}};
        PolyBezier(dc, points, 4);
        Chord(dc, 0, 0, 10, 10, 10, 5, 0, 5);
        MoveToEx(dc, 3, 4, nullptr);
        LineTo(dc, 5, 6);
    }));
    vectest::TestDrawing d;
    ASSERT_EQ(import(d, metafile.get()), VEC_OK);
    // No mapping record is applied: the line keeps the record's logical units.
    EXPECT_EQ(describeObjects(d.handle), Strings{"line (3,-4) (5,-6) pen 0"});
}

TEST(ImportRecorded, NullArgumentsAreRefusedAndTouchNothing) {
    Metafile metafile(recordMetafile([](HDC dc) { LineTo(dc, 1, 1); }));
    ReferenceDC dc;
    vectest::TestDrawing d;
    ASSERT_EQ(vectest::addLine(&d.handle, vectest::pt(1, 2), vectest::pt(3, 4)), VEC_OK);
    EXPECT_EQ(Ko_VecConvertFromWMF(dc.get(), nullptr, metafile.get()), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecConvertFromEMF(dc.get(), nullptr, reinterpret_cast<HENHMETAFILE>(1)),
              VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecConvertFromEMF(dc.get(), &d.handle, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(describeObjects(d.handle), Strings{"line (1,2) (3,4) pen 0"});
}

// The import of a metafile with many points shares equal points as the add functions do.
TEST(ImportRecorded, PointsAreSharedAsTheAddFunctionsShareThem) {
    std::vector<POINT> points;
    for (int i = 0; i < 3000; ++i) points.push_back(POINT{(i * 37) % 101, (i * 53) % 97});
    Metafile metafile(recordMetafile([&](HDC dc) {
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        Rectangle(dc, 0, 0, 50, 50);
        Ellipse(dc, -0, 0, 100, 100);
    }));
    vectest::TestDrawing imported;
    ASSERT_EQ(import(imported, metafile.get()), VEC_OK);

    // The same objects through the exports, which scan for equal points.
    vectest::TestDrawing built;
    VecPen pen = vectest::solidPen();
    const int32_t p = Ko_VecAddPen(&built.handle, &pen);
    const VecBrush brush = vectest::solidBrush();
    const int32_t b = Ko_VecAddBrush(&built.handle, &brush);
    auto at = [&](size_t i) {
        return vectest::pt(static_cast<float>(points[i].x), 0.0f - points[i].y);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(vectest::addLine(&built.handle, at(i), at((i + 1) % points.size()), p), VEC_OK);
    }
    ASSERT_EQ(vectest::addPolygon(&built.handle, vectest::pt(0, 0), vectest::pt(50, 0),
                                  vectest::pt(50, -50), vectest::pt(0, -50), p, b),
              VEC_OK);
    ASSERT_EQ(vectest::addEllipse(&built.handle, vectest::pt(50, -50), 50, 50, p, b), VEC_OK);

    EXPECT_EQ(vectest::vertexReferences(imported.handle), vectest::vertexReferences(built.handle));
    ASSERT_EQ(imported.handle.vertices.count, built.handle.vertices.count);
    for (int32_t i = 0; i < built.handle.vertices.count; ++i) {
        const VecPoint a = pointAt(imported.handle, i), e = pointAt(built.handle, i);
        ASSERT_TRUE(a.x == e.x && a.y == e.y && a.z == e.z && a.useCount == e.useCount)
            << "vertex " << i;
    }
    EXPECT_TRUE(vectest::drawingIsConsistent(imported.handle, vectest::Uses::exactVertices));
}

}  // namespace recorded
}  // namespace

namespace {
namespace text {

using vectest::objectAt;

// The extent of `text` in the font `face` describes, measured in a context like the import's.
SIZE measured(const LOGFONTA& face, const std::string& text) {
    ReferenceDC dc;
    HFONT font = CreateFontIndirectA(&face);
    HGDIOBJ old = SelectObject(dc.get(), font);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc.get(), old);
    DeleteObject(font);
    return size;
}

LOGFONTA selectedFont(HDC dc) {
    LOGFONTA face;
    std::memset(&face, 0, sizeof face);
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
    return face;
}

TEST(ImportText, IsPlacedAtTheCoordinatesAfterItsPaddedString) {
    for (const std::string text : {"abc", "abcd", "a", "", "Hello, world"}) {
        SCOPED_TRACE("'" + text + "'");
        Metafile metafile(
            metafileFromBytes(WmfBytes(0)
                                  .record(META_SETTEXTCOLOR, {0x00FF, 0x0000})  // red
                                  .record(META_SETTEXTCOLOR, {0x0000, 0x0012})  // the last counts
                                  .textOut(10, 20, text)
                                  .record(META_LINETO, {7, 5})
                                  .bytes()));
        ASSERT_NE(metafile.get(), nullptr);
        ReferenceDC dc;
        const LOGFONTA face = selectedFont(dc.get());
        vectest::TestDrawing d;
        ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
        ASSERT_EQ(d.handle.objects.count, 2);
        auto* t = objectAt<VecTextObject>(d.handle, 0);
        ASSERT_EQ(t->type, VEC_TEXT);
        EXPECT_STREQ(t->text, text.c_str());  // the padding byte is not part of it
        const VecPoint at = pointAt(d.handle, t->positionVertex);
        EXPECT_EQ(at.x, 10.0f);
        EXPECT_EQ(at.y, -20.0f);
        EXPECT_EQ(at.z, 0.0f);
        EXPECT_EQ(t->color, RGB(0, 0, 0x12));
        EXPECT_EQ(t->font, 0);
        EXPECT_EQ(t->textValue, 0);
        EXPECT_EQ(t->angle, 0);
        const SIZE size = measured(face, text);
        EXPECT_EQ(t->extent.x, static_cast<float>(size.cx));
        EXPECT_EQ(t->extent.y, static_cast<float>(size.cy));
        EXPECT_EQ(t->extent.z, 0.0f);
        // A text leaves the pen position where it was.
        EXPECT_EQ(describeObjects(d.handle)[1], "line (0,0) (5,-7) pen 0");
        EXPECT_TRUE(vectest::drawingIsConsistent(d.handle, vectest::Uses::exactVertices));
        EXPECT_EQ(d.handle.is3D, 0);
    }
}

TEST(ImportText, TakesItsColourFromTheReferenceContextWithoutAColourRecord) {
    ReferenceDC dc;
    SetTextColor(dc.get(), RGB(3, 4, 5));
    Metafile metafile(metafileFromBytes(WmfBytes(0).textOut(1, 2, "x").bytes()));
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    ASSERT_EQ(d.handle.objects.count, 1);
    EXPECT_EQ(objectAt<VecTextObject>(d.handle, 0)->color, RGB(3, 4, 5));
}

// Every text gets the reference context's font; its escapement gives the angle in whole degrees,
// truncated toward zero, and the text is measured in it.
TEST(ImportText, AngleAndExtentComeFromTheReferenceFont) {
    struct Case {
        LONG escapement;
        int32_t angle;
    };
    for (const Case c : {Case{455, 45}, Case{-455, -45}, Case{900, 90}, Case{9, 0}}) {
        SCOPED_TRACE(c.escapement);
        LOGFONTA face;
        std::memset(&face, 0, sizeof face);
        face.lfHeight = 40;
        face.lfEscapement = c.escapement;
        face.lfOrientation = c.escapement;
        std::strcpy(face.lfFaceName, "Arial");
        HFONT font = CreateFontIndirectA(&face);
        ReferenceDC dc;
        HGDIOBJ old = SelectObject(dc.get(), font);
        const LOGFONTA selected = selectedFont(dc.get());

        Metafile metafile(
            metafileFromBytes(WmfBytes(0)
                                  .record(META_CREATEFONTINDIRECT, {12, 0, 0, 0, 400, 0, 0, 0, 0})
                                  .record(META_SELECTOBJECT, {0})
                                  .textOut(-5, -6, "Wide text")
                                  .bytes()));
        vectest::TestDrawing d;
        ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
        ASSERT_EQ(d.handle.objects.count, 1);
        auto* t = objectAt<VecTextObject>(d.handle, 0);
        EXPECT_EQ(t->angle, c.angle);
        const SIZE size = measured(selected, "Wide text");
        EXPECT_EQ(t->extent.x, static_cast<float>(size.cx));
        EXPECT_EQ(t->extent.y, static_cast<float>(size.cy));
        const VecPoint at = pointAt(d.handle, t->positionVertex);
        EXPECT_EQ(at.x, -5.0f);
        EXPECT_EQ(at.y, 6.0f);
        ASSERT_EQ(d.handle.fonts.count, 1);
        // The context has its own font selected again.
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), font);
        SelectObject(dc.get(), old);
        DeleteObject(font);
    }
}

// A zero inside the counted bytes ends the string the text object keeps.
TEST(ImportText, AZeroInsideTheStringEndsIt) {
    Metafile metafile(
        metafileFromBytes(WmfBytes(0).textOut(0, 0, std::string("ab\0cd", 5)).bytes()));
    ReferenceDC dc;
    const LOGFONTA face = selectedFont(dc.get());
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    ASSERT_EQ(d.handle.objects.count, 1);
    auto* t = objectAt<VecTextObject>(d.handle, 0);
    EXPECT_STREQ(t->text, "ab");
    EXPECT_EQ(t->extent.x, static_cast<float>(measured(face, "ab").cx));
}

}  // namespace text
}  // namespace
