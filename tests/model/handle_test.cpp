// Tests of the drawing handle: defaults, attributes, freeing what hangs off a drawing, and deep
// copies, including a copy that fails at each of its allocations in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"

namespace {

// Objects laid out by hand, with blocks from the kernel, as the building functions store them.
void addRawText(VecHandle* h, const char* s) {
    // The handle owns the string once the record is in the array: Ko_VecFree gives it back
    // together with the drawing, so nothing here releases t.text.
    VecTextObject t;
    // Zeroing gives the fields that are not set below known values, so no stack garbage reaches
    // the object array.
    std::memset(&t, 0, sizeof t);
    t.size = sizeof t;
    t.type = VEC_TEXT;
    // The terminator is counted, so "first" asks for 6 bytes.
    size_t n = std::strlen(s) + 1;
    t.text = static_cast<char*>(IkAllocate(static_cast<uint32_t>(n)));
    // A fatal assertion in a helper returns from the helper only. The calling test goes on, with
    // the failure already recorded.
    ASSERT_NE(t.text, nullptr);
    std::memcpy(t.text, s, n);
    ASSERT_EQ(Ko_VecArrayAdd(&h->objects, &t, sizeof t), 1);
}

// An empty list stores a spline with pointCount 0 and a null vertexIndices, which gives the tests
// an object of this type that owns no block.
void addRawSpline(VecHandle* h, std::vector<int32_t> indices) {
    VecSplineObject s;
    std::memset(&s, 0, sizeof s);
    s.size = sizeof s;
    s.type = VEC_SPLINE;
    s.pointCount = static_cast<int32_t>(indices.size());
    if (!indices.empty()) {
        // Each index takes 4 bytes, so {0, 1, 1, 0} asks for 16. The block must come from the
        // kernel, as Ko_VecFree releases it and IkLiveBlocks counts it.
        s.vertexIndices =
            static_cast<int32_t*>(IkAllocate(static_cast<uint32_t>(indices.size() * 4)));
        ASSERT_NE(s.vertexIndices, nullptr);
        std::memcpy(s.vertexIndices, indices.data(), indices.size() * 4);
    }
    ASSERT_EQ(Ko_VecArrayAdd(&h->objects, &s, sizeof s), 1);
}

// The zeroed record leaves startVertex at 0, so the line runs from vertex 0 to vertex 1, the two
// points buildDrawing adds first. A line owns no block of its own.
void addRawLine(VecHandle* h) {
    VecLineObject l;
    std::memset(&l, 0, sizeof l);
    l.size = sizeof l;
    l.type = VEC_LINE;
    l.endVertex = 1;
    ASSERT_EQ(Ko_VecArrayAdd(&h->objects, &l, sizeof l), 1);
}

// The vertex goes straight into the array with a use count of 1, however many objects refer to it,
// and neither the box nor existing equal points are looked at. Drawings made this way suit tests
// of freeing and copying, not checks of use counts.
void addRawPoint(VecHandle* h, float x, float y, float z) {
    VecPoint p{x, y, z, 1};
    ASSERT_EQ(Ko_VecArrayAdd(&h->vertices, &p, sizeof p), 1);
}

// One element in each of the three resource arrays makes each of them allocate, so that freeing
// and copying have a block to handle for every array of the handle.
void addRawResources(VecHandle* h) {
    VecPen pen{24, 1, {PS_SOLID, {1, 0}, RGB(1, 2, 3)}};
    VecBrush brush{20, 1, {BS_SOLID, RGB(4, 5, 6), 0}};
    VecFont font;
    std::memset(&font, 0, sizeof font);
    font.size = 68;
    font.refCount = 1;
    std::strcpy(font.logFont.lfFaceName, "Arial");
    ASSERT_EQ(Ko_VecArrayAdd(&h->pens, &pen, sizeof pen), 1);
    ASSERT_EQ(Ko_VecArrayAdd(&h->fonts, &font, sizeof font), 1);
    ASSERT_EQ(Ko_VecArrayAdd(&h->brushes, &brush, sizeof brush), 1);
}

// A drawing with every kind of owned block: texts, splines (one empty), vertices, resources.
void buildDrawing(VecHandle* h) {
    // The callers pass a handle with undefined contents, so this must come before the first
    // Ko_VecArrayAdd. The objects then land at fixed places that the tests rely on: 0 text, 1
    // line, 2 spline with four indices, 3 text, 4 empty spline.
    ASSERT_EQ(Ko_VecInit(h), VEC_OK);
    addRawPoint(h, 1, 2, 3);
    addRawPoint(h, 4, 5, 6);
    addRawText(h, "first");
    addRawLine(h);
    addRawSpline(h, {0, 1, 1, 0});
    addRawText(h, "second text");
    addRawSpline(h, {});
    addRawResources(h);
    // From here on the fields get values that differ from those expectInitialState demands, such
    // as zoom 150 against 100, scale 1.5 against 1 and polygonMode 3 against 1. A copy that
    // skipped a checked field, or a free that failed to reset one, would therefore show.
    h->is3D = 1;
    h->minPoint = VecPoint{1, 2, 3, 0};
    h->maxPoint = VecPoint{4, 5, 6, 0};
    h->center = VecPoint{2.5f, 3.5f, 4.5f, 0};
    h->camera = VecCamera{16, 30, 45, 150};
    h->backgroundColor = RGB(9, 8, 7);
    h->viewport = RECT{1, 2, 300, 400};
    h->pan = POINT{-5, 6};
    h->scale = VecPoint{1.5f, 1.5f, 1.5f, 0};
    h->rotation = VecPoint{0, 0, 30, 0};
    h->translation = VecPoint{7, 8, 9, 0};
    h->polygonMode = 3;
    h->useLights = 1;
    h->ambientLight = 40;
}

// Shared by the tests of init, free and copy, so all three are held to the same defaults. It also
// demands a null engineObject, so a handle with one set can't be passed here.
void expectInitialState(const VecHandle& h) {
    // VEC_ARCH_SIZE takes the size with 4-byte pointers first and the one with 8-byte pointers
    // second.
    EXPECT_EQ(h.size, VEC_ARCH_SIZE(304, 352));
    EXPECT_EQ(h.is3D, 0);
    EXPECT_EQ(h.frozen, 0);
    // Only x, y and z are compared. Ko_VecInit leaves the fourth word of these points as it was,
    // so its value depends on what the handle held before.
    for (const VecPoint* p : {&h.minPoint, &h.maxPoint, &h.center, &h.rotation, &h.translation}) {
        EXPECT_EQ(p->x, 0);
        EXPECT_EQ(p->y, 0);
        EXPECT_EQ(p->z, 0);
    }
    EXPECT_EQ(h.bindVerticesMode, 0);
    // One element size serves all object types: 56 or 64 bytes is the size of a text record, and
    // shorter records such as a line share the same slots. Fonts grow in steps of 50, the other
    // arrays in steps of 500.
    struct {
        const VecArray* array;
        int32_t elementSize, growBy;
    } arrays[] = {{&h.objects, VEC_ARCH_SIZE(56, 64), 500},
                  {&h.vertices, 16, 500},
                  {&h.pens, 24, 500},
                  {&h.fonts, 68, 50},
                  {&h.brushes, VEC_ARCH_SIZE(20, 24), 500}};
    for (const auto& a : arrays) {
        EXPECT_EQ(a.array->size, VEC_ARCH_SIZE(24, 32));
        EXPECT_EQ(a.array->count, 0);
        EXPECT_EQ(a.array->capacity, 0);
        EXPECT_EQ(a.array->data, nullptr);
        EXPECT_EQ(a.array->elementSize, a.elementSize);
        EXPECT_EQ(a.array->growBy, a.growBy);
    }
    // The OR of the four sides is 0 only when each side is 0, so one check covers the rectangle.
    // The pan below works the same way.
    EXPECT_EQ(h.viewport.left | h.viewport.top | h.viewport.right | h.viewport.bottom, 0);
    EXPECT_EQ(h.pan.x | h.pan.y, 0);
    EXPECT_EQ(h.camera.size, 16);
    EXPECT_EQ(h.camera.turn, 0);
    EXPECT_EQ(h.camera.tilt, 0);
    EXPECT_EQ(h.camera.zoom, 100);
    EXPECT_EQ(h.backgroundColor, 0u);
    EXPECT_EQ(h.anySelected, 0);
    EXPECT_EQ(h.viewMode, 0);
    EXPECT_EQ(h.scale.x, 1);
    EXPECT_EQ(h.scale.y, 1);
    EXPECT_EQ(h.scale.z, 1);
    EXPECT_EQ(h.polygonMode, 1);
    EXPECT_EQ(h.useLights, 0);
    EXPECT_EQ(h.ambientLight, 0);
    EXPECT_EQ(h.palette, nullptr);
    EXPECT_EQ(h.engineObject, nullptr);
}

// The cast is not checked, so the caller must know what object i is. Reading only the type through
// it works for other records too, as the header fields sit at the same place in each.
const VecTextObject* textAt(const VecHandle& h, int32_t i) {
    return static_cast<const VecTextObject*>(Ko_VecArrayGet(&h.objects, i));
}
const VecSplineObject* splineAt(const VecHandle& h, int32_t i) {
    return static_cast<const VecSplineObject*>(Ko_VecArrayGet(&h.objects, i));
}

TEST(Handle, InitStoresEveryDefault) {
    VecHandle h;
    // Filling the handle with a nonzero pattern makes a field that Ko_VecInit forgets fail the
    // checks, where fresh memory might hold a zero by luck.
    std::memset(&h, 0xA5, sizeof h);
    ASSERT_EQ(Ko_VecInit(&h), VEC_OK);
    expectInitialState(h);
    EXPECT_EQ(Ko_VecIs3D(&h), 0);
    EXPECT_EQ(Ko_VecGetViewMode(&h), 0);
    EXPECT_EQ(Ko_VecGetPolygonMode(&h), 1);
    EXPECT_EQ(Ko_VecGetUseLights(&h), 0);
    EXPECT_EQ(Ko_VecGetAmbientLight(&h), 0);
    EXPECT_EQ(Ko_VecGetBackgroundColor(&h), 0u);
    EXPECT_EQ(Ko_VecGetPalette(&h), nullptr);
    EXPECT_EQ(h.minPoint.useCount, static_cast<int32_t>(0xA5A5A5A5)) << "fourth words are left";
}

TEST(Handle, NullHandleAnswers) {
    EXPECT_EQ(Ko_VecInit(nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecFree(nullptr), 0);
    VecHandle h;
    // A properly initialised handle leaves the null pointer as the only thing wrong in the two
    // copy calls below.
    Ko_VecInit(&h);
    EXPECT_EQ(Ko_VecCopy(nullptr, &h), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecCopy(&h, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecIs3D(nullptr), 0);
    EXPECT_EQ(Ko_VecSetBackgroundColor(nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetBackgroundColor(nullptr), 0u);
    EXPECT_EQ(Ko_VecSetViewMode(nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetViewMode(nullptr), 0);
    EXPECT_EQ(Ko_VecSetPolygonMode(nullptr, 1), VEC_ERR_PARAM);
    // Without a handle the getters answer with the default of a fresh drawing, which is 1 for the
    // polygon mode and 0 for the others.
    EXPECT_EQ(Ko_VecGetPolygonMode(nullptr), 1);
    EXPECT_EQ(Ko_VecSetUseLights(nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetUseLights(nullptr), 0);
    EXPECT_EQ(Ko_VecSetAmbientLight(nullptr, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetAmbientLight(nullptr), 0);
}

TEST(Handle, SettersStoreWhatTheyAreGiven) {
    VecHandle h;
    Ko_VecInit(&h);
    struct Case {
        int32_t mode, stored;
    } viewModes[] = {{1, 1}, {2, 0}, {0, 0}, {-1, 0}, {1, 1}};
    // Only 1 is kept as a view mode, and every other value listed is stored as 0. Starting with 1
    // shows that 2 really resets it, and the last entry that it can be set again.
    for (const Case& c : viewModes) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(Ko_VecSetViewMode(&h, c.mode), VEC_OK);
        EXPECT_EQ(Ko_VecGetViewMode(&h), c.stored);
    }
    // These attributes are stored without a range check, so negative and very large values must
    // come back unchanged.
    for (int32_t v : {0, 7, -3, INT32_MAX}) {
        EXPECT_EQ(Ko_VecSetPolygonMode(&h, v), VEC_OK);
        EXPECT_EQ(Ko_VecGetPolygonMode(&h), v);
        EXPECT_EQ(Ko_VecSetUseLights(&h, v), VEC_OK);
        EXPECT_EQ(Ko_VecGetUseLights(&h), v);
        EXPECT_EQ(Ko_VecSetAmbientLight(&h, v), VEC_OK);
        EXPECT_EQ(Ko_VecGetAmbientLight(&h), v);
        EXPECT_EQ(Ko_VecSetBackgroundColor(&h, static_cast<COLORREF>(v)), VEC_OK);
        EXPECT_EQ(Ko_VecGetBackgroundColor(&h), static_cast<COLORREF>(v));
    }
    h.frozen = 1;  // the plain setters do not look at frozen
    EXPECT_EQ(Ko_VecSetBackgroundColor(&h, 5), VEC_OK);
    EXPECT_EQ(Ko_VecGetBackgroundColor(&h), 5u);
    h.is3D = 1;
    EXPECT_EQ(Ko_VecIs3D(&h), 1);
}

TEST(Handle, FreeReleasesEverythingAndLeavesAFreshHandle) {
    // Live blocks are compared with this starting count, so blocks held elsewhere in the process
    // don't matter.
    int32_t before = IkLiveBlocks();
    VecHandle h;
    buildDrawing(&h);
    // The sum is 8. The line and the empty spline add nothing to it.
    EXPECT_EQ(IkLiveBlocks(), before + 2 /*texts*/ + 1 /*spline*/ + 5 /*arrays*/);
    // Freezing must not stop the release, and expectInitialState then expects the flag back at 0.
    h.frozen = 1;
    EXPECT_EQ(Ko_VecFree(&h), VEC_OK);
    EXPECT_EQ(IkLiveBlocks(), before);
    expectInitialState(h);
    // The handle can be filled again at once.
    addRawText(&h, "again");
    // The refill was done without another Ko_VecInit, so the freed handle must have kept usable
    // element sizes and growth steps.
    EXPECT_EQ(Ko_VecFree(&h), VEC_OK);
    EXPECT_EQ(IkLiveBlocks(), before);
}

TEST(Handle, CopyIsDeepAndIndependent) {
    VecHandle source, copy;
    buildDrawing(&source);
    // These flags are set after building and differ from their defaults, so the copy has to carry
    // them over. A frozen source can still be copied.
    source.anySelected = 1;
    source.frozen = 1;
    source.bindVerticesMode = 1;
    std::memset(&copy, 0, sizeof copy);
    int dummy;
    copy.engineObject = &dummy;  // a drawing attached to a window keeps its engine object
    ASSERT_EQ(Ko_VecCopy(&copy, &source), VEC_OK);
    EXPECT_EQ(copy.engineObject, &dummy);
    EXPECT_EQ(copy.frozen, 1);
    EXPECT_EQ(copy.is3D, 1);
    EXPECT_EQ(copy.bindVerticesMode, 1);
    EXPECT_EQ(copy.anySelected, 1);
    EXPECT_EQ(copy.camera.zoom, 150);
    EXPECT_EQ(copy.viewport.right, 300);
    EXPECT_EQ(copy.pan.x, -5);
    EXPECT_EQ(copy.backgroundColor, RGB(9, 8, 7));
    EXPECT_EQ(copy.translation.z, 9);
    EXPECT_EQ(copy.polygonMode, 3);
    EXPECT_EQ(copy.ambientLight, 40);
    EXPECT_EQ(copy.center.x, 2.5f);
    // Fatal, because the checks below reach objects up to index 4.
    ASSERT_EQ(copy.objects.count, 5);
    EXPECT_EQ(copy.vertices.count, 2);
    EXPECT_EQ(copy.pens.count, 1);
    EXPECT_EQ(copy.fonts.count, 1);
    EXPECT_EQ(copy.brushes.count, 1);

    // Different addresses with equal contents show that the string was duplicated, not shared.
    EXPECT_NE(textAt(copy, 0)->text, textAt(source, 0)->text);
    EXPECT_STREQ(textAt(copy, 0)->text, "first");
    EXPECT_NE(splineAt(copy, 2)->vertexIndices, splineAt(source, 2)->vertexIndices);
    EXPECT_EQ(splineAt(copy, 2)->pointCount, 4);
    EXPECT_EQ(splineAt(copy, 2)->vertexIndices[2], 1);
    // An empty spline is copied as a null pointer, with no block of length zero.
    EXPECT_EQ(splineAt(copy, 4)->vertexIndices, nullptr);
    EXPECT_EQ(splineAt(copy, 4)->pointCount, 0);

    // Freeing the source leaves the copy's strings intact.
    copy.engineObject = nullptr;
    Ko_VecFree(&source);
    EXPECT_STREQ(textAt(copy, 3)->text, "second text");
    Ko_VecFree(&copy);
}

TEST(Handle, CopyOfAFreshHandleHoldsNoBlocks) {
    VecHandle source, copy;
    Ko_VecInit(&source);
    std::memset(&copy, 0, sizeof copy);
    int32_t before = IkLiveBlocks();
    ASSERT_EQ(Ko_VecCopy(&copy, &source), VEC_OK);
    // Arrays without elements get no block in the copy, so there is nothing to free at the end of
    // this test.
    EXPECT_EQ(IkLiveBlocks(), before);
    expectInitialState(copy);
}

// Every allocation of a copy fails in turn: the copy reports it, keeps its own engine object,
// and neither handle holds the other's blocks, so freeing both releases each block once.
TEST(HandleFailure, CopyFailingAtEachAllocation) {
    VecHandle source;
    buildDrawing(&source);
    // Counted with the source in place, so this is the level to return to after each failed copy
    // has been freed.
    int32_t sourceBlocks = IkLiveBlocks();

    // A successful trial copy measures how many fallible calls a copy makes, which sets the range
    // of the loop below: 8 calls, so n runs from 1 to 8.
    int32_t calls = IkFallibleCalls();
    VecHandle probe;
    ASSERT_EQ(Ko_VecCopy(&probe, &source), VEC_OK);
    int32_t allocations = IkFallibleCalls() - calls;
    EXPECT_EQ(allocations, 5 + 2 + 1) << "five arrays, two strings, one index block";
    Ko_VecFree(&probe);

    // The block an object owns: a text's string or a spline's index block (lines own none).
    auto blockOf = [](const VecHandle& h, int32_t i) -> const void* {
        switch (textAt(h, i)->type) {
            case VEC_TEXT:
                return textAt(h, i)->text;
            case VEC_SPLINE:
                return splineAt(h, i)->vertexIndices;
            default:
                return nullptr;
        }
    };
    // Holds the source's block addresses in object order, with null for the line and the empty
    // spline. Those nulls never match, since null blocks of the copy are skipped.
    std::vector<const void*> sourceBlocksSeen;
    for (int32_t i = 0; i < source.objects.count; ++i)
        sourceBlocksSeen.push_back(blockOf(source, i));

    for (int32_t n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
        VecHandle copy;
        std::memset(&copy, 0, sizeof copy);
        int marker;
        copy.engineObject = &marker;
        // Armed just before the copy and disarmed right after it, so that neither the checks nor
        // the freeing can meet the planned failure.
        IkFailAfter(n, 0);
        EXPECT_EQ(Ko_VecCopy(&copy, &source), VEC_ERR_FAILURE);
        IkFailAfter(0, 0);
        EXPECT_EQ(copy.engineObject, &marker);
        // The failed copy may hold some objects or none. Each one present must own its own block
        // or hold null, because a pointer still shared with the source would be released twice.
        for (int32_t i = 0; i < copy.objects.count; ++i) {
            const void* block = blockOf(copy, i);
            if (block == nullptr) continue;
            for (const void* theirs : sourceBlocksSeen) EXPECT_NE(block, theirs) << "object " << i;
        }
        // The marker is the address of a local variable, so it is taken out before the handle is
        // freed.
        copy.engineObject = nullptr;
        Ko_VecFree(&copy);
        // A higher count would mean that the failed copy leaked, a lower one that it released
        // blocks of the source.
        EXPECT_EQ(IkLiveBlocks(), sourceBlocks);
    }
    Ko_VecFree(&source);
}

}  // namespace
