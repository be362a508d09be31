// Tests of a frozen drawing (one attached through the engine that draws it on its own): every
// change of objects and resources answers as if it had been made, or as a failure for the
// resource adds, and changes nothing.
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

// The handle record and the bytes of every element of its arrays.
std::vector<char> snapshot(const VecHandle& h) {
    // The raw record includes the array pointers and counts, so a block that was swapped for an
    // equal one shows up as a change too. Strings and index lists that objects own are covered
    // only by the pointers in their records.
    std::vector<char> bytes(reinterpret_cast<const char*>(&h),
                            reinterpret_cast<const char*>(&h) + sizeof h);
    for (const VecArray* a : {&h.objects, &h.vertices, &h.pens, &h.fonts, &h.brushes}) {
        const char* data = static_cast<const char*>(a->data);
        // An array that has never held an element has no block, and there is nothing to append for
        // it.
        if (data != nullptr) bytes.insert(bytes.end(), data, data + a->count * a->elementSize);
    }
    return bytes;
}

TEST(Frozen, EveryChangeIsRefusedWithoutAWord) {
    VecHandle h;
    initDrawing(&h);
    ASSERT_EQ(addSampleObjects(&h), VEC_OK);
    // Selecting object 1 before the freeze gives "delete selected" and "deselect" something they
    // would otherwise act on.
    ASSERT_EQ(Ko_VecSelectObject(&h, objectAt<VecObject>(h, 1), 1), VEC_OK);

    VecPoint points[] = {pt(50, 50), pt(60, 60)};
    VecLineInput line{};
    line.endPoint = pt(50, 50);
    VecTextInput text{};
    text.text = "frozen";
    // Its text pointer is null. The missing string is reported even on a frozen drawing, so this
    // argument check comes before the frozen answer.
    VecTextInput noText{};
    VecPolygonInput polygon{};
    VecEllipticalInput elliptical{};
    elliptical.centerPoint = pt(70, 70);
    VecSplineInput spline{};
    spline.points = points;
    spline.pointCount = 2;
    VecPen pen = solidPen(RGB(9, 9, 9));
    VecFont font = faceFont("Other");
    VecBrush brush = solidBrush(RGB(9, 9, 9));
    // The calls capture the drawing and the inputs by reference and run only in the loop below,
    // after the freeze. Object additions and removals answer VEC_OK, while resource additions
    // answer -1, even for a pen equal to one already stored.
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
    } cases[] = {
        {"add line", [&] { return Ko_VecAddLine(&h, &line); }, VEC_OK},
        {"add text", [&] { return Ko_VecAddText(&h, &text); }, VEC_OK},
        {"add text without a string", [&] { return Ko_VecAddText(&h, &noText); }, VEC_ERR_PARAM},
        {"add polygon", [&] { return Ko_VecAddPolygon(&h, &polygon); }, VEC_OK},
        {"add elliptical", [&] { return Ko_VecAddElliptical(&h, &elliptical); }, VEC_OK},
        {"add spline", [&] { return Ko_VecAddSpline(&h, &spline); }, VEC_OK},
        {"add pen", [&] { return Ko_VecAddPen(&h, &pen); }, -1},
        {"add font", [&] { return Ko_VecAddFont(&h, &font); }, -1},
        {"add brush", [&] { return Ko_VecAddBrush(&h, &brush); }, -1},
        {"add an equal pen", [&] { return Ko_VecAddPen(&h, static_cast<VecPen*>(h.pens.data)); },
         -1},
        {"remove pen", [&] { return Ko_VecRemovePen(&h, 0); }, VEC_OK},
        {"remove font", [&] { return Ko_VecRemoveFont(&h, 0); }, VEC_OK},
        {"remove brush", [&] { return Ko_VecRemoveBrush(&h, 0); }, VEC_OK},
        {"remove object", [&] { return Ko_VecRemoveObject(&h, 0); }, VEC_OK},
        {"remove a missing object", [&] { return Ko_VecRemoveObject(&h, 99); }, VEC_OK},
        {"delete all", [&] { return Ko_VecDeleteObjects(&h, nullptr, 0); }, VEC_OK},
        {"delete selected", [&] { return Ko_VecDeleteObjects(&h, nullptr, 1); }, VEC_OK},
        {"select", [&] { return Ko_VecSelectObject(&h, objectAt<VecObject>(h, 0), 1); }, VEC_OK},
        {"deselect", [&] { return Ko_VecSelectObject(&h, objectAt<VecObject>(h, 1), 0); }, VEC_OK},
    };
    // Must come before the snapshot: the flag is part of the handle's bytes, and setting it later
    // would make every comparison fail.
    h.frozen = 1;
    const std::vector<char> before = snapshot(h);
    // The block count catches what the snapshot cannot see, such as memory allocated by a refused
    // call and then left without an owner.
    const int32_t blocks = IkLiveBlocks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.result);
        // All cases share one drawing and one snapshot, so after a real change the later cases
        // fail as well; the first failing case is the one to look at.
        EXPECT_TRUE(snapshot(h) == before) << "the drawing changed";
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
    h.frozen = 0;
    // Checked with the flag cleared, to show that the drawing came through all the refused calls
    // with its references still in order.
    EXPECT_TRUE(drawingIsConsistent(h));
    Ko_VecFree(&h);
}

}  // namespace
