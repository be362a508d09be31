// Tests of the edits that move, turn and scale the stored vertices of chosen objects: which
// objects are chosen, shared vertices moving once and for every object that uses them, text
// angles and extents and ellipse radii, pivots, the widening box, applying the drawing's own
// transform for good, frozen drawings, and out-of-memory sweeps that must leave the drawing as
// it was (or, for the whole transform, at the last finished step) and leak nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"

namespace {

using namespace vectest;

struct Position {
    float x, y, z;
    bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

std::vector<Position> positionsOf(const VecHandle& h) {
    std::vector<Position> all;
    for (int32_t i = 0; i < h.vertices.count; ++i) {
        const VecPoint* v = vertexAt(h, i);
        all.push_back({v->x, v->y, v->z});
    }
    return all;
}

Position positionOf(const VecPoint& p) {
    return {p.x, p.y, p.z};
}

void selectAll(VecHandle* h) {
    for (int32_t i = 0; i < h->objects.count; ++i) {
        ASSERT_EQ(Ko_VecSelectObject(h, objectAt<VecObject>(*h, i), 1), VEC_OK);
    }
}

// The box holds every given position, and its centre is its middle.
::testing::AssertionResult boxHolds(const VecHandle& h, const std::vector<Position>& positions) {
    for (const Position& p : positions) {
        if (p.x < h.minPoint.x || p.y < h.minPoint.y || p.z < h.minPoint.z || p.x > h.maxPoint.x ||
            p.y > h.maxPoint.y || p.z > h.maxPoint.z) {
            return ::testing::AssertionFailure()
                   << "(" << p.x << ", " << p.y << ", " << p.z << ") lies outside the box";
        }
    }
    Position middle{(h.minPoint.x + h.maxPoint.x) / 2, (h.minPoint.y + h.maxPoint.y) / 2,
                    (h.minPoint.z + h.maxPoint.z) / 2};
    if (!(positionOf(h.center) == middle)) {
        return ::testing::AssertionFailure() << "the centre is not the middle of the box";
    }
    return ::testing::AssertionSuccess();
}

// Where each vertex is shown through the drawing's view (rotation, scale and translation).
std::vector<Position> viewPositions(const VecHandle& h) {
    VecTransformInfo view;
    Ko_VecTransformInit(&view, &h);
    std::vector<Position> shown;
    for (int32_t i = 0; i < h.vertices.count; ++i) {
        VecPoint moved{0, 0, 0, 0};
        Ko_VecTransform(&view, &moved, vertexAt(h, i));
        shown.push_back(positionOf(moved));
    }
    return shown;
}

// A drawing that starts empty, checked and freed after each test.
class SingleObjects : public ::testing::Test {
  protected:
    void SetUp() override { initDrawing(&h_); }
    void TearDown() override {
        EXPECT_TRUE(drawingIsConsistent(h_));
        Ko_VecFree(&h_);
    }

    VecObject* object(int32_t index) { return objectAt<VecObject>(h_, index); }

    VecHandle h_;
};

// Line A from (0, 0) to (10, 0) and line B from (10, 0) to (10, 10), sharing (10, 0).
class SharedEnd : public SingleObjects {
  protected:
    void SetUp() override {
        SingleObjects::SetUp();
        ASSERT_EQ(addLine(&h_, pt(0, 0), pt(10, 0)), VEC_OK);
        ASSERT_EQ(addLine(&h_, pt(10, 0), pt(10, 10)), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
        ASSERT_EQ(h_.vertices.count, 3);
    }

    VecObject* line(int32_t index) { return object(index); }
};

TEST_F(SharedEnd, MovingOneLineMovesTheOthersSharedEnd) {
    const VecPoint offset{1, 2, 3, 0};
    EXPECT_EQ(Ko_VecSetTranslation(&h_, &offset, line(0), 0), VEC_OK);
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{1, 2, 3}, {11, 2, 3}, {10, 10, 0}}));
    // The drawing's own translation is not touched.
    VecPoint translation{9, 9, 9, 0};
    Ko_VecGetTranslation(&h_, &translation);
    EXPECT_EQ(positionOf(translation), (Position{0, 0, 0}));
    // The box grew to hold the new positions and kept the old ones.
    EXPECT_EQ(positionOf(h_.minPoint), (Position{0, 0, 0}));
    EXPECT_EQ(positionOf(h_.maxPoint), (Position{11, 10, 3}));
    EXPECT_EQ(positionOf(h_.center), (Position{5.5f, 5, 1.5f}));
}

TEST_F(SharedEnd, TwoChosenLinesMoveTheirSharedVertexOnce) {
    selectAll(&h_);
    const VecPoint offset{1, 2, 3, 0};
    EXPECT_EQ(Ko_VecSetTranslation(&h_, &offset, nullptr, 1), VEC_OK);
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{1, 2, 3}, {11, 2, 3}, {11, 12, 3}}));
    // Named and selected at once, line A is still edited once.
    EXPECT_EQ(Ko_VecSetTranslation(&h_, &offset, line(0), 1), VEC_OK);
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{2, 4, 6}, {12, 4, 6}, {12, 14, 6}}));
}

TEST_F(SharedEnd, TurningOneLineAboutAPivotTurnsTheOthersSharedEnd) {
    const VecPoint angles{0, 0, 90, 0};
    const VecPoint pivot{0, 0, 0, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &angles, line(0), &pivot, 0), VEC_OK);
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}));
    EXPECT_EQ(h_.rotation.z, 0);
    // Now A runs up the y axis and B along the top.
    const auto* b = objectAt<VecLineObject>(h_, 1);
    EXPECT_EQ(positionOf(*vertexAt(h_, b->startVertex)), (Position{0, 10, 0}));
}

// Each line owns its vertices under binding mode 1: only the chosen objects move. The table
// covers every way of choosing: the object alone, the selection alone, both, and neither.
TEST(VertexEdits, OnlyTheChosenObjectsMoveWhenNoVertexIsShared) {
    constexpr int32_t kNone = -1, kForeign = -2;
    struct Case {
        const char* what;
        int32_t object;
        int32_t selectedOnly;
        bool selectA, selectB;
        bool movesA, movesB;
    };
    const Case cases[] = {
        {"line A", 0, 0, false, false, true, false},
        {"line A while B is selected", 0, 0, false, true, true, false},
        {"the selection, B", kNone, 1, false, true, false, true},
        {"line A and the selection, B", 0, 1, false, true, true, true},
        {"line A and the selection, A", 0, 1, true, false, true, false},
        {"an empty selection", kNone, 1, false, false, false, false},
        {"a record outside the drawing", kForeign, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        ASSERT_EQ(addLine(&h, pt(0, 0), pt(10, 0)), VEC_OK);
        ASSERT_EQ(addLine(&h, pt(10, 0), pt(10, 10)), VEC_OK);
        ASSERT_EQ(Ko_VecSetBindVerticesMode(&h, 1), VEC_OK);
        ASSERT_EQ(h.vertices.count, 4);
        if (c.selectA) Ko_VecSelectObject(&h, objectAt<VecObject>(h, 0), 1);
        if (c.selectB) Ko_VecSelectObject(&h, objectAt<VecObject>(h, 1), 1);
        VecLineObject foreign = *objectAt<VecLineObject>(h, 0);
        const VecObject* object = c.object == kNone      ? nullptr
                                  : c.object == kForeign ? reinterpret_cast<VecObject*>(&foreign)
                                                         : objectAt<VecObject>(h, c.object);

        const VecPoint offset{1, 1, 1, 0};
        EXPECT_EQ(Ko_VecSetTranslation(&h, &offset, object, c.selectedOnly), VEC_OK);
        const float a = c.movesA ? 1 : 0, b = c.movesB ? 1 : 0;
        EXPECT_EQ(positionsOf(h),
                  (std::vector<Position>{
                      {a, a, a}, {10 + a, a, a}, {10 + b, b, b}, {10 + b, 10 + b, b}}));
        EXPECT_EQ(h.translation.x, 0);
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

// Every object type's vertices, each moved exactly once although the sample objects share
// corners; text extents and ellipse radii follow a scaling.
TEST(VertexEdits, EveryTypesVerticesMoveOnceWhateverTheSharing) {
    struct Case {
        const char* what;
        std::function<int32_t(VecHandle*)> edit;
        std::function<Position(Position)> expected;
        float lengthFactorX, lengthFactorY;
    };
    const VecPoint origin{0, 0, 0, 0};
    const Case cases[] = {
        {"translation",
         [](VecHandle* h) {
             const VecPoint offset{1, -2, 0.5f, 0};
             return Ko_VecSetTranslation(h, &offset, nullptr, 1);
         },
         [](Position p) {
             return Position{p.x + 1, p.y - 2, p.z + 0.5f};
         },
         1, 1},
        {"scaling about the origin",
         [&](VecHandle* h) {
             const VecPoint factors{2, 3, 4, 0};
             return Ko_VecSetScale(h, &factors, nullptr, &origin, 1);
         },
         [](Position p) {
             return Position{p.x * 2, p.y * 3, p.z * 4};
         },
         2, 3},
        {"a half turn about the origin",
         [&](VecHandle* h) {
             const VecPoint angles{0, 0, 180, 0};
             return Ko_VecSetRotation(h, &angles, nullptr, &origin, 1);
         },
         [](Position p) {
             return Position{-p.x, -p.y, p.z};
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VecHandle h;
        initDrawing(&h);
        ASSERT_EQ(addSampleObjects(&h), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        selectAll(&h);
        std::vector<Position> before = positionsOf(h);

        EXPECT_EQ(c.edit(&h), VEC_OK);
        std::vector<Position> expected;
        for (const Position& p : before) expected.push_back(c.expected(p));
        EXPECT_EQ(positionsOf(h), expected);
        EXPECT_TRUE(boxHolds(h, before));
        EXPECT_TRUE(boxHolds(h, expected));

        const auto* text = objectAt<VecTextObject>(h, 1);
        EXPECT_EQ(text->extent.x, 10 * c.lengthFactorX);
        EXPECT_EQ(text->extent.y, 2 * c.lengthFactorY);
        for (int32_t index : {3, 4}) {
            const auto* elliptical = objectAt<VecEllipticalObject>(h, index);
            EXPECT_EQ(elliptical->radii.x, 3 * c.lengthFactorX);
            EXPECT_EQ(elliptical->radii.y, 2 * c.lengthFactorY);
        }
        EXPECT_TRUE(drawingIsConsistent(h));
        Ko_VecFree(&h);
    }
}

// Without a pivot the objects turn and scale about the middle of their vertices' box.
TEST_F(SingleObjects, TheDefaultPivotIsTheMiddleOfTheChosenVertices) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(10, 0)), VEC_OK);
    ASSERT_EQ(addLine(&h_, pt(100, 100), pt(110, 100)), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    // 450 degrees is a quarter turn.
    const VecPoint angles{0, 0, 450, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &angles, object(0), nullptr, 0), VEC_OK);
    EXPECT_EQ(positionsOf(h_),
              (std::vector<Position>{{5, -5, 0}, {5, 5, 0}, {100, 100, 0}, {110, 100, 0}}));
    EXPECT_EQ(positionOf(h_.minPoint), (Position{0, -5, 0}));
    EXPECT_EQ(positionOf(h_.maxPoint), (Position{110, 100, 0}));
    EXPECT_EQ(positionOf(h_.center), (Position{55, 47.5f, 0}));

    const VecPoint factors{2, 3, 1, 0};
    EXPECT_EQ(Ko_VecSetScale(&h_, &factors, object(1), nullptr, 0), VEC_OK);
    EXPECT_EQ(positionsOf(h_),
              (std::vector<Position>{{5, -5, 0}, {5, 5, 0}, {95, 100, 0}, {115, 100, 0}}));
}

TEST_F(SingleObjects, ATurnAddsItsWholeDegreesToATextsAngle) {
    ASSERT_EQ(addText(&h_, pt(10, 0), "label", kDefault, pt(10, 2), 350), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    const VecPoint angles{0, 0, 30, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &angles, object(0), nullptr, 0), VEC_OK);
    const auto* text = objectAt<VecTextObject>(h_, 0);
    EXPECT_EQ(text->angle, 20);
    // Its one vertex is its own pivot.
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{10, 0, 0}}));
    // A turn about the x or y axis leaves the angle.
    const VecPoint tilted{45.7f, 80, 0.9f, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &tilted, object(0), nullptr, 0), VEC_OK);
    EXPECT_EQ(text->angle, 20);
}

// The drawing's rotation is the caller's field, so the whole transform can hand any angle to a
// text: the sum is kept within 0 to 360 without overflowing.
TEST_F(SingleObjects, TextAnglesStayWithin0To360) {
    ASSERT_EQ(addText(&h_, pt(10, 0), "label"), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    auto* text = objectAt<VecTextObject>(h_, 0);
    struct Case {
        int32_t angle;
        float turn;
        int32_t expected;
    };
    const Case cases[] = {
        {350, 30, 20}, {0, -30.7f, 330}, {10, -10, 0},        {350, 10, 360},
        {0, 720, 360}, {5, -725.2f, 0},  {360, 0, 360},       {400, 0, 40},
        {-30, 0, 330}, {0, 359.9f, 359}, {INT32_MAX, 1, 128}, {INT32_MIN, -1, 231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " turned by " << c.turn);
        text->angle = c.angle;
        h_.rotation = VecPoint{0, 0, c.turn, 0};
        EXPECT_EQ(Ko_VecApplyTransformation(&h_), VEC_OK);
        EXPECT_EQ(text->angle, c.expected);
        EXPECT_EQ(h_.rotation.z, 0);
    }
}

// A negative angle with a fraction turns the vertices by the whole degrees the view turns
// them by, so making the transform part of the data does not move anything on the device.
TEST(VertexEdits, ApplyingATurnGivesTheViewsPositions) {
    for (float turn : {-30.5f, 30.5f, -0.5f, -359.9f}) {
        SCOPED_TRACE(turn);
        VecHandle h;
        initDrawing(&h);
        ASSERT_EQ(addLine(&h, pt(0, 0), pt(10, 0)), VEC_OK);
        ASSERT_EQ(addLine(&h, pt(3, 7, 1), pt(-4, 2, -1)), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        // The pivot of the vertex edit is the middle of the vertices' box: the view's centre.
        ASSERT_EQ(positionOf(h.center), (Position{3, 3.5f, 0}));
        h.rotation = VecPoint{0, 0, turn, 0};
        const std::vector<Position> shown = viewPositions(h);
        EXPECT_EQ(Ko_VecApplyTransformation(&h), VEC_OK);
        EXPECT_EQ(positionsOf(h), shown);
        Ko_VecFree(&h);
    }
}

TEST_F(SingleObjects, ScalingATextScalesItsExtentAndAnEllipseItsRadii) {
    ASSERT_EQ(addText(&h_, pt(10, 0), "label", kDefault, pt(10, 2, 4)), VEC_OK);
    ASSERT_EQ(addEllipse(&h_, pt(5, 5), 3, 2), VEC_OK);
    ASSERT_EQ(addArc(&h_, pt(5, 5), pt(8, 5), pt(5, 7), 3, 2), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    ASSERT_EQ(Ko_VecSetBindVerticesMode(&h_, 1), VEC_OK);  // the arc's centre is its own
    const VecPoint factors{2, 3, 1, 0};

    EXPECT_EQ(Ko_VecSetScale(&h_, &factors, object(0), nullptr, 0), VEC_OK);
    const auto* text = objectAt<VecTextObject>(h_, 0);
    EXPECT_EQ(positionOf(text->extent), (Position{20, 6, 4}));
    EXPECT_EQ(positionOf(*vertexAt(h_, text->positionVertex)), (Position{10, 0, 0}));

    // A whole ellipse scaled about its centre keeps the centre.
    const VecPoint centre{5, 5, 0, 0};
    EXPECT_EQ(Ko_VecSetScale(&h_, &factors, object(1), &centre, 0), VEC_OK);
    const auto* ellipse = objectAt<VecEllipticalObject>(h_, 1);
    EXPECT_EQ(positionOf(ellipse->radii), (Position{6, 6, 0}));
    EXPECT_EQ(positionOf(*vertexAt(h_, ellipse->centerVertex)), (Position{5, 5, 0}));
    EXPECT_EQ(ellipse->startVertex, -1);

    // An arc scales about the middle of its three vertices, (6.5, 6).
    const VecPoint half{2, 2, 1, 0};
    EXPECT_EQ(Ko_VecSetScale(&h_, &half, object(2), nullptr, 0), VEC_OK);
    const auto* arc = objectAt<VecEllipticalObject>(h_, 2);
    EXPECT_EQ(positionOf(arc->radii), (Position{6, 4, 0}));
    EXPECT_EQ(positionOf(*vertexAt(h_, arc->centerVertex)), (Position{3.5f, 4, 0}));
    EXPECT_EQ(positionOf(*vertexAt(h_, arc->startVertex)), (Position{9.5f, 4, 0}));
    EXPECT_EQ(positionOf(*vertexAt(h_, arc->endVertex)), (Position{3.5f, 8, 0}));
    // Neither is touched by a turn.
    const VecPoint angles{0, 0, 90, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &angles, object(2), nullptr, 0), VEC_OK);
    EXPECT_EQ(positionOf(arc->radii), (Position{6, 4, 0}));
    EXPECT_EQ(positionOf(text->extent), (Position{20, 6, 4}));
}

// An object whose index names no vertex: that reference is passed over, and the default pivot
// comes from the vertices that exist.
TEST_F(SingleObjects, AReferenceToNoVertexIsPassedOver) {
    ASSERT_EQ(addLine(&h_, pt(0, 0), pt(10, 0)), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    auto* line = objectAt<VecLineObject>(h_, 0);
    line->startVertex = 99;
    const VecPoint angles{0, 0, 90, 0};
    EXPECT_EQ(Ko_VecSetRotation(&h_, &angles, object(0), nullptr, 0), VEC_OK);
    const VecPoint offset{1, 1, 0, 0};
    EXPECT_EQ(Ko_VecSetTranslation(&h_, &offset, object(0), 0), VEC_OK);
    line->startVertex = 0;
    // Turned about itself, then moved; the unnamed vertex 0 stayed.
    EXPECT_EQ(positionsOf(h_), (std::vector<Position>{{0, 0, 0}, {11, 1, 0}}));
}

// The whole transform as data: rotation 0, scale 1, translation 0 afterwards, every vertex
// where the view showed it, text angles and lengths changed with it, and a box holding the old
// and the new positions.
TEST_F(SingleObjects, ApplyingTheTransformMakesItPartOfTheDrawing) {
    ASSERT_EQ(addSampleObjects(&h_), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    const VecPoint angles{0, 0, 90, 0};
    const VecPoint factors{2, 2, 2, 0};
    const VecPoint offset{5, 0, 0, 0};
    ASSERT_EQ(Ko_VecSetRotation(&h_, &angles, nullptr, nullptr, 0), VEC_OK);
    ASSERT_EQ(Ko_VecSetScale(&h_, &factors, nullptr, nullptr, 0), VEC_OK);
    ASSERT_EQ(Ko_VecSetTranslation(&h_, &offset, nullptr, 0), VEC_OK);
    std::vector<Position> before = positionsOf(h_);
    const std::vector<Position> shown = viewPositions(h_);

    EXPECT_EQ(Ko_VecApplyTransformation(&h_), VEC_OK);
    VecPoint value{9, 9, 9, 0};
    Ko_VecGetRotation(&h_, &value);
    EXPECT_EQ(positionOf(value), (Position{0, 0, 0}));
    Ko_VecGetScale(&h_, &value);
    EXPECT_EQ(positionOf(value), (Position{1, 1, 1}));
    Ko_VecGetTranslation(&h_, &value);
    EXPECT_EQ(positionOf(value), (Position{0, 0, 0}));
    EXPECT_EQ(h_.camera.zoom, 200);  // the zoom stays as the scale left it

    EXPECT_EQ(positionsOf(h_), shown);
    EXPECT_TRUE(boxHolds(h_, before));
    EXPECT_TRUE(boxHolds(h_, shown));
    const auto* text = objectAt<VecTextObject>(h_, 1);
    EXPECT_EQ(text->angle, 90);
    EXPECT_EQ(positionOf(text->extent), (Position{20, 4, 0}));
    EXPECT_EQ(positionOf(objectAt<VecEllipticalObject>(h_, 3)->radii), (Position{6, 4, 0}));
    EXPECT_EQ(positionOf(objectAt<VecEllipticalObject>(h_, 4)->radii), (Position{6, 4, 0}));
}

TEST_F(SingleObjects, AFrozenDrawingIsNotTransformed) {
    ASSERT_EQ(addSampleObjects(&h_), VEC_OK);
    ASSERT_EQ(Ko_VecCreateObjects(&h_), VEC_OK);
    h_.rotation = VecPoint{10, 20, 30, 0};
    h_.scale = VecPoint{2, 3, 4, 0};
    h_.translation = VecPoint{1, 2, 3, 0};
    h_.frozen = 1;
    VecHandle handleBefore = h_;
    std::vector<char> verticesBefore(
        static_cast<const char*>(h_.vertices.data),
        static_cast<const char*>(h_.vertices.data) + h_.vertices.count * h_.vertices.elementSize);
    std::vector<char> objectsBefore(
        static_cast<const char*>(h_.objects.data),
        static_cast<const char*>(h_.objects.data) + h_.objects.count * h_.objects.elementSize);
    EXPECT_EQ(Ko_VecApplyTransformation(&h_), VEC_OK);
    EXPECT_EQ(std::memcmp(&h_, &handleBefore, sizeof h_), 0);
    EXPECT_EQ(std::memcmp(h_.vertices.data, verticesBefore.data(), verticesBefore.size()), 0);
    EXPECT_EQ(std::memcmp(h_.objects.data, objectsBefore.data(), objectsBefore.size()), 0);
    h_.frozen = 0;
}

// ---- Running out of memory ---------------------------------------------------------------

// What an edit can change, comparable between two drawings built alike.
struct State {
    std::vector<Position> vertices;
    std::vector<int32_t> references;
    std::vector<float> objectFields;  // text angles and extents, ellipse radii
    std::vector<Position> view;       // box, centre, rotation, scale, translation
    int32_t zoom;
    bool operator==(const State&) const = default;
};

State stateOf(const VecHandle& h) {
    State s{positionsOf(h), vertexReferences(h), {}, {}, h.camera.zoom};
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = objectAt<VecObject>(h, i);
        if (object->type == VEC_TEXT) {
            const auto* text = reinterpret_cast<const VecTextObject*>(object);
            s.objectFields.insert(
                s.objectFields.end(),
                {static_cast<float>(text->angle), text->extent.x, text->extent.y, text->extent.z});
        } else if (object->type == VEC_ELLIPTICAL) {
            const auto* e = reinterpret_cast<const VecEllipticalObject*>(object);
            s.objectFields.insert(s.objectFields.end(), {e->radii.x, e->radii.y, e->radii.z});
        }
    }
    for (const VecPoint* p :
         {&h.minPoint, &h.maxPoint, &h.center, &h.rotation, &h.scale, &h.translation}) {
        s.view.push_back(positionOf(*p));
    }
    return s;
}

// The sample objects and enough lines of their own that the index list takes a block and
// grows once (it grows by 500 indices), whether every object is chosen or the selection: all
// but the polygon and the spline.
void buildLargeDrawing(VecHandle* h, const VecPoint& rotation, const VecPoint& scale,
                       const VecPoint& translation) {
    initDrawing(h);
    ASSERT_EQ(addSampleObjects(h), VEC_OK);
    for (int32_t i = 0; i < 300; ++i) {
        float x = static_cast<float>(i);
        ASSERT_EQ(addLine(h, pt(x, 20, 1), pt(x, 30 + x / 2, -1)), VEC_OK);
    }
    ASSERT_EQ(Ko_VecCreateObjects(h), VEC_OK);
    ASSERT_GT(h->vertices.count, 600);
    ASSERT_LE(h->vertices.count, 1000);
    for (int32_t i = 0; i < h->objects.count; ++i) {
        if (i == 2 || i == 5) continue;
        ASSERT_EQ(Ko_VecSelectObject(h, objectAt<VecObject>(*h, i), 1), VEC_OK);
    }
    // The drawing's own values go in unreduced, as a caller may write them.
    h->rotation = rotation;
    h->scale = scale;
    h->translation = translation;
}

struct Edit {
    const char* what;
    std::function<int32_t(VecHandle*)> run;
};

const VecPoint kRotation{10, -20, 95.5f, 0};
const VecPoint kScale{2, 0.5f, 3, 0};
const VecPoint kTranslation{1, 2, 3, 0};

const Edit kVertexEdits[] = {
    {"translating the selection",
     [](VecHandle* h) { return Ko_VecSetTranslation(h, &kTranslation, nullptr, 1); }},
    {"turning an object and the selection",
     [](VecHandle* h) {
         return Ko_VecSetRotation(h, &kRotation, objectAt<VecObject>(*h, 1), nullptr, 1);
     }},
    {"scaling an object about a pivot",
     [](VecHandle* h) {
         const VecPoint pivot{1, 2, 3, 0};
         return Ko_VecSetScale(h, &kScale, objectAt<VecObject>(*h, 3), &pivot, 1);
     }},
};

// An edit that runs out of memory leaves the drawing exactly as it was and says so; one that
// does not matches a run without failures.
TEST(VertexEditFailures, AFailedEditChangesNothing) {
    for (const Edit& edit : kVertexEdits) {
        SCOPED_TRACE(edit.what);
        VecHandle reference;
        buildLargeDrawing(&reference, kRotation, kScale, kTranslation);
        ASSERT_EQ(edit.run(&reference), VEC_OK);
        const State edited = stateOf(reference);
        Ko_VecFree(&reference);

        for (bool persistent : {false, true}) {
            FailureSweep sweep(persistent);
            while (sweep.next()) {
                SCOPED_TRACE(sweep.trace());
                int32_t blocks = IkLiveBlocks();
                VecHandle h;
                buildLargeDrawing(&h, kRotation, kScale, kTranslation);
                const State before = stateOf(h);
                sweep.arm();
                int32_t result = edit.run(&h);
                sweep.disarm();
                EXPECT_TRUE(drawingIsConsistent(h));
                if (sweep.failed()) {
                    EXPECT_EQ(result, VEC_ERR_FAILURE);
                    EXPECT_TRUE(stateOf(h) == before);
                } else {
                    EXPECT_EQ(result, VEC_OK);
                    EXPECT_TRUE(stateOf(h) == edited);
                }
                Ko_VecFree(&h);
                EXPECT_EQ(IkLiveBlocks(), blocks);
            }
            EXPECT_GE(sweep.n(), 3);  // the list's first block and its growth both failed
        }
    }
}

// The whole transform stops at the step that failed: the steps before it are part of the
// drawing and their values reset, the failed one and the later ones are kept, so the drawing
// is shown as before.
TEST(VertexEditFailures, AFailedApplicationKeepsWhatItDidNotApply) {
    const VecPoint none{0, 0, 0, 0};
    const VecPoint unit{1, 1, 1, 0};
    // The state after each step, from runs in which the later steps change nothing.
    std::vector<State> steps;
    for (int32_t done = 0; done <= 3; ++done) {
        VecHandle h;
        buildLargeDrawing(&h, done >= 1 ? kRotation : none, done >= 2 ? kScale : unit,
                          done >= 3 ? kTranslation : none);
        if (done > 0) {
            ASSERT_EQ(Ko_VecApplyTransformation(&h), VEC_OK);
        }
        if (done < 1) h.rotation = kRotation;
        if (done < 2) h.scale = kScale;
        if (done < 3) h.translation = kTranslation;
        steps.push_back(stateOf(h));
        Ko_VecFree(&h);
    }

    for (bool persistent : {false, true}) {
        FailureSweep sweep(persistent);
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            int32_t blocks = IkLiveBlocks();
            VecHandle h;
            buildLargeDrawing(&h, kRotation, kScale, kTranslation);
            sweep.arm();
            int32_t result = Ko_VecApplyTransformation(&h);
            sweep.disarm();
            EXPECT_TRUE(drawingIsConsistent(h));
            State after = stateOf(h);
            if (sweep.failed()) {
                EXPECT_EQ(result, VEC_ERR_FAILURE);
                // Two fallible calls per step: the list's first block, then its growth.
                size_t done = static_cast<size_t>((sweep.n() - 1) / 2);
                ASSERT_LT(done, 3u);
                EXPECT_TRUE(after == steps[done]) << "after " << done << " steps";
            } else {
                EXPECT_EQ(result, VEC_OK);
                EXPECT_TRUE(after == steps[3]);
            }
            Ko_VecFree(&h);
            EXPECT_EQ(IkLiveBlocks(), blocks);
        }
        EXPECT_EQ(sweep.n(), 7);
    }
}

}  // namespace
