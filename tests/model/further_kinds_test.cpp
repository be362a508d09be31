// Tests of building the further kinds (paths, images, clips, placed texts, gradients): the
// records and blocks each add stores, vertex sharing under both binding modes, the inputs that
// are refused with the drawing left as it was, and sweeps in which every allocation of an add
// fails in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"
#include "support/further_builders.h"
#include "support/point_checks.h"

namespace {

using namespace vectest;

// What a refused or failed add must leave as it was: the counts, the box and centre, and the
// bytes of every element (an object's block addresses among them).
struct DrawingState {
    // The state is one flat run of bytes, so a single comparison covers it. It includes the use
    // counts inside the vertex records, which a half-undone add could leave raised.
    std::vector<char> bytes;
    explicit DrawingState(const VecHandle& h) {
        auto put = [&](const void* p, size_t n) {
            bytes.insert(bytes.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
        };
        put(&h.minPoint, sizeof h.minPoint);
        put(&h.maxPoint, sizeof h.maxPoint);
        put(&h.center, sizeof h.center);
        put(&h.is3D, sizeof h.is3D);
        for (const VecArray* a : {&h.objects, &h.vertices, &h.pens, &h.fonts, &h.brushes}) {
            // The count goes in ahead of the elements, so a changed length shows even where the
            // remaining bytes agree. The array's own address and capacity are left out: an array
            // that was enlarged before a later step failed still counts as unchanged.
            put(&a->count, sizeof a->count);
            // Only the elements in use are read, not the spare room behind them. An empty array
            // may have no data at all, so the pointer is tested first.
            if (a->data != nullptr) put(a->data, static_cast<size_t>(a->count * a->elementSize));
        }
    }
    bool operator==(const DrawingState& other) const { return bytes == other.bytes; }
};

// The pointer is read for count entries without a check, so callers pass the number the record
// itself holds or one they know to be stored.
std::vector<int32_t> indicesOf(const int32_t* indices, int32_t count) {
    return std::vector<int32_t>(indices, indices + count);
}

// A drawing with one pen, brush and font (index 0 each) and a line from (0, 0) to (20, 20).
void initWithResources(VecHandle* h, int32_t growBy = 0) {
    initDrawing(h, growBy);
    VecPen pen = solidPen();
    VecBrush brush = solidBrush();
    VecFont font = faceFont();
    // An add returns the index of the record, and 0 shows it is the first of its kind. The cases
    // rely on this when they name pen, brush or font 0.
    ASSERT_EQ(Ko_VecAddPen(h, &pen), 0);
    ASSERT_EQ(Ko_VecAddBrush(h, &brush), 0);
    ASSERT_EQ(Ko_VecAddFont(h, &font), 0);
    ASSERT_EQ(Ko_VecAddPen(h, &pen), 0);  // the line's own count
    // The line becomes object 0 and takes vertices 0 and 1. In the tests below, the first further
    // object is therefore at index 1 and the first new point becomes vertex 2.
    ASSERT_EQ(addLine(h, pt(0, 0), pt(20, 20), 0), VEC_OK);
}

// More counts of the resources at index 0, for objects that name them beyond the first.
void addCounts(VecHandle* h, int pens, int brushes, int fonts) {
    // Adding an equal record again returns index 0 and raises its count instead of storing a
    // second one. An exact consistency check needs the counts to match the number of objects that
    // name the record.
    VecPen pen = solidPen();
    VecBrush brush = solidBrush();
    VecFont font = faceFont();
    for (int i = 0; i < pens; ++i) ASSERT_EQ(Ko_VecAddPen(h, &pen), 0);
    for (int i = 0; i < brushes; ++i) ASSERT_EQ(Ko_VecAddBrush(h, &brush), 0);
    for (int i = 0; i < fonts; ++i) ASSERT_EQ(Ko_VecAddFont(h, &font), 0);
}

TEST(FurtherKinds, APathStoresItsOutlineTypesAndStroke) {
    VecHandle h;
    initWithResources(&h);
    StrokeRecord stroke = geometricStroke(2.5f, RGB(1, 2, 3), {3, 1, 0.5f});
    // There are two figures: a move, a line and one Bezier curve closed at its end, then a move
    // and two lines left open. They pass through both ends of the line already stored, so vertex
    // sharing is tested along with storage.
    std::vector<VecPoint> points = {pt(0, 0),   pt(10, 0),  pt(12, 5),  pt(8, 5),
                                    pt(10, 10), pt(20, 20), pt(30, 20), pt(30, 30)};
    std::vector<uint8_t> types = {VEC_PT_MOVETO,
                                  VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO,
                                  VEC_PT_BEZIERTO | VEC_PT_CLOSEFIGURE,
                                  VEC_PT_MOVETO,
                                  VEC_PT_LINETO,
                                  VEC_PT_LINETO};
    ASSERT_EQ(addPath(&h, points, types, 0, 0, VEC_FILL_WINDING, &stroke.stroke, 77), VEC_OK);
    stroke.dashes[0] = 99;  // the path keeps its own copy
    const auto* path = objectAt<VecPathObject>(h, 1);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->size, VEC_ARCH_SIZE(40, 56));
    EXPECT_EQ(path->type, VEC_PATH);
    EXPECT_EQ(path->tag, 77);
    EXPECT_EQ(path->pointCount, 8);
    // The new points of the first figure become vertices 2 to 5, its start and the second figure's
    // start reuse 0 and 1, and the last two points become 6 and 7.
    EXPECT_EQ(indicesOf(path->vertexIndices, 8), (std::vector<int32_t>{0, 2, 3, 4, 5, 1, 6, 7}))
        << "(0, 0) and (20, 20) are the line's";
    // The types lie directly behind the indices in the same block, which is why the macro needs
    // the point count: with eight points they start 32 bytes in.
    const uint8_t* storedTypes = VEC_PATH_TYPES(path->vertexIndices, path->pointCount);
    EXPECT_EQ(std::vector<uint8_t>(storedTypes, storedTypes + 8), types);
    EXPECT_EQ(path->pen, 0);
    EXPECT_EQ(path->brush, 0);
    EXPECT_EQ(path->fillRule, VEC_FILL_WINDING);
    ASSERT_NE(path->stroke, nullptr);
    EXPECT_NE(path->stroke, &stroke.stroke);
    // The size is 24 fixed bytes and three dashes of four bytes, 36 together.
    EXPECT_EQ(path->stroke->size, 36);
    EXPECT_EQ(path->stroke->width, 2.5f);
    EXPECT_EQ(path->stroke->color, RGB(1, 2, 3));
    EXPECT_EQ(VEC_STROKE_DASHES(path->stroke)[0], 3);
    EXPECT_EQ(VEC_STROKE_DASHES(path->stroke)[2], 0.5f);
    expectPoint(h.maxPoint, 30, 30, 0);
    // The font added at the start has a count, yet no object here names it. The looser check
    // accepts counts above the number of references, though not below it.
    EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));

    // Without types: a move, then lines.
    ASSERT_EQ(addPath(&h, {pt(1, 1), pt(2, 2), pt(3, 1)}, {}, -1, -1), VEC_OK);
    const auto* open = objectAt<VecPathObject>(h, 2);
    const uint8_t* openTypes = VEC_PATH_TYPES(open->vertexIndices, 3);
    EXPECT_EQ(std::vector<uint8_t>(openTypes, openTypes + 3),
              (std::vector<uint8_t>{VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO}));
    EXPECT_EQ(open->stroke, nullptr);
    EXPECT_EQ(open->pen, -1);
    EXPECT_EQ(open->brush, -1);
    Ko_VecFree(&h);
}

TEST(FurtherKinds, EachOtherKindStoresItsRecordAndBlock) {
    VecHandle h;
    initWithResources(&h);

    std::vector<uint32_t> bits = {1, 2, 3, 4, 5, 6};
    auto image = VecImageInput{};
    image.corners[0] = pt(0, 0);
    image.corners[1] = pt(3, 0);
    image.corners[2] = pt(0, 20);
    image.bits = bits.data();
    image.width = 3;
    image.height = 2;
    // The source rectangle touches the far edges of the 3 by 2 pixels exactly: 1 + 2 = 3 across
    // and 1 + 1 = 2 down. This is the largest that is still accepted from that corner.
    image.sourceX = 1;
    image.sourceY = 1;
    image.sourceWidth = 2;
    image.sourceHeight = 1;
    image.flags = VEC_IMAGE_ALPHA;
    image.rop = 0x008800C6;  // SRCAND
    image.brush = 0;
    image.alpha = 128 | VEC_IMAGE_PIXEL_ALPHA;
    image.transparentColor = RGB(9, 8, 7);
    image.tag = 5;
    ASSERT_EQ(Ko_VecAddImage(&h, &image), VEC_OK);
    // Changing the caller's array after the add shows that the pixels were copied; the comparison
    // further down still expects 1 in the first place.
    bits[0] = 100;
    const auto* storedImage = objectAt<VecImageObject>(h, 1);
    EXPECT_EQ(storedImage->size, VEC_ARCH_SIZE(48, 56));
    EXPECT_EQ(storedImage->tag, 5);
    // The corner (0, 0) reuses the line's vertex 0, and the other two corners become 2 and 3.
    EXPECT_EQ(indicesOf(storedImage->corners, 3), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(storedImage->rop, 0x008800C6u);
    EXPECT_EQ(storedImage->brush, 0);
    EXPECT_EQ(storedImage->alpha, 128 | VEC_IMAGE_PIXEL_ALPHA);
    EXPECT_EQ(storedImage->transparentColor, static_cast<int32_t>(RGB(9, 8, 7)));
    const VecImagePixels* pixels = storedImage->pixels;
    ASSERT_NE(pixels, nullptr);
    // The block is a 32-byte header and six pixels of four bytes, 56 bytes. All six are kept,
    // although the source rectangle covers only two of them.
    EXPECT_EQ(pixels->size, 32 + 4 * 6);
    EXPECT_EQ(pixels->width, 3);
    EXPECT_EQ(pixels->height, 2);
    EXPECT_EQ(pixels->sourceX, 1);
    EXPECT_EQ(pixels->sourceY, 1);
    EXPECT_EQ(pixels->sourceWidth, 2);
    EXPECT_EQ(pixels->sourceHeight, 1);
    EXPECT_EQ(pixels->flags, VEC_IMAGE_ALPHA);
    EXPECT_EQ(std::vector<uint32_t>(VEC_IMAGE_BITS(pixels), VEC_IMAGE_BITS(pixels) + 6),
              (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    // The fill rule passed here is 0, a value that a path refuses. A save has no outline to fill,
    // so it is accepted and stored as the alternate rule.
    ASSERT_EQ(addClip(&h, VEC_CLIP_SAVE, {}, 0, 6), VEC_OK);
    ASSERT_EQ(addClip(&h, VEC_CLIP_EXCLUDE, {pt(0, 0), pt(5, 0), pt(5, 5), pt(0, 5)},
                      VEC_FILL_WINDING, 7),
              VEC_OK);
    const auto* save = objectAt<VecClipObject>(h, 2);
    EXPECT_EQ(save->size, VEC_ARCH_SIZE(32, 40));
    EXPECT_EQ(save->operation, VEC_CLIP_SAVE);
    EXPECT_EQ(save->pointCount, 0);
    EXPECT_EQ(save->vertexIndices, nullptr);
    EXPECT_EQ(save->fillRule, VEC_FILL_ALTERNATE) << "what a clip without an outline keeps";
    const auto* exclude = objectAt<VecClipObject>(h, 3);
    EXPECT_EQ(exclude->operation, VEC_CLIP_EXCLUDE);
    EXPECT_EQ(exclude->fillRule, VEC_FILL_WINDING);
    ASSERT_EQ(exclude->pointCount, 4);
    // The first corner again shares vertex 0, now with the line and the image, and the other three
    // take 4, 5 and 6.
    EXPECT_EQ(indicesOf(exclude->vertexIndices, 4), (std::vector<int32_t>{0, 4, 5, 6}));
    EXPECT_EQ(VEC_PATH_TYPES(exclude->vertexIndices, 4)[0], VEC_PT_MOVETO);

    ASSERT_EQ(addPlacedText(&h, pt(5, 5), "abc", 0, -3.5f, {1, 2, 3}, 8), VEC_OK);
    const auto* text = objectAt<VecPlacedTextObject>(h, 4);
    EXPECT_EQ(text->size, VEC_ARCH_SIZE(52, 56));
    // The text stands at (5, 5), the third corner of the clip, so it reuses vertex 5 and adds
    // none.
    EXPECT_EQ(text->positionVertex, 5);
    EXPECT_EQ(text->font, 0);
    EXPECT_EQ(text->height, -3.5f);
    EXPECT_EQ(text->align, VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE);
    ASSERT_NE(text->run, nullptr);
    // The run holds 12 fixed bytes, three advances of four bytes, then three text units and a
    // closing zero of two bytes each: 32 in all. For the one-unit text without advances below, the
    // same sum gives 12 + 4 = 16.
    EXPECT_EQ(text->run->size, 12 + 12 + 8);
    EXPECT_EQ(text->run->advanceCount, 3);
    EXPECT_EQ(VEC_TEXT_RUN_ADVANCES(text->run)[2], 3.0f);
    EXPECT_EQ(runText(*text), (std::vector<uint16_t>{'a', 'b', 'c'}));
    EXPECT_EQ(VEC_TEXT_RUN_TEXT(text->run)[3], 0);
    ASSERT_EQ(addPlacedText(&h, pt(5, 5), "x", 0), VEC_OK);
    EXPECT_EQ(objectAt<VecPlacedTextObject>(h, 5)->run->advanceCount, 0);
    EXPECT_EQ(objectAt<VecPlacedTextObject>(h, 5)->run->size, 12 + 4);

    // Two rectangles are described by two positions each. The positions count within the
    // gradient's own three vertices, not within the drawing, so 2 means (9, 9) whatever vertex
    // that point becomes.
    ASSERT_EQ(addGradient(&h, VEC_GRADIENT_RECT_V, {pt(0, 0), pt(7, 7), pt(9, 9)}, {0, 1, 2, 1}, 9),
              VEC_OK);
    const auto* gradient = objectAt<VecGradientObject>(h, 6);
    EXPECT_EQ(gradient->size, VEC_ARCH_SIZE(32, 40));
    EXPECT_EQ(gradient->mode, VEC_GRADIENT_RECT_V);
    ASSERT_EQ(gradient->vertexCount, 3);
    ASSERT_EQ(gradient->meshCount, 2);
    // Vertices 7 and 8 are new and (0, 0) is shared once more. The mesh positions checked below
    // stay as given and are not translated to these indices.
    EXPECT_EQ(indicesOf(gradient->vertexIndices, 3), (std::vector<int32_t>{0, 7, 8}));
    EXPECT_EQ(VEC_GRADIENT_COLORS(gradient)[1].red, 0x2000);
    const uint32_t* meshes = VEC_GRADIENT_MESHES(gradient);
    EXPECT_EQ(std::vector<uint32_t>(meshes, meshes + 4), (std::vector<uint32_t>{0, 1, 2, 1}));

    EXPECT_EQ(vertexAt(h, 0)->useCount, 4) << "line, image, clip and gradient";
    addCounts(&h, 0, 0, 1);  // the second text's font
    EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));
    Ko_VecFree(&h);
}

TEST(FurtherKinds, EveryPointGetsItsOwnVertexWhenBindingIsOff) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
    ASSERT_EQ(addFurtherSampleObjects(&h), VEC_OK);
    // Mode 1 turns sharing off, so the count is the plain sum of the points: path 6, image 3,
    // outlined clip 4, placed text 1 and gradient 3. The save and the restore add none.
    EXPECT_EQ(h.vertices.count, 6 + 3 + 4 + 1 + 3);
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);

    initDrawing(&h);
    ASSERT_EQ(addFurtherSampleObjects(&h), VEC_OK);
    // The same sample with sharing on must stay below the 17 points it names, since some of them
    // coincide.
    EXPECT_LT(h.vertices.count, 17);
    EXPECT_TRUE(drawingIsConsistent(h));
    expectPoint(h.minPoint, 0, 0, 0);
    expectPoint(h.maxPoint, 20, 20, 0);
    Ko_VecFree(&h);
}

// One case of the refused inputs: what it changes in a valid input of its kind.
struct BadInput {
    // The description goes into the trace, so a failed expectation tells which case of the table
    // it belongs to.
    const char* what;
    // The function performs one add on the drawing it is given and returns the result code. The
    // table of adds for the allocation sweep uses the same type with inputs that are valid.
    std::function<int32_t(VecHandle*)> add;
};

// The record is filled with a valid triangle first and the change is applied last, so a case
// differs from accepted input in just what it sets. The points and types are parameters by value
// and stay alive until the add returns.
int32_t pathWith(VecHandle* h, std::function<void(VecPathInput&)> change,
                 std::vector<VecPoint> points = {pt(0, 0), pt(1, 0), pt(1, 1)},
                 std::vector<uint8_t> types = {}) {
    VecPathInput path{};
    path.size = sizeof path;
    path.type = VEC_PATH;
    path.pointCount = static_cast<int32_t>(points.size());
    path.points = points.data();
    // An empty list is passed as null, which means a move followed by lines.
    path.pointTypes = types.empty() ? nullptr : types.data();
    path.pen = 0;
    path.brush = 0;
    path.fillRule = VEC_FILL_ALTERNATE;
    change(path);
    return Ko_VecAddPath(h, &path);
}

// The points are (0, 0), (1, 1), (2, 4), (3, 9) and so on, all different. Whether the path is
// accepted therefore depends on the types alone.
int32_t pathTyped(VecHandle* h, std::vector<uint8_t> types) {
    std::vector<VecPoint> points;
    for (size_t i = 0; i < types.size(); ++i) points.push_back(pt(float(i), float(i * i)));
    return pathWith(
        h, [](VecPathInput&) {}, points, types);
}

// The change works on a local stroke with width 1 and dashes 2 and 1. The path input merely points
// at it, so the add must run before this function returns.
int32_t strokeWith(VecHandle* h, std::function<void(StrokeRecord&)> change) {
    StrokeRecord stroke = geometricStroke(1, 0, {2, 1});
    change(stroke);
    return pathWith(h, [&](VecPathInput& p) { p.stroke = &stroke.stroke; });
}

// The source rectangle covers the full 3 by 2 pixels, which leaves no slack: moving sourceX to 1
// already reaches 4 and runs past the edge. The first corner stays at the zero the initialisation
// gave it.
int32_t imageWith(VecHandle* h, std::function<void(VecImageInput&)> change) {
    static const uint32_t bits[6] = {};
    VecImageInput image{};
    image.size = sizeof image;
    image.corners[1] = pt(1, 0);
    image.corners[2] = pt(0, 1);
    image.bits = bits;
    image.width = 3;
    image.height = 2;
    image.sourceWidth = 3;
    image.sourceHeight = 2;
    image.rop = 0x00CC0020;
    image.brush = -1;
    image.alpha = -1;
    image.transparentColor = -1;
    change(image);
    return Ko_VecAddImage(h, &image);
}

// An intersection needs an outline, so the template has one. Cases for operations without an
// outline must also set the point count to 0, or they are refused for the outline instead.
int32_t clipWith(VecHandle* h, std::function<void(VecClipInput&)> change) {
    static const VecPoint square[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    VecClipInput clip{};
    clip.size = sizeof clip;
    clip.operation = VEC_CLIP_INTERSECT;
    clip.pointCount = 4;
    clip.points = square;
    clip.fillRule = VEC_FILL_WINDING;
    change(clip);
    return Ko_VecAddClip(h, &clip);
}

// The font is left at 0 by the initialisation, so this input is valid only for a drawing that has
// a font. The length counts units, and the array has no closing zero.
int32_t textWith(VecHandle* h, std::function<void(VecPlacedTextInput&)> change) {
    static const uint16_t units[2] = {'o', 'k'};
    static const float advances[2] = {1, 1};
    VecPlacedTextInput text{};
    text.size = sizeof text;
    text.position = pt(1, 1);
    text.height = -10;
    text.length = 2;
    text.text = units;
    text.advances = advances;
    change(text);
    return Ko_VecAddPlacedText(h, &text);
}

// In triangle mode one mesh takes three positions, here 0, 1 and 2, which use up the three
// vertices exactly.
int32_t gradientWith(VecHandle* h, std::function<void(VecGradientInput&)> change) {
    static const VecPoint points[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    static const VecGradientColor colors[3] = {};
    static const uint32_t meshes[3] = {0, 1, 2};
    VecGradientInput gradient{};
    gradient.size = sizeof gradient;
    gradient.mode = VEC_GRADIENT_TRIANGLE;
    gradient.vertexCount = 3;
    gradient.points = points;
    gradient.colors = colors;
    gradient.meshCount = 1;
    gradient.meshes = meshes;
    change(gradient);
    return Ko_VecAddGradient(h, &gradient);
}

TEST(FurtherKinds, ValidInputsOfTheBadInputTableAreTaken) {
    VecHandle h;
    initWithResources(&h);
    // The unchanged templates must be accepted; otherwise the refusals tested further down could
    // come from the template rather than from the change a case makes.
    EXPECT_EQ(pathWith(&h, [](VecPathInput&) {}), VEC_OK);
    EXPECT_EQ(pathTyped(&h, {VEC_PT_MOVETO, VEC_PT_LINETO | VEC_PT_CLOSEFIGURE, VEC_PT_MOVETO,
                             VEC_PT_BEZIERTO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO}),
              VEC_OK);
    EXPECT_EQ(strokeWith(&h, [](StrokeRecord&) {}), VEC_OK);
    // A width of 0 without dashes is the lower end of what is accepted, next to the refused width
    // of -1.
    EXPECT_EQ(strokeWith(&h, [](StrokeRecord& s) { s = geometricStroke(0, 0); }), VEC_OK);
    EXPECT_EQ(imageWith(&h, [](VecImageInput&) {}), VEC_OK);
    EXPECT_EQ(clipWith(&h, [](VecClipInput&) {}), VEC_OK);
    EXPECT_EQ(textWith(&h, [](VecPlacedTextInput&) {}), VEC_OK);
    EXPECT_EQ(gradientWith(&h, [](VecGradientInput&) {}), VEC_OK);
    // The nine are the line from the setup, four paths, the image, the clip, the text and the
    // gradient.
    EXPECT_EQ(h.objects.count, 9);
    // The setup counted the pen twice and the brush once, so three more of each give 5 and 4. That
    // matches the line and four paths for the pen and the four paths for the brush, and lets the
    // exact check pass.
    addCounts(&h, 3, 3, 0);  // the four paths' pen and brush
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

TEST(FurtherKinds, BadInputIsRefusedWithTheDrawingAsItWas) {
    // Each entry breaks one rule. For indices, the drawing has one pen, brush and font at 0 and -1
    // means none for a pen or brush, so the refused values are 1, 5 and -2; a text needs a font,
    // so -1 is refused there.
    const std::vector<BadInput> cases = {
        {"a null path", [](VecHandle* h) { return Ko_VecAddPath(h, nullptr); }},
        {"a null drawing", [](VecHandle*) { return Ko_VecAddPath(nullptr, nullptr); }},
        {"a negative point count",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.pointCount = -3; }); }},
        {"no points",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.points = nullptr; }); }},
        {"a single point",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.pointCount = 1; }); }},
        {"a move with nothing after it",
         [](VecHandle* h) {
             // The first figure is complete, so the path fails only for its last point, which
             // opens a figure and gives it no segment.
             return pathTyped(h, {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_MOVETO});
         }},
        {"two moves in a row",
         [](VecHandle* h) {
             return pathTyped(h, {VEC_PT_MOVETO, VEC_PT_MOVETO, VEC_PT_LINETO});
         }},
        {"a first point that is not a move",
         [](VecHandle* h) {
             return pathTyped(h, {VEC_PT_LINETO, VEC_PT_LINETO});
         }},
        {"Bezier points short of three",
         [](VecHandle* h) {
             return pathTyped(h, {VEC_PT_MOVETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO});
         }},
        {"Bezier points not in threes",
         [](VecHandle* h) {
             // There are three Bezier points in total, but a line splits them. Counting them over
             // the path would let this pass; the three have to follow one another.
             return pathTyped(h, {VEC_PT_MOVETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO, VEC_PT_LINETO,
                                  VEC_PT_BEZIERTO});
         }},
        {"a close on a Bezier control point",
         [](VecHandle* h) {
             // The curve has its three points, but the close flag sits on the first. It may stand
             // only on the third, where the curve ends.
             return pathTyped(h, {VEC_PT_MOVETO, VEC_PT_BEZIERTO | VEC_PT_CLOSEFIGURE,
                                  VEC_PT_BEZIERTO, VEC_PT_BEZIERTO});
         }},
        {"a line after a close",
         [](VecHandle* h) {
             // After a close the next figure has to start with a move. The accepted path in the
             // test above has the same beginning with a move in this place.
             return pathTyped(h,
                              {VEC_PT_MOVETO, VEC_PT_LINETO | VEC_PT_CLOSEFIGURE, VEC_PT_LINETO});
         }},
        {"an unknown point type",
         [](VecHandle* h) {
             return pathTyped(h, {VEC_PT_MOVETO, 0x08});
         }},
        {"a move with the close flag",
         [](VecHandle* h) {
             return pathTyped(h, {VEC_PT_MOVETO | VEC_PT_CLOSEFIGURE, 2});
         }},
        {"a pen the drawing lacks",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.pen = 1; }); }},
        {"a brush the drawing lacks",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.brush = -2; }); }},
        {"an unknown fill rule",
         [](VecHandle* h) { return pathWith(h, [](VecPathInput& p) { p.fillRule = 0; }); }},
        {"a stroke size that is not 24 + 4 * dashCount",
         [](VecHandle* h) { return strokeWith(h, [](StrokeRecord& s) { s.stroke.size = 24; }); }},
        {"a dash pattern of zeros",
         [](VecHandle* h) {
             // The whole record is replaced so that size and dash count still agree. What is left
             // to refuse is a pattern with no length, which would never advance along the outline.
             return strokeWith(h, [](StrokeRecord& s) { s = geometricStroke(1, 0, {0, 0}); });
         }},
        {"a negative dash",
         [](VecHandle* h) {
             return strokeWith(h, [](StrokeRecord& s) { s = geometricStroke(1, 0, {2, -1}); });
         }},
        {"dashes without the user style",
         [](VecHandle* h) { return strokeWith(h, [](StrokeRecord& s) { s.stroke.style = 1; }); }},
        {"seventeen dashes",
         [](VecHandle* h) {
             return strokeWith(h, [](StrokeRecord& s) {
                 // The size is raised along with the count, 24 + 17 * 4 = 92, so the size rule is
                 // met and the refusal must come from the number of dashes.
                 s.stroke.dashCount = 17;
                 s.stroke.size = 24 + 68;
             });
         }},
        {"a negative width",
         [](VecHandle* h) { return strokeWith(h, [](StrokeRecord& s) { s.stroke.width = -1; }); }},
        {"a miter limit below 1",
         [](VecHandle* h) {
             return strokeWith(h, [](StrokeRecord& s) { s.stroke.miterLimit = 0.5f; });
         }},
        {"an unknown end cap",
         [](VecHandle* h) {
             return strokeWith(h, [](StrokeRecord& s) { s.stroke.style |= 0x300; });
         }},
        {"a null image", [](VecHandle* h) { return Ko_VecAddImage(h, nullptr); }},
        {"no pixels",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.bits = nullptr; }); }},
        {"a width of 0",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.width = 0; }); }},
        {"a negative height",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.height = -2; }); }},
        {"pixels whose size does not fit 32 bits",
         [](VecHandle* h) {
             // The product is 65536 * 65536 = 2^32 pixels, which becomes 0 in 32 bits. The source
             // rectangle still fits, so the size calculation has to catch this, and before any
             // pixel is read, as the array holds only six.
             return imageWith(h, [](VecImageInput& i) { i.width = i.height = 0x10000; });
         }},
        {"a source rectangle past the pixels",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.sourceX = 1; }); }},
        {"a source rectangle of no height",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.sourceHeight = 0; }); }},
        {"a source rectangle that wraps",
         [](VecHandle* h) {
             return imageWith(h, [](VecImageInput& i) {
                 // The sum is 0xFFFFFFFE, which reads as -2 in signed 32 bits and would pass a
                 // plain test against the width of 3. The check must therefore avoid adding the
                 // two.
                 i.sourceX = 0x7FFFFFFF;
                 i.sourceWidth = 0x7FFFFFFF;
             });
         }},
        {"an alpha above 255",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.alpha = 256 + 512; }); }},
        {"unknown image flags",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.flags = 2; }); }},
        {"an image brush the drawing lacks",
         [](VecHandle* h) { return imageWith(h, [](VecImageInput& i) { i.brush = 5; }); }},
        {"a null clip", [](VecHandle* h) { return Ko_VecAddClip(h, nullptr); }},
        {"a restore without an open save",
         [](VecHandle* h) {
             return clipWith(h, [](VecClipInput& c) {
                 // The outline is dropped as well, so the missing save is the only reason left to
                 // refuse.
                 c.operation = VEC_CLIP_RESTORE;
                 c.pointCount = 0;
             });
         }},
        {"an unknown clip operation",
         [](VecHandle* h) { return clipWith(h, [](VecClipInput& c) { c.operation = 8; }); }},
        {"a save with an outline",
         [](VecHandle* h) {
             return clipWith(h, [](VecClipInput& c) { c.operation = VEC_CLIP_SAVE; });
         }},
        {"an intersection without an outline",
         [](VecHandle* h) { return clipWith(h, [](VecClipInput& c) { c.pointCount = 0; }); }},
        {"a clip of one point",
         [](VecHandle* h) { return clipWith(h, [](VecClipInput& c) { c.pointCount = 1; }); }},
        {"a null placed text", [](VecHandle* h) { return Ko_VecAddPlacedText(h, nullptr); }},
        {"a text of no units",
         [](VecHandle* h) { return textWith(h, [](VecPlacedTextInput& t) { t.length = 0; }); }},
        {"no text",
         [](VecHandle* h) { return textWith(h, [](VecPlacedTextInput& t) { t.text = nullptr; }); }},
        {"a font the drawing lacks",
         [](VecHandle* h) { return textWith(h, [](VecPlacedTextInput& t) { t.font = -1; }); }},
        {"a height of 0",
         [](VecHandle* h) { return textWith(h, [](VecPlacedTextInput& t) { t.height = 0; }); }},
        {"an alignment that updates the current position",
         [](VecHandle* h) { return textWith(h, [](VecPlacedTextInput& t) { t.align = 1; }); }},
        {"a null gradient", [](VecHandle* h) { return Ko_VecAddGradient(h, nullptr); }},
        {"a mesh position past the vertices",
         [](VecHandle* h) {
             // Three vertices allow positions 0 to 2, so 3 is the first one past the end.
             static const uint32_t meshes[3] = {0, 1, 3};
             return gradientWith(h, [](VecGradientInput& g) { g.meshes = meshes; });
         }},
        {"no meshes",
         [](VecHandle* h) {
             return gradientWith(h, [](VecGradientInput& g) { g.meshCount = 0; });
         }},
        {"a negative vertex count",
         [](VecHandle* h) {
             return gradientWith(h, [](VecGradientInput& g) { g.vertexCount = -1; });
         }},
        {"an unknown gradient mode",
         [](VecHandle* h) { return gradientWith(h, [](VecGradientInput& g) { g.mode = 3; }); }},
        {"no colours",
         [](VecHandle* h) {
             return gradientWith(h, [](VecGradientInput& g) { g.colors = nullptr; });
         }},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initWithResources(&h);
        // A finished pair is placed in front of the cases. A restore that only looked for some
        // earlier save would be accepted here, whereas one that counts open saves finds none.
        ASSERT_EQ(addClip(&h, VEC_CLIP_SAVE), VEC_OK);
        ASSERT_EQ(addClip(&h, VEC_CLIP_RESTORE), VEC_OK);
        DrawingState before(h);
        int32_t blocks = IkLiveBlocks();
        EXPECT_EQ(c.add(&h), VEC_ERR_PARAM);
        // The result code alone would not show an add that took a vertex or raised a count before
        // refusing. The bytes cover that, and the block count below covers memory taken and not
        // released.
        EXPECT_TRUE(DrawingState(h) == before);
        EXPECT_EQ(IkLiveBlocks(), blocks);
        Ko_VecFree(&h);
    }
}

TEST(FurtherKinds, AFrozenDrawingRefusesTheAdds) {
    VecHandle h;
    initWithResources(&h);
    DrawingState before(h);
    h.frozen = 1;
    // These are the same unchanged inputs that are accepted elsewhere, so the frozen flag is what
    // makes them fail. The flag is not part of the recorded state, and setting it does not affect
    // the comparison.
    EXPECT_EQ(pathWith(&h, [](VecPathInput&) {}), VEC_ERR_PARAM);
    EXPECT_EQ(imageWith(&h, [](VecImageInput&) {}), VEC_ERR_PARAM);
    EXPECT_EQ(clipWith(&h, [](VecClipInput&) {}), VEC_ERR_PARAM);
    EXPECT_EQ(textWith(&h, [](VecPlacedTextInput&) {}), VEC_ERR_PARAM);
    EXPECT_EQ(gradientWith(&h, [](VecGradientInput&) {}), VEC_ERR_PARAM);
    h.frozen = 0;
    EXPECT_TRUE(DrawingState(h) == before);
    Ko_VecFree(&h);
}

TEST(FurtherKinds, RestoresPairWithTheSavesBeforeThem) {
    VecHandle h;
    initDrawing(&h);
    EXPECT_EQ(addClip(&h, VEC_CLIP_SAVE), VEC_OK);
    EXPECT_EQ(addClip(&h, VEC_CLIP_SAVE), VEC_OK);
    EXPECT_EQ(addClip(&h, VEC_CLIP_RESTORE), VEC_OK);
    // A reset does not close a save. After two saves and one restore one save is open, and the
    // restore that follows the reset still finds it.
    EXPECT_EQ(addClip(&h, VEC_CLIP_RESET), VEC_OK);
    EXPECT_EQ(addClip(&h, VEC_CLIP_RESTORE), VEC_OK);
    EXPECT_EQ(addClip(&h, VEC_CLIP_RESTORE), VEC_ERR_PARAM) << "both saves are restored";
    // Taking out the first save leaves the first restore without a partner for the next.
    ASSERT_EQ(Ko_VecRemoveObject(&h, 0), VEC_OK);
    EXPECT_EQ(addClip(&h, VEC_CLIP_RESTORE), VEC_ERR_PARAM);
    // Five clips were stored and one was removed, which leaves four; the two refused restores
    // added nothing.
    EXPECT_EQ(h.objects.count, 4);
    Ko_VecFree(&h);
}

// Every add of a further kind, against a drawing that grows by one slot at a time so that each
// of its arrays reallocates: whatever allocation fails, the drawing is as it was and no block
// is kept; once none fails, the object is stored.
TEST(FurtherKinds, AFailedAllocationLeavesTheDrawingAsItWas) {
    // The inputs mix points the line already has with new ones, apart from the save, which has
    // none, and the text, whose point is new. Undoing a shared point means lowering its use count
    // again, while undoing a new one means taking the vertex out.
    const std::vector<BadInput> adds = {
        {"path",
         [](VecHandle* h) {
             StrokeRecord stroke = geometricStroke(2, 0, {1, 1});
             // The first point comes back at the end, so one add refers to the same vertex twice,
             // and both uses must be undone on failure.
             return addPath(h, {pt(0, 0), pt(20, 20), pt(40, 0), pt(0, 0)}, {}, 0, 0,
                            VEC_FILL_WINDING, &stroke.stroke);
         }},
        {"image", [](VecHandle* h) { return addImage(h, pt(0, 0), pt(50, 0), pt(0, 50), 2, 2); }},
        {"clip",
         [](VecHandle* h) {
             return addClip(h, VEC_CLIP_SET, {pt(0, 0), pt(60, 0), pt(20, 20)});
         }},
        {"save", [](VecHandle* h) { return addClip(h, VEC_CLIP_SAVE); }},
        {"placed text",
         [](VecHandle* h) {
             // The point lies outside the present box on the left and above 20 in y, so a failed
             // add must also put back the smallest and largest values.
             return addPlacedText(h, pt(-5, 70), "ab", 0, -2, {1, 1});
         }},
        {"gradient",
         [](VecHandle* h) {
             return addGradient(h, VEC_GRADIENT_RECT_H, {pt(20, 20), pt(80, 90)}, {0, 1});
         }},
    };
    for (bool persistent : {false, true}) {
        for (const BadInput& add : adds) {
            SCOPED_TRACE(add.what);
            FailureSweep sweep(persistent);
            while (sweep.next()) {
                SCOPED_TRACE(sweep.trace());
                VecHandle h;
                // The drawing is made with normal allocation and its state recorded before
                // failures are armed. Each round needs a new one, because arrays already enlarged
                // in an earlier round could need fewer allocations and hide a failing step.
                initWithResources(&h, 1);
                DrawingState before(h);
                int32_t blocks = IkLiveBlocks();
                sweep.arm();
                int32_t result = add.add(&h);
                sweep.disarm();
                // The sweep reports whether an allocation failed during the add. A round without
                // one is the proof that the earlier failures came from the sweep and not from the
                // input.
                if (sweep.failed()) {
                    EXPECT_EQ(result, VEC_ERR_FAILURE);
                    EXPECT_TRUE(DrawingState(h) == before);
                    EXPECT_EQ(IkLiveBlocks(), blocks) << "no block of the add is kept";
                } else {
                    EXPECT_EQ(result, VEC_OK);
                    // The two objects are the line from the setup and the one just added.
                    EXPECT_EQ(h.objects.count, 2);
                }
                // The looser check is needed for both outcomes, because the setup counts a pen,
                // brush and font that a given add may not use.
                EXPECT_TRUE(drawingIsConsistent(h, Uses::atLeastReferences));
                Ko_VecFree(&h);
            }
        }
    }
}

}  // namespace
