// Tests of enumerating a drawing's objects and vertices through C-convention callbacks: what
// each call gets, how a result other than VEC_OK ends the walk, and a walk whose callback adds
// or removes objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kovec.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/user_values.h"

namespace {

using namespace vectest;

// What the callbacks saw; passed to them as the 32-bit user value.
struct Walk {
    // The drawing being walked; record compares the handle of each call with it.
    VecHandle* handle = nullptr;
    std::vector<const void*> records;
    // The default of -1 matches no call, because record compares after storing and its index
    // starts at 0.
    int32_t stopAt = -1;  // the call (0-based) that answers `answer`
    int32_t answer = VEC_OK;
    // Once false it stays false, so a single call with a wrong handle is still visible after the
    // walk.
    bool handleSeen = true;
};

// The callbacks carry only 32 bits of user data, too few for a pointer on a 64-bit platform, so
// the walk goes through userValueOf here and comes back through userState in walkOf.
int32_t userValue(Walk* walk) {
    return vectest::userValueOf(walk);
}
Walk* walkOf(int32_t user) {
    return vectest::userState<Walk>(user);
}

int32_t record(VecHandle* handle, const void* element, int32_t user) {
    Walk* walk = walkOf(user);
    walk->handleSeen = walk->handleSeen && handle == walk->handle;
    walk->records.push_back(element);
    // The element is stored first, so the size minus one is the index of this call: with stopAt 2,
    // the third call has size 3 and gives the answer.
    return static_cast<int32_t>(walk->records.size()) - 1 == walk->stopAt ? walk->answer : VEC_OK;
}

int32_t VEC_CDECL onObject(VecHandle* handle, VecObject* object, int32_t user) {
    object->tag += 100;  // the record is the drawing's own
    return record(handle, object, user);
}

int32_t VEC_CDECL onVertex(VecHandle* handle, VecPoint* vertex, int32_t user) {
    return record(handle, vertex, user);
}

struct Drawing {
    VecHandle h;
    // Line i runs from (i, 0) to (i, 1) with tag i. No two lines share an end point, so n objects
    // always give 2n vertices. EXPECT is used because ASSERT cannot return from a constructor.
    explicit Drawing(int objects) {
        initDrawing(&h);
        for (int i = 0; i < objects; ++i) {
            EXPECT_EQ(addLine(&h, pt(i, 0), pt(i, 1), kDefault, i), VEC_OK);
        }
    }
    ~Drawing() { Ko_VecFree(&h); }
};

TEST(Enumeration, EveryRecordInPlaceThenVecOk) {
    Drawing d(5);
    Walk objects;
    objects.handle = &d.h;
    EXPECT_EQ(Ko_VecEnumObjects(&d.h, onObject, userValue(&objects)), VEC_OK);
    ASSERT_EQ(objects.records.size(), 5u);
    EXPECT_TRUE(objects.handleSeen);
    for (int32_t i = 0; i < 5; ++i) {
        // Addresses are compared, not contents, so a callback handed a temporary copy would fail
        // here.
        EXPECT_EQ(objects.records[static_cast<size_t>(i)], Ko_VecArrayGet(&d.h.objects, i));
        EXPECT_EQ(objectAt<VecObject>(d.h, i)->tag, 100 + i);
    }

    Walk vertices;
    vertices.handle = &d.h;
    EXPECT_EQ(Ko_VecEnumVertices(&d.h, onVertex, userValue(&vertices)), VEC_OK);
    ASSERT_EQ(vertices.records.size(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(vertices.records[static_cast<size_t>(i)], Ko_VecArrayGet(&d.h.vertices, i));
    }
}

TEST(Enumeration, TheFirstAnswerOtherThanVecOkEndsTheWalk) {
    // The answer 0 must end the walk like an error does, so a callback that returns 0 out of habit
    // stops it. Stopping at call 4, the last object, visits all five, and only the returned value
    // shows that the answer was passed on.
    struct Case {
        int32_t stopAt, answer;
    } cases[] = {{2, 0}, {0, VEC_ERR_READ}, {4, VEC_ERR_FAILURE}, {1, 2}, {3, INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << c.stopAt << " answers " << c.answer);
        Drawing d(5);
        Walk objects;
        objects.handle = &d.h;
        objects.stopAt = c.stopAt;
        objects.answer = c.answer;
        EXPECT_EQ(Ko_VecEnumObjects(&d.h, onObject, userValue(&objects)), c.answer);
        EXPECT_EQ(objects.records.size(), static_cast<size_t>(c.stopAt + 1));
        Walk vertices = objects;
        // The copied walk keeps its stop and answer, but record counts calls by the size of this
        // list, so old entries would shift the stopping point.
        vertices.records.clear();
        EXPECT_EQ(Ko_VecEnumVertices(&d.h, onVertex, userValue(&vertices)), c.answer);
        EXPECT_EQ(vertices.records.size(), static_cast<size_t>(c.stopAt + 1));
    }
}

TEST(Enumeration, NothingToWalkMakesNoCall) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen drawing" : "empty drawing");
        // The frozen drawing does hold three objects, so the absence of calls comes from the flag.
        // Its result is VEC_OK, the same as for a completed walk.
        Drawing d(frozen ? 3 : 0);
        d.h.frozen = frozen ? 1 : 0;
        Walk walk;
        walk.handle = &d.h;
        EXPECT_EQ(Ko_VecEnumObjects(&d.h, onObject, userValue(&walk)), VEC_OK);
        EXPECT_EQ(Ko_VecEnumVertices(&d.h, onVertex, userValue(&walk)), VEC_OK);
        EXPECT_TRUE(walk.records.empty());
        // Cleared before the destructor runs, so Ko_VecFree gets a drawing that is not frozen.
        d.h.frozen = 0;
    }
}

TEST(Enumeration, NullArguments) {
    Drawing d(1);
    Walk walk;
    EXPECT_EQ(Ko_VecEnumObjects(nullptr, onObject, userValue(&walk)), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecEnumObjects(&d.h, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecEnumVertices(nullptr, onVertex, userValue(&walk)), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecEnumVertices(&d.h, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_TRUE(walk.records.empty());
}

// The count is read before each step: objects the callback adds are visited, and removing
// the current object passes over the one that moves into its place.
int32_t VEC_CDECL addWhileFew(VecHandle* handle, VecObject* object, int32_t user) {
    walkOf(user)->records.push_back(object);
    // The drawing starts with two objects: the first call makes three, the second four, and the
    // last two add nothing. The object is recorded before the add because a growing array may move
    // its block and leave the pointer stale.
    if (handle->objects.count < 4) addLine(handle, pt(9, 9), pt(9, 8), kDefault, 50);
    return VEC_OK;
}

int32_t VEC_CDECL removeEveryOne(VecHandle* handle, VecObject* object, int32_t user) {
    Walk* walk = walkOf(user);
    // Removal moves later objects into earlier places, so addresses would repeat; the tag, stored
    // in place of a pointer, still tells the objects apart.
    walk->records.push_back(reinterpret_cast<const void*>(static_cast<intptr_t>(object->tag)));
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        // The callback is given no index, so it finds its object by address. The result of the
        // removal is also the callback's answer, so a failed removal ends the walk.
        if (Ko_VecArrayGet(&handle->objects, i) == object) return Ko_VecRemoveObject(handle, i);
    }
    return VEC_ERR_FAILURE;
}

TEST(Enumeration, ACallbackMayAddAndRemoveObjects) {
    Drawing grow(2);
    Walk walk;
    EXPECT_EQ(Ko_VecEnumObjects(&grow.h, addWhileFew, userValue(&walk)), VEC_OK);
    EXPECT_EQ(walk.records.size(), 4u);
    EXPECT_EQ(grow.h.objects.count, 4);
    EXPECT_TRUE(drawingIsConsistent(grow.h));

    Drawing shrink(5);
    Walk removed;
    EXPECT_EQ(Ko_VecEnumObjects(&shrink.h, removeEveryOne, userValue(&removed)), VEC_OK);
    std::vector<intptr_t> tags;
    for (const void* tag : removed.records) tags.push_back(reinterpret_cast<intptr_t>(tag));
    // Place 0 removes tag 0 and leaves 1, 2, 3, 4; place 1 then holds 2, and place 2 holds 4 after
    // that. Place 3 is beyond the two objects left, so the walk ends with 1 and 3 never visited.
    EXPECT_EQ(tags, (std::vector<intptr_t>{0, 2, 4}));
    ASSERT_EQ(shrink.h.objects.count, 2);
    EXPECT_EQ(objectAt<VecObject>(shrink.h, 0)->tag, 1);
    EXPECT_EQ(objectAt<VecObject>(shrink.h, 1)->tag, 3);
    EXPECT_TRUE(drawingIsConsistent(shrink.h));
}

}  // namespace
