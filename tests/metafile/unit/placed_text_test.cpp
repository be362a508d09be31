// Text records of both formats through Ko_VecImportMetafile as placed texts: the string as
// UTF-16, the reference point, the alignment, the font's height and directions and the file's
// advances in drawing units, unrounded; the opaque rectangle as a path under the text and the
// clipping rectangle as a clip around it. The enhanced metafiles' frame is 1000 by 1000
// recording pixels fitted into the 800-pixel view, a logical point (x, y) at (0.8 x, -0.8 y);
// the Windows metafiles' placeable box puts one logical unit on a pixel, (x, y) at (x, -y).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"

namespace {

using vectest::EmfBytes;
using vectest::floatWord;
using vectest::Imported;
using vectest::stringWords;
using vectest::wideWords;
using vectest::WmfBytes;

enum : uint32_t {
    kSetBkMode = 18,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kSetWorldTransform = 35,
    kSelectObject = 37,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kSmallTextOut = 108,
};
enum : uint16_t {
    kWmfSetBkMode = 0x0102,
    kWmfSetTextAlign = 0x012E,
    kWmfSetWindowExt = 0x020C,
    kWmfSelectObject = 0x012D,
    kWmfCreateFont = 0x02FB,
    kWmfTextOut = 0x0521,
    kWmfExtTextOut = 0x0A32,
};
constexpr uint32_t kOpaqueRect = 0x0002, kClipped = 0x0004, kNoRect = 0x0100, kSmallChars = 0x0200,
                   kPdy = 0x2000;
constexpr COLORREF kGreen = 0x00FF00;

uint32_t u(int v) {
    return static_cast<uint32_t>(v);
}

// EXTCREATEFONTINDIRECTW at slot 1, selected.
EmfBytes& emfFont(EmfBytes& e, int height, uint8_t charSet = 0, int escapement = 0) {
    std::vector<uint32_t> words = {
        1, u(height), 0, u(escapement), u(escapement), 700, uint32_t{1} | uint32_t{charSet} << 24,
        0};
    std::u16string face = u"Arial";
    face.resize(32, u'\0');
    for (uint32_t w : wideWords(face)) words.push_back(w);
    return e.record(kExtCreateFontIndirectW, words).record(kSelectObject, {1});
}

// EXTTEXTOUTW or EXTTEXTOUTA of one string, in this graphics mode, with advances (pairs under
// ETO_PDY) and the rectangle, (300, 300)-(400, 350) unless given.
EmfBytes& emfText(EmfBytes& e, int x, int y, const std::u16string& text, uint32_t options = 0,
                  const std::vector<int>& dx = {}, bool wide = true, uint32_t mode = 1,
                  const std::vector<int>& rect = {300, 300, 400, 350}) {
    const uint32_t stringAt = 76;
    const uint32_t stringBytes = static_cast<uint32_t>(text.size()) * (wide ? 2 : 1);
    const uint32_t dxAt = dx.empty() ? 0 : stringAt + (stringBytes + 3) / 4 * 4;
    // The bounds, the mode and scales, then the EMRTEXT.
    std::vector<uint32_t> words = {0, 0, 0, 0, mode, floatWord(1), floatWord(1)};
    for (uint32_t w : {u(x), u(y), u(int(text.size())), stringAt, options, u(rect[0]), u(rect[1]),
                       u(rect[2]), u(rect[3]), dxAt}) {
        words.push_back(w);
    }
    if (wide) {
        for (uint32_t w : wideWords(text)) words.push_back(w);
    } else {
        std::vector<uint32_t> packed((text.size() + 3) / 4, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            packed[i / 4] |= uint32_t(text[i] & 0xFF) << (8 * (i % 4));
        }
        words.insert(words.end(), packed.begin(), packed.end());
    }
    for (int d : dx) words.push_back(u(d));
    return e.record(wide ? kExtTextOutW : kExtTextOutA, words);
}

// CREATEFONTINDIRECT of a bold Arial, selected into slot 0.
WmfBytes& wmfFont(WmfBytes& w, int height, int escapement = 0) {
    std::vector<uint16_t> p = {static_cast<uint16_t>(height),
                               0,
                               static_cast<uint16_t>(escapement),
                               static_cast<uint16_t>(escapement),
                               700,
                               1,
                               0,
                               0,
                               0x2000};
    std::string face = "Arial";
    face.resize(32, '\0');
    for (uint16_t word : stringWords(face)) p.push_back(word);
    return w.record(kWmfCreateFont, p).record(kWmfSelectObject, {0});
}

WmfBytes wmfPicture() {
    WmfBytes w;
    w.placeable(0, 0, 800, 800);
    return w;
}

// META_EXTTEXTOUT at (x, y) with no rectangle, and advances when given.
WmfBytes& wmfText(WmfBytes& w, int x, int y, const std::string& text,
                  const std::vector<int>& dx = {}) {
    std::vector<uint16_t> p = {static_cast<uint16_t>(y), static_cast<uint16_t>(x),
                               static_cast<uint16_t>(text.size()), 0};
    for (uint16_t word : stringWords(text)) p.push_back(word);
    for (int d : dx) p.push_back(static_cast<uint16_t>(d));
    return w.record(kWmfExtTextOut, p);
}

// A placed text as imported.
struct Placed {
    VecPoint at{};
    std::u16string text;
    std::vector<float> advances;
    float height = 0, width = 0;
    int32_t align = -1, escapement = -1, orientation = -1;
    COLORREF color = 0;
    LOGFONTA font{};
};

struct Result {
    std::vector<Placed> texts;
    std::vector<int32_t> types;  // every object's, the frame's marks left out
    std::vector<int32_t> clips;  // the clip objects' operations
    VecImportReport report{};
};

Result importTexts(const std::vector<uint8_t>& bytes, int32_t flags = 0) {
    Result r;
    Imported drawing;
    r.report.size = sizeof r.report;
    EXPECT_EQ(vectest::importBytes(bytes, &drawing.handle, &r.report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    const VecHandle& h = drawing.handle;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        if (object->type == VEC_TEXT &&
            reinterpret_cast<const VecTextObject*>(object)->text[0] == '\0') {
            continue;  // a mark of the frame
        }
        r.types.push_back(object->type);
        if (object->type == VEC_CLIP) {
            r.clips.push_back(reinterpret_cast<const VecClipObject*>(object)->operation);
        }
        if (object->type != VEC_PLACED_TEXT) continue;
        const auto* t = reinterpret_cast<const VecPlacedTextObject*>(object);
        Placed p;
        p.at = *static_cast<const VecPoint*>(Ko_VecArrayGet(&h.vertices, t->positionVertex));
        const uint16_t* units = VEC_TEXT_RUN_TEXT(t->run);
        p.text.assign(units, units + t->run->length);
        const float* advances = VEC_TEXT_RUN_ADVANCES(t->run);
        p.advances.assign(advances, advances + t->run->advanceCount);
        p.height = t->height;
        p.width = t->width;
        p.align = t->align;
        p.escapement = t->escapement;
        p.orientation = t->orientation;
        p.color = t->color;
        p.font = static_cast<const VecFont*>(Ko_VecArrayGet(&h.fonts, t->font))->logFont;
        r.texts.push_back(p);
    }
    return r;
}

void expectAdvances(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
}

TEST(PlacedText, TextRecordsBecomePlacedTexts) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::u16string text;
        std::vector<float> advances;  // empty: the font's own
        float x, y;                   // the reference point
        float height;
        int32_t align, escapement, orientation;
    };
    auto emf = [](int height, uint8_t charSet, int escapement,
                  const std::function<void(EmfBytes&)>& draw) {
        EmfBytes e;
        emfFont(e, height, charSet, escapement);
        draw(e);
        return e.bytes();
    };
    auto wmf = [](int height, int escapement, const std::function<void(WmfBytes&)>& draw) {
        WmfBytes w = wmfPicture();
        wmfFont(w, height, escapement);
        draw(w);
        return w.bytes();
    };
    const Case cases[] = {
        {"wide, the font's advances",
         emf(-40, 0, 0, [](EmfBytes& e) { emfText(e, 100, 200, u"Hi \u20AC\u4E2D"); }),
         u"Hi \u20AC\u4E2D",
         {},
         80,
         -160,
         -32,
         0,
         0,
         0},
        {"wide, the file's advances scaled to the drawing",
         emf(-40, 0, 0,
             [](EmfBytes& e) {
                 emfText(e, 100, 200, u"ab", 0, {51, 7});
             }),
         u"ab",
         {40.8f, 5.6f},
         80,
         -160,
         -32,
         0,
         0,
         0},
        {"bytes in the Cyrillic code page",
         emf(-40, 204, 0, [](EmfBytes& e) { emfText(e, 0, 0, u"\u00C0\u00FF", 0, {}, false); }),
         u"\u0410\u044F",
         {},
         0,
         0,
         -32,
         0,
         0,
         0},
        {"bytes in the symbol set",
         emf(-40, 2, 0, [](EmfBytes& e) { emfText(e, 0, 0, u"a\u00B7", 0, {}, false); }),
         u"a\u00B7",
         {},
         0,
         0,
         -32,
         0,
         0,
         0},
        {"a zero becomes a space",
         emf(-40, 0, 0, [](EmfBytes& e) { emfText(e, 0, 0, std::u16string(u"a\0b", 3)); }),
         u"a b",
         {},
         0,
         0,
         -32,
         0,
         0,
         0},
        {"centred on the baseline",
         emf(-40, 0, 0,
             [](EmfBytes& e) {
                 e.record(kSetTextAlign, {30});
                 emfText(e, 500, 500, u"c");
             }),
         u"c",
         {},
         400,
         -400,
         -32,
         30,
         0,
         0},
        {"right and bottom",
         emf(-40, 0, 0,
             [](EmfBytes& e) {
                 e.record(kSetTextAlign, {10});
                 emfText(e, 500, 500, u"r");
             }),
         u"r",
         {},
         400,
         -400,
         -32,
         10,
         0,
         0},
        {"a cell height, not whole in the drawing",
         emf(33, 0, 0, [](EmfBytes& e) { emfText(e, 0, 0, u"h"); }),
         u"h",
         {},
         0,
         0,
         26.4f,
         0,
         0,
         0},
        {"escaped",
         emf(-40, 0, 450, [](EmfBytes& e) { emfText(e, 0, 0, u"e"); }),
         u"e",
         {},
         0,
         0,
         -32,
         0,
         450,
         450},
        {"turned by the world transform in the advanced mode",
         emf(-40, 0, 0,
             [](EmfBytes& e) {
                 e.record(kSetWorldTransform, {floatWord(0), floatWord(1), floatWord(-1),
                                               floatWord(0), floatWord(500), floatWord(0)});
                 emfText(e, 100, 100, u"up", 0, {}, true, 2);
             }),
         u"up",
         {},
         320,
         -80,
         -32,
         0,
         2700,
         2700},
        {"not turned by it in the compatible mode",
         emf(-40, 0, 0,
             [](EmfBytes& e) {
                 e.record(kSetWorldTransform, {floatWord(0), floatWord(1), floatWord(-1),
                                               floatWord(0), floatWord(500), floatWord(0)});
                 emfText(e, 100, 100, u"up", 0, {}, true, 1);
             }),
         u"up",
         {},
         320,
         -80,
         -32,
         0,
         0,
         0},
        {"TEXTOUT",
         wmf(-20, 0,
             [](WmfBytes& w) {
                 w.record(kWmfTextOut, {2, 'a' | 'b' << 8, 30, 10});
             }),
         u"ab",
         {},
         10,
         -30,
         -20,
         0,
         0,
         0},
        {"EXTTEXTOUT with advances",
         wmf(-20, 0,
             [](WmfBytes& w) {
                 wmfText(w, 10, 30, "abc", {30, 10, 5});
             }),
         u"abc",
         {30, 10, 5},
         10,
         -30,
         -20,
         0,
         0,
         0},
        {"a window of other units: sizes unrounded",
         wmf(-27, 0,
             [](WmfBytes& w) {
                 w.record(kWmfSetWindowExt, {1000, 1000});
                 wmfText(w, 100, 100, "ab", {33, 17});
             }),
         u"ab",
         {26.4f, 13.6f},
         80,
         -80,
         -21.6f,
         0,
         0,
         0},
        {"escaped under a window of y up: turned the other way",
         wmf(-20, 450,
             [](WmfBytes& w) {
                 w.record(kWmfSetWindowExt, {-800, 800});
                 wmfText(w, 10, -10, "y");
             }),
         u"y",
         {},
         10,
         -10,
         -20,
         0,
         3150,
         3150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = importTexts(c.bytes);
        ASSERT_EQ(r.texts.size(), 1u);
        const Placed& t = r.texts[0];
        EXPECT_EQ(t.text, c.text);
        expectAdvances(t.advances, c.advances);
        EXPECT_NEAR(t.at.x, c.x, 1e-3);
        EXPECT_NEAR(t.at.y, c.y, 1e-3);
        EXPECT_NEAR(t.height, c.height, 1e-3);
        EXPECT_EQ(t.width, 0);
        EXPECT_EQ(t.align, c.align);
        EXPECT_EQ(t.escapement, c.escapement);
        EXPECT_EQ(t.orientation, c.orientation);
        EXPECT_STREQ(t.font.lfFaceName, "Arial");
        EXPECT_EQ(t.font.lfWeight, 700);
        EXPECT_EQ(t.font.lfItalic, 1);
        EXPECT_EQ(t.font.lfHeight, 0);  // the placed text's own height holds
        EXPECT_EQ(r.report.approximated, 0);
    }
}

// EMR_SMALLTEXTOUT at (x, y): the rectangle (300, 300)-(400, 350) unless ETO_NO_RECT, the
// string in bytes (the low bytes of its units) with ETO_SMALL_CHARS, else in UTF-16.
EmfBytes& smallText(EmfBytes& e, int x, int y, const std::u16string& text, uint32_t options) {
    std::vector<uint32_t> words = {u(x), u(y),         u(int(text.size())), options,
                                   1,    floatWord(1), floatWord(1)};
    if ((options & kNoRect) == 0) words.insert(words.end(), {300, 300, 400, 350});
    if ((options & kSmallChars) != 0) {
        std::vector<uint32_t> packed((text.size() + 3) / 4, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            packed[i / 4] |= uint32_t(text[i] & 0xFF) << (8 * (i % 4));
        }
        words.insert(words.end(), packed.begin(), packed.end());
    } else {
        for (uint32_t w : wideWords(text)) words.push_back(w);
    }
    return e.record(kSmallTextOut, words);
}

TEST(PlacedText, SmallTextRecordsArePlacedTextsToo) {
    struct Case {
        const char* name;
        uint32_t options;
        std::u16string text;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"bytes, no rectangle", kSmallChars | kNoRect, u"caf\u00E9", {VEC_PLACED_TEXT}},
        {"UTF-16, no rectangle", kNoRect, u"\u0416\u20AC", {VEC_PLACED_TEXT}},
        {"bytes with an opaque rectangle",
         kSmallChars | kOpaqueRect,
         u"box",
         {VEC_PATH, VEC_PLACED_TEXT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        emfFont(e, -40);
        e.record(kSetBkMode, {1});
        smallText(e, 310, 340, c.text, c.options);
        const Result r = importTexts(e.bytes());
        EXPECT_EQ(r.types, c.types);
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].text, c.text);
        EXPECT_NEAR(r.texts[0].at.x, 248, 1e-3);
        EXPECT_NEAR(r.texts[0].at.y, -272, 1e-3);
        EXPECT_TRUE(r.texts[0].advances.empty());
        EXPECT_EQ(r.report.passedOver, 0);
        EXPECT_EQ(r.report.malformed, 0);
    }
    // A string past the record's end is malformed; the specified kinds pass the record over.
    EmfBytes cut;
    emfFont(cut, -40);
    cut.record(kSmallTextOut, {0, 0, 50, kSmallChars | kNoRect, 1, floatWord(1), floatWord(1)});
    const Result r = importTexts(cut.bytes());
    EXPECT_TRUE(r.texts.empty());
    EXPECT_EQ(r.report.malformed, 1);
    EmfBytes plain;
    emfFont(plain, -40);
    smallText(plain, 310, 340, u"abc", kSmallChars | kNoRect);
    const Result specified = importTexts(plain.bytes(), VEC_IMPORT_SPECIFIED_KINDS);
    EXPECT_TRUE(specified.types.empty());
    EXPECT_EQ(specified.report.passedOver, 1);
}

TEST(PlacedText, TheFontKeepsItsStyleAndCharacterSet) {
    EmfBytes e;
    emfFont(e, -40, 204);
    e.record(kSetTextColor, {0x123456});
    emfText(e, 0, 0, u"\u0416");
    const Result r = importTexts(e.bytes());
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].font.lfCharSet, 204);
    EXPECT_EQ(r.texts[0].font.lfPitchAndFamily, 0);
    EXPECT_EQ(r.texts[0].color, 0x123456u);
    EXPECT_EQ(r.texts[0].text, u"\u0416");  // the record's own, not a code page's
}

TEST(PlacedText, VerticalStepsStartARunAtTheirCharacter) {
    // ETO_PDY pairs: "ab" on the baseline, then 25 logical units down for "c", and back.
    EmfBytes e;
    emfFont(e, -40);
    emfText(e, 100, 100, u"abcd", kPdy, {50, 0, 50, 25, 50, -25, 10, 0});
    const Result r = importTexts(e.bytes());
    ASSERT_EQ(r.texts.size(), 3u);
    EXPECT_EQ(r.texts[0].text, u"ab");
    EXPECT_EQ(r.texts[1].text, u"c");
    EXPECT_EQ(r.texts[2].text, u"d");
    expectAdvances(r.texts[0].advances, {40, 40});
    EXPECT_NEAR(r.texts[0].at.x, 80, 1e-3);
    EXPECT_NEAR(r.texts[1].at.x, 160, 1e-3);
    EXPECT_NEAR(r.texts[1].at.y, r.texts[0].at.y - 20, 1e-3);
    EXPECT_NEAR(r.texts[2].at.x, 200, 1e-3);
    EXPECT_NEAR(r.texts[2].at.y, r.texts[0].at.y, 1e-3);

    // Centred, the whole string is placed about the point, each run from its left end.
    EmfBytes centred;
    emfFont(centred, -40);
    centred.record(kSetTextAlign, {6 | 24});
    emfText(centred, 500, 100, u"ab", kPdy, {50, 25, 50, 0});
    const Result c = importTexts(centred.bytes());
    ASSERT_EQ(c.texts.size(), 2u);
    EXPECT_NEAR(c.texts[0].at.x, 400 - 40, 1e-3);
    EXPECT_NEAR(c.texts[1].at.x, 400, 1e-3);
    EXPECT_EQ(c.texts[0].align, VEC_ALIGN_BASELINE);
    // A step after the last character moves nothing that is drawn: one run.
    EmfBytes last;
    emfFont(last, -40);
    emfText(last, 100, 100, u"ab", kPdy, {50, 0, 50, 25});
    EXPECT_EQ(importTexts(last.bytes()).texts.size(), 1u);
}

TEST(PlacedText, TheOpaqueRectangleIsAPathUnderTheTextAndTheClipIsAroundIt) {
    struct Case {
        const char* name;
        uint32_t options;
        uint32_t backgroundMode;
        std::vector<int32_t> types;
        std::vector<int32_t> clips;
    };
    const std::vector<int32_t> scoped = {VEC_CLIP_SAVE, VEC_CLIP_INTERSECT, VEC_CLIP_RESTORE};
    const Case cases[] = {
        {"opaque", kOpaqueRect, 1, {VEC_PATH, VEC_PLACED_TEXT}, {}},
        {"clipped", kClipped, 1, {VEC_CLIP, VEC_CLIP, VEC_PLACED_TEXT, VEC_CLIP}, scoped},
        {"both",
         kOpaqueRect | kClipped,
         1,
         {VEC_CLIP, VEC_CLIP, VEC_PATH, VEC_PLACED_TEXT, VEC_CLIP},
         scoped},
        {"clipped over an opaque background: its box is clipped too",
         kClipped,
         2,
         {VEC_CLIP, VEC_CLIP, VEC_PATH, VEC_PLACED_TEXT, VEC_CLIP},
         scoped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        emfFont(e, -40);
        e.record(kSetBkMode, {c.backgroundMode}).record(kSetBkColor, {kGreen});
        emfText(e, 310, 340, u"in", c.options);
        const Result r = importTexts(e.bytes());
        EXPECT_EQ(r.types, c.types);
        EXPECT_EQ(r.clips, c.clips);
        EXPECT_EQ(r.report.approximated, 0);
    }

    // A rectangle past the view is cut to it, as every fill is, and does not widen the drawing.
    EmfBytes wide;
    emfFont(wide, -40);
    emfText(wide, 310, 340, u"in", kOpaqueRect | kClipped, {}, true, 1, {-5000, -5000, 9000, 9000});
    Imported drawing;
    ASSERT_EQ(vectest::importBytes(wide.bytes(), &drawing.handle), VEC_OK);
    for (int32_t i = 0; i < drawing.handle.vertices.count; ++i) {
        const auto* p = static_cast<const VecPoint*>(Ko_VecArrayGet(&drawing.handle.vertices, i));
        EXPECT_TRUE(p->x >= -1 && p->x <= 801 && p->y >= -801 && p->y <= 1) << p->x << " " << p->y;
    }

    // The rectangle alone, with no string, still paints; the clip has nothing to clip.
    EmfBytes empty;
    emfFont(empty, -40);
    emfText(empty, 310, 340, u"", kOpaqueRect | kClipped);
    EXPECT_EQ(importTexts(empty.bytes()).types, std::vector<int32_t>{VEC_PATH});
}

TEST(PlacedText, AnOpaqueBackgroundPaintsTheTextsBox) {
    EmfBytes e;
    emfFont(e, -40);
    e.record(kSetBkMode, {2}).record(kSetBkColor, {kGreen});
    emfText(e, 100, 100, u"box", 0, {50, 50, 50});
    Imported drawing;
    ASSERT_EQ(vectest::importBytes(e.bytes(), &drawing.handle), VEC_OK);
    const VecHandle& h = drawing.handle;
    const VecPathObject* path = nullptr;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        if (object->type == VEC_PATH) path = reinterpret_cast<const VecPathObject*>(object);
    }
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->pointCount, 4);
    float left = 1e9f, right = -1e9f;
    for (int k = 0; k < 4; ++k) {
        const auto* p =
            static_cast<const VecPoint*>(Ko_VecArrayGet(&h.vertices, path->vertexIndices[k]));
        left = std::min(left, p->x);
        right = std::max(right, p->x);
    }
    EXPECT_NEAR(left, 80, 1e-3);
    EXPECT_NEAR(right, 80 + 120, 1e-3);  // the advances' sum
    EXPECT_EQ(
        static_cast<const VecBrush*>(Ko_VecArrayGet(&h.brushes, path->brush))->logBrush.lbColor,
        kGreen);
}

TEST(PlacedText, UpdatingThePositionPlacesEachTextAfterTheLast) {
    struct Case {
        const char* name;
        uint32_t align;
        float second;  // the second text's reference x
    };
    const Case cases[] = {
        {"left", 1, 100 + 30 + 10},
        {"right, the position going back", 1 | 2, 100 - 30 - 10},
        {"centred, the position staying", 1 | 6, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = wmfPicture();
        wmfFont(w, -20);
        w.record(kWmfSetBkMode, {1}).record(kWmfSetTextAlign, {int(c.align)});
        // The position starts at (100, 50); the records' own points are not read.
        w.record(0x0214, {50, 100});
        wmfText(w, 0, 0, "ab", {30, 10});
        wmfText(w, 0, 0, "c", {7});
        const Result r = importTexts(w.bytes());
        ASSERT_EQ(r.texts.size(), 2u);
        EXPECT_NEAR(r.texts[0].at.x, 100, 1e-3);
        EXPECT_NEAR(r.texts[1].at.x, c.second, 1e-3);
        EXPECT_NEAR(r.texts[1].at.y, -50, 1e-3);
    }
}

// A text wholly outside the view is left out; one reaching well past its edge is cut there,
// under a clip of the view's box, as the platform's device cuts it.
TEST(PlacedText, WhatTheViewNeverShowsIsLeftOutAndWhatReachesPastItIsCutAtItsEdge) {
    const std::vector<int32_t> alone = {VEC_PLACED_TEXT};
    const std::vector<int32_t> cut = {VEC_CLIP, VEC_CLIP, VEC_PLACED_TEXT, VEC_CLIP};
    const std::vector<int32_t> scoped = {VEC_CLIP_SAVE, VEC_CLIP_INTERSECT, VEC_CLIP_RESTORE};
    struct Case {
        const char* name;
        int x, y;
        int32_t flags;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"inside", 100, 100, 0, alone},
        {"wholly right of the view", 5000, 100, 0, {}},
        {"kept outside on request, uncut", 5000, 100, VEC_IMPORT_KEEP_OUTSIDE, alone},
        {"reaching in from the left", -20, 100, 0, cut},
        {"reaching out at the right", 790, 100, 0, cut},
        {"reaching above the top", 100, -10, 0, cut},
        {"reaching below the bottom", 100, 795, 0, cut},
        // Its box past the view by less than a quarter of its height, which glyphs leave empty.
        {"barely reaching above the top", 100, -4, 0, alone},
        {"reaching past on request, uncut", -20, 100, VEC_IMPORT_KEEP_OUTSIDE, alone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w = wmfPicture();
        wmfFont(w, -20);
        w.record(kWmfSetBkMode, {1});
        wmfText(w, c.x, c.y, "far");
        const std::vector<uint8_t> bytes = w.bytes();
        const Result r = importTexts(bytes, c.flags);
        EXPECT_EQ(r.types, c.types);
        EXPECT_EQ(r.clips, c.types == cut ? scoped : std::vector<int32_t>{});
        if (c.types != cut) continue;
        // The clip is the view's box, (0, 0)-(800, -800) in the drawing.
        Imported drawing;
        ASSERT_EQ(vectest::importBytes(bytes, &drawing.handle), VEC_OK);
        const VecHandle& h = drawing.handle;
        for (int32_t i = 0; i < h.objects.count; ++i) {
            const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
            if (object->type != VEC_CLIP) continue;
            const auto* clip = reinterpret_cast<const VecClipObject*>(object);
            if (clip->operation != VEC_CLIP_INTERSECT) continue;
            ASSERT_EQ(clip->pointCount, 4);
            for (int32_t k = 0; k < 4; ++k) {
                const auto* p = static_cast<const VecPoint*>(
                    Ko_VecArrayGet(&h.vertices, clip->vertexIndices[k]));
                EXPECT_TRUE((p->x == 0 || p->x == 800) && (p->y == 0 || p->y == -800))
                    << p->x << " " << p->y;
            }
        }
    }
}

// The view fits a frame into whole and even pixels, the platform into the nearest whole ones:
// a frame of 3872 by 992 is 800 by 204 in the view and 800 by 205 in the platform's playback.
// A text's height follows the platform's, so that it takes the font the platform's playback
// makes (the 79-pixel one here, not the 78-pixel one).
TEST(PlacedText, TheHeightFollowsThePlatformsFitOfTheFrame) {
    struct Case {
        const char* name;
        int right, bottom;
        float height;  // the font's -384 in the drawing: by the platform's fitted height
    };
    const Case cases[] = {
        {"the view's height rounded down", 3872, 992, -384.0f * 205 / 992},
        {"the view's height rounded up", 3872, 1002, -384.0f * 207 / 1002},
        {"both whole and even", 800, 400, -384.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w;
        w.placeable(0, 0, c.right, c.bottom);
        wmfFont(w, -384);
        wmfText(w, 10, 10, "TP");
        w.record(0x041B, {c.bottom, c.right, 0, 0});  // RECTANGLE over the frame
        const std::vector<uint8_t> bytes = w.bytes();
        const Result r = importTexts(bytes);
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_NEAR(r.texts[0].height, c.height, 1e-3);
        // The picture itself takes the platform's whole pixels too.
        VecImportReport report;
        report.size = sizeof report;
        Imported drawing;
        ASSERT_EQ(vectest::importBytes(bytes, &drawing.handle, &report), VEC_OK);
        const double scale = 800.0 / c.right;
        EXPECT_EQ(report.viewHeight, std::floor(c.bottom * scale + 0.5));
    }
}

TEST(PlacedText, NoHeightIsThePlatformsDefaultCell) {
    WmfBytes w = wmfPicture();
    wmfFont(w, 0);
    wmfText(w, 10, 10, "d");
    const Result r = importTexts(w.bytes());
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_GT(r.texts[0].height, 0);
}

TEST(PlacedText, TheSpecifiedKindsKeepTextObjects) {
    WmfBytes w = wmfPicture();
    wmfFont(w, -20);
    w.record(kWmfSetBkMode, {1});
    wmfText(w, 10, 30, "abc", {30, 10, 5});
    const Result r = importTexts(w.bytes(), VEC_IMPORT_SPECIFIED_KINDS);
    EXPECT_TRUE(r.texts.empty());
    EXPECT_FALSE(r.types.empty());
    for (int32_t type : r.types) EXPECT_EQ(type, VEC_TEXT);
}

// CREATEFONTINDIRECT of a face in a character set, then META_EXTTEXTOUT of the bytes.
std::vector<uint8_t> facedText(const std::string& face, uint16_t charSet,
                               const std::string& bytes) {
    WmfBytes w = wmfPicture();
    std::vector<uint16_t> p = {static_cast<uint16_t>(-20),          0, 0,     0, 400, 0,
                               static_cast<uint16_t>(charSet << 8), 0, 0x1000};
    std::string padded = face;
    padded.resize(32, '\0');
    for (uint16_t word : stringWords(padded)) p.push_back(word);
    w.record(kWmfCreateFont, p).record(kWmfSelectObject, {0});
    wmfText(w, 100, 100, bytes);
    return w.bytes();
}

// The set of fonts the larger fidelity rows see (scripts/bootstrap unpacks it), named for
// fontconfig while it lives; empty where it is not there.
class LargerFonts {
  public:
    LargerFonts() {
        const char* source = std::getenv("KOVEC_SOURCE_DIR");
        const char* before = std::getenv("FONTCONFIG_FILE");
        if (before != nullptr) kept_ = before, had_ = true;
        if (source == nullptr) return;
        const std::string conf = std::string(source) + "/build/fonts/fonts.conf";
        if (!std::ifstream(conf).good()) return;
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        there_ = true;
    }
    ~LargerFonts() {
        if (had_) {
            setenv("FONTCONFIG_FILE", kept_.c_str(), 1);
        } else {
            unsetenv("FONTCONFIG_FILE");
        }
    }
    bool there() const { return there_; }

  private:
    std::string kept_;
    bool had_ = false, there_ = false;
};

// The platform reads a byte string in the character set of the face it takes, not the one the
// font asks for: a symbol face reads each byte as U+F000 + byte (and draws its missing glyph
// where it maps only Unicode), another face drawing a symbol font reads the bytes as ANSI.
TEST(PlacedText, BytesAreReadAsTheFaceThePlatformTakesReadsThem) {
    const std::string bytes = "=-\x80";
    {
        // The default set has no symbol face: the symbol font is drawn with a serif face.
        const Result r = importTexts(facedText("Symbol", 2, bytes));
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].text, u"=-\u20AC");
    }
    LargerFonts larger;
    if (!larger.there()) GTEST_SKIP() << "no larger set of fonts in build/fonts";
    for (uint16_t charSet : {1, 2}) {
        SCOPED_TRACE(charSet);
        // The larger set's symbol face stands in for Symbol in whatever set it is asked.
        const Result r = importTexts(facedText("Symbol", charSet, bytes));
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].text, u"\uF03D\uF02D\uF080");
    }
    const Result latin = importTexts(facedText("Arial", 1, bytes));
    ASSERT_EQ(latin.texts.size(), 1u);
    EXPECT_EQ(latin.texts[0].text, u"=-\u20AC");
}

}  // namespace
