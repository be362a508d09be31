// Tests of the drawing's pens, fonts and brushes: sharing by exact description bytes, counted
// adds and removals, and the renumbering of every object's references when a resource leaves
// its array, also when the array cannot give back its free block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"

namespace {

using namespace vectest;

// The three resource kinds behind one face, so that each behaviour is tested once for all.
struct Kind {
    const char* name;
    VecArray VecHandle::*array;
    int32_t recordSize;
    // Adds the variant-th of a family of distinct descriptions.
    std::function<int32_t(VecHandle*, int)> add;
    int32_t(VEC_STDCALL* remove)(VecHandle*, int32_t);
    // Adds an object that names the resource at `index` (and no other of this kind).
    std::function<int32_t(VecHandle*, int32_t)> addObjectNaming;
    // The reference of this kind held by the object at index 0.
    std::function<int32_t(const VecHandle&)> namedByFirstObject;
};

VecPen penVariant(int variant) {
    return solidPen(RGB(variant, 0, 0), 1);
}
VecFont fontVariant(int variant) {
    return faceFont("Face", 10 + variant);
}
VecBrush brushVariant(int variant) {
    return solidBrush(RGB(0, variant, 0));
}

const Kind kKinds[] = {
    {"pen", &VecHandle::pens, 24,
     [](VecHandle* h, int v) {
         VecPen p = penVariant(v);
         return Ko_VecAddPen(h, &p);
     },
     Ko_VecRemovePen,
     [](VecHandle* h, int32_t index) { return addLine(h, pt(0, 0), pt(1, 1), index); },
     [](const VecHandle& h) { return objectAt<VecLineObject>(h, 0)->pen; }},
    {"font", &VecHandle::fonts, 68,
     [](VecHandle* h, int v) {
         VecFont f = fontVariant(v);
         return Ko_VecAddFont(h, &f);
     },
     Ko_VecRemoveFont, [](VecHandle* h, int32_t index) { return addText(h, pt(0, 0), "t", index); },
     [](const VecHandle& h) { return objectAt<VecTextObject>(h, 0)->font; }},
    {"brush", &VecHandle::brushes, VEC_ARCH_SIZE(20, 24),
     [](VecHandle* h, int v) {
         VecBrush b = brushVariant(v);
         return Ko_VecAddBrush(h, &b);
     },
     Ko_VecRemoveBrush,
     [](VecHandle* h, int32_t index) {
         return addPolygon(h, pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1), -1, index);
     },
     [](const VecHandle& h) { return objectAt<VecPolygonObject>(h, 0)->brush; }},
};

int32_t refCountAt(const VecHandle& h, const Kind& kind, int32_t index) {
    auto* record = static_cast<const int32_t*>(Ko_VecArrayGet(&(h.*kind.array), index));
    return record == nullptr ? -999 : record[1];
}

TEST(Resources, AnEqualDescriptionIsCountedNotStoredAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        VecHandle h;
        initDrawing(&h);
        const VecArray& array = h.*kind.array;
        EXPECT_EQ(kind.add(&h, 7), 0);
        EXPECT_EQ(kind.add(&h, 7), 0);
        EXPECT_EQ(array.count, 1);
        EXPECT_EQ(refCountAt(h, kind, 0), 2);
        EXPECT_EQ(static_cast<const int32_t*>(Ko_VecArrayGet(&array, 0))[0], kind.recordSize);

        EXPECT_EQ(kind.remove(&h, 0), VEC_OK);
        EXPECT_EQ(array.count, 1) << "one removal leaves the shared record";
        EXPECT_EQ(refCountAt(h, kind, 0), 1);
        EXPECT_EQ(kind.remove(&h, 0), VEC_OK);
        EXPECT_EQ(array.count, 0);
        EXPECT_EQ(array.data, nullptr);

        // An equal description found among several returns its index and adds nothing.
        for (int v : {1, 2, 3}) kind.add(&h, v);
        EXPECT_EQ(kind.add(&h, 2), 1);
        EXPECT_EQ(array.count, 3);
        EXPECT_EQ(refCountAt(h, kind, 1), 2);
        EXPECT_EQ(refCountAt(h, kind, 0), 1);
        Ko_VecFree(&h);
    }
}

TEST(Resources, OnlyTheDescriptionBytesAreCompared) {
    VecHandle h;
    initDrawing(&h);
    // The caller's size and count take no part, and are not stored.
    VecPen pen = solidPen(RGB(1, 2, 3));
    ASSERT_EQ(Ko_VecAddPen(&h, &pen), 0);
    pen.size = 999;
    pen.refCount = -5;
    EXPECT_EQ(Ko_VecAddPen(&h, &pen), 0);
    auto* stored = static_cast<const VecPen*>(Ko_VecArrayGet(&h.pens, 0));
    EXPECT_EQ(stored->size, 24);
    EXPECT_EQ(stored->refCount, 2);

    // Every byte of the description counts: the same face name as a string, with different
    // bytes after its terminating zero, is another font.
    VecFont font = faceFont("Arial", 12);
    ASSERT_EQ(Ko_VecAddFont(&h, &font), 0);
    font.logFont.lfFaceName[20] = 'x';
    EXPECT_EQ(Ko_VecAddFont(&h, &font), 1);
    EXPECT_EQ(h.fonts.count, 2);

    struct Case {
        const char* change;
        std::function<void(VecPen&)> apply;
    } penChanges[] = {
        {"style", [](VecPen& p) { p.logPen.lopnStyle = PS_DOT; }},
        {"unused width y", [](VecPen& p) { p.logPen.lopnWidth.y = 1; }},
        {"colour", [](VecPen& p) { p.logPen.lopnColor = RGB(1, 2, 4); }},
    };
    int32_t expected = 1;
    for (const Case& c : penChanges) {
        SCOPED_TRACE(c.change);
        VecPen changed = solidPen(RGB(1, 2, 3));
        c.apply(changed);
        EXPECT_EQ(Ko_VecAddPen(&h, &changed), expected++);
    }
    VecBrush brush = solidBrush(RGB(5, 5, 5));
    ASSERT_EQ(Ko_VecAddBrush(&h, &brush), 0);
    brush.logBrush.lbHatch = HS_BDIAGONAL;
    EXPECT_EQ(Ko_VecAddBrush(&h, &brush), 1);
    Ko_VecFree(&h);
}

TEST(Resources, NullArgumentsAndForeignIndices) {
    VecPen pen = solidPen();
    VecFont font = faceFont();
    VecBrush brush = solidBrush();
    EXPECT_EQ(Ko_VecAddPen(nullptr, &pen), -1);
    EXPECT_EQ(Ko_VecAddFont(nullptr, &font), -1);
    EXPECT_EQ(Ko_VecAddBrush(nullptr, &brush), -1);
    VecHandle h;
    initDrawing(&h);
    EXPECT_EQ(Ko_VecAddPen(&h, nullptr), -1);
    EXPECT_EQ(Ko_VecAddFont(&h, nullptr), -1);
    EXPECT_EQ(Ko_VecAddBrush(&h, nullptr), -1);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.remove(nullptr, 0), VEC_ERR_PARAM);
        kind.add(&h, 1);
        kind.add(&h, 2);
        for (int32_t index : {-1, 2, 3, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(index);
            EXPECT_EQ(kind.remove(&h, index), VEC_OK);
            EXPECT_EQ((h.*kind.array).count, 2);
            EXPECT_EQ(refCountAt(h, kind, 0), 1);
            EXPECT_EQ(refCountAt(h, kind, 1), 1);
        }
    }
    Ko_VecFree(&h);
}

// Pens, fonts and brushes 0 to 2 of each kind; index 0 is named by no object and keeps the
// one count of its add, the others are counted once per object that names them.
struct ResourceDrawing {
    VecHandle h;
    ResourceDrawing() {
        initDrawing(&h);
        for (const Kind& kind : kKinds) {
            for (int v : {0, 1, 2}) EXPECT_EQ(kind.add(&h, v), v);
        }
        auto pen = [&](int v) { return kKinds[0].add(&h, v); };
        auto font = [&](int v) { return kKinds[1].add(&h, v); };
        auto brush = [&](int v) { return kKinds[2].add(&h, v); };
        EXPECT_EQ(addLine(&h, pt(0, 0), pt(1, 0), pen(2)), VEC_OK);
        EXPECT_EQ(addText(&h, pt(2, 0), "t", font(2)), VEC_OK);
        EXPECT_EQ(addText(&h, pt(3, 0), "u", font(1)), VEC_OK);
        EXPECT_EQ(addPolygon(&h, pt(0, 1), pt(1, 1), pt(1, 2), pt(0, 2), pen(2), brush(2)), VEC_OK);
        EXPECT_EQ(addEllipse(&h, pt(5, 5), 1, 1, pen(1), brush(2)), VEC_OK);
        EXPECT_EQ(addArc(&h, pt(6, 6), pt(7, 6), pt(6, 7), 1, 1, pen(2), brush(1)), VEC_OK);
        EXPECT_EQ(addSpline(&h, {pt(0, 0), pt(1, 1), pt(2, 1), pt(3, 0)}, pen(2)), VEC_OK);
        // Give back the counts of the first adds of the named resources.
        for (const Kind& kind : kKinds) {
            kind.remove(&h, 1);
            kind.remove(&h, 2);
        }
    }
    ~ResourceDrawing() { Ko_VecFree(&h); }

    struct Names {
        int32_t linePen, textFont, secondTextFont, polygonPen, polygonBrush, ellipsePen,
            ellipseBrush, arcPen, arcBrush, splinePen;
    };
    Names names() const {
        auto* polygon = objectAt<VecPolygonObject>(h, 3);
        auto* ellipse = objectAt<VecEllipticalObject>(h, 4);
        auto* arc = objectAt<VecEllipticalObject>(h, 5);
        return {objectAt<VecLineObject>(h, 0)->pen,
                objectAt<VecTextObject>(h, 1)->font,
                objectAt<VecTextObject>(h, 2)->font,
                polygon->pen,
                polygon->brush,
                ellipse->pen,
                ellipse->brush,
                arc->pen,
                arc->brush,
                objectAt<VecSplineObject>(h, 6)->pen};
    }
};

TEST(Resources, RemovingAResourceRenumbersEveryReferenceOfItsKindOnly) {
    ResourceDrawing d;
    ASSERT_EQ(refCountAt(d.h, kKinds[0], 0), 1);
    ASSERT_EQ(refCountAt(d.h, kKinds[0], 1), 1);
    ASSERT_EQ(refCountAt(d.h, kKinds[0], 2), 4);
    ASSERT_EQ(refCountAt(d.h, kKinds[2], 2), 2);
    ASSERT_TRUE(drawingIsConsistent(d.h, Uses::atLeastReferences));
    const VecPen lastPen = *static_cast<const VecPen*>(Ko_VecArrayGet(&d.h.pens, 2));

    EXPECT_EQ(Ko_VecRemovePen(&d.h, 0), VEC_OK);
    EXPECT_EQ(d.h.pens.count, 2);
    auto n = d.names();
    EXPECT_EQ(n.linePen, 1);
    EXPECT_EQ(n.polygonPen, 1);
    EXPECT_EQ(n.ellipsePen, 0);
    EXPECT_EQ(n.arcPen, 1);
    EXPECT_EQ(n.splinePen, 1);
    EXPECT_EQ(n.textFont, 2) << "fonts are not pens";
    EXPECT_EQ(n.polygonBrush, 2) << "brushes are not pens";
    // The line still names the same description.
    auto* named = static_cast<const VecPen*>(Ko_VecArrayGet(&d.h.pens, n.linePen));
    EXPECT_EQ(std::memcmp(&named->logPen, &lastPen.logPen, sizeof(LOGPEN)), 0);
    EXPECT_TRUE(drawingIsConsistent(d.h, Uses::atLeastReferences));

    EXPECT_EQ(Ko_VecRemoveFont(&d.h, 0), VEC_OK);
    n = d.names();
    EXPECT_EQ(n.textFont, 1);
    EXPECT_EQ(n.secondTextFont, 0);
    EXPECT_EQ(Ko_VecRemoveBrush(&d.h, 0), VEC_OK);
    EXPECT_EQ(d.h.brushes.count, 2) << "exactly one brush goes";
    n = d.names();
    EXPECT_EQ(n.polygonBrush, 1);
    EXPECT_EQ(n.ellipseBrush, 1);
    EXPECT_EQ(n.arcBrush, 0);
    EXPECT_EQ(n.linePen, 1);
    EXPECT_TRUE(drawingIsConsistent(d.h));
}

TEST(Resources, AReferenceToTheRemovedResourceMovesDownToo) {
    VecHandle h;
    initDrawing(&h);
    VecPen pen = solidPen();
    ASSERT_EQ(Ko_VecAddPen(&h, &pen), 0);
    ASSERT_EQ(addLine(&h, pt(0, 0), pt(1, 1), 0), VEC_OK);
    // The caller gives back the one count while the line still names the pen.
    EXPECT_EQ(Ko_VecRemovePen(&h, 0), VEC_OK);
    EXPECT_EQ(objectAt<VecLineObject>(h, 0)->pen, -1);
    Ko_VecFree(&h);
}

TEST(ResourcesFailure, AFullArrayRefusesANewDescription) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        VecHandle h;
        initDrawing(&h, 1);
        ASSERT_EQ(kind.add(&h, 1), 0);
        IkFailAfter(1, 1);
        EXPECT_EQ(kind.add(&h, 2), -1);
        EXPECT_EQ(kind.add(&h, 1), 0) << "sharing needs no memory";
        IkFailAfter(0, 0);
        EXPECT_EQ((h.*kind.array).count, 1);
        EXPECT_EQ(refCountAt(h, kind, 0), 2);
        Ko_VecFree(&h);
    }
}

// With one slot per step every removal gives a block back; when that fails the resource is
// gone all the same, and every reference has followed it.
TEST(ResourcesFailure, AFailedShrinkStillRemovesAndRenumbers) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        VecHandle h;
        initDrawing(&h, 1);
        for (int v : {0, 1, 2}) kind.add(&h, v);
        ASSERT_EQ(kind.addObjectNaming(&h, 2), VEC_OK);
        IkFailAfter(1, 1);
        EXPECT_EQ(kind.remove(&h, 0), VEC_ERR_FAILURE);
        IkFailAfter(0, 0);
        EXPECT_EQ((h.*kind.array).count, 2);
        EXPECT_EQ((h.*kind.array).capacity, 3) << "the larger block stays";
        EXPECT_EQ(kind.namedByFirstObject(h), 1);
        EXPECT_EQ(refCountAt(h, kind, 1), 1);
        Ko_VecFree(&h);
    }
}

}  // namespace
