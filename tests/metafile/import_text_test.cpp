// Tests of the text record of the metafile import, over records built by hand (this platform
// records text as extended text records, which the import passes over): where the text goes
// after its padded string, its colour, its measured extent and its angle from the reference
// device context's font, and a font that cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metafile/metafile_helpers.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"

namespace {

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
        Metafile metafile(WmfBuilder()
                              .record(META_SETTEXTCOLOR, {0x00FF, 0x0000})  // red
                              .record(META_SETTEXTCOLOR, {0x0000, 0x0012})  // the last counts
                              .textOut(10, 20, text)
                              .record(META_LINETO, {7, 5})
                              .metafile());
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
    Metafile metafile(WmfBuilder().textOut(1, 2, "x").metafile());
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

        Metafile metafile(WmfBuilder()
                              .record(META_CREATEFONTINDIRECT, {12, 0, 0, 0, 400, 0, 0, 0, 0})
                              .record(META_SELECTOBJECT, {0})
                              .textOut(-5, -6, "Wide text")
                              .metafile());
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
    Metafile metafile(WmfBuilder().textOut(0, 0, std::string("ab\0cd", 5)).metafile());
    ReferenceDC dc;
    const LOGFONTA face = selectedFont(dc.get());
    vectest::TestDrawing d;
    ASSERT_EQ(Ko_VecConvertFromWMF(dc.get(), &d.handle, metafile.get()), VEC_OK);
    ASSERT_EQ(d.handle.objects.count, 1);
    auto* t = objectAt<VecTextObject>(d.handle, 0);
    EXPECT_STREQ(t->text, "ab");
    EXPECT_EQ(t->extent.x, static_cast<float>(measured(face, "ab").cx));
}

}  // namespace
