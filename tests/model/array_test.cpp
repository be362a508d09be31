// Tests of the growable array: step growth and shrink, copies, failures injected through the
// imaging kernel, the unsafe requests it refuses, and a differential run against std::vector.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"

namespace {

// The record starts as garbage, so a field that Ko_VecArrayReset left unset would show up as 0x5A
// bytes instead of a lucky zero. Both arguments should be nonzero, because a zero leaves the old
// contents of its field, here the garbage. Returning the record by value is harmless since it owns
// no block yet.
VecArray makeArray(int32_t elementSize, int32_t growBy) {
    VecArray a;
    std::memset(&a, 0x5A, sizeof a);  // garbage, as in a new caller record
    Ko_VecArrayReset(&a, elementSize, growBy);
    return a;
}

// The address of a parameter is passed, so the array has to copy the four bytes before this helper
// returns. A failed ASSERT leaves only the helper; the calling test runs on.
void addInt(VecArray* a, int32_t value) {
    ASSERT_EQ(Ko_VecArrayAdd(a, &value, 4), 1);
}

// A missing element reads as -999, a value no test stores, so it fails as a plain mismatch instead
// of a null dereference.
int32_t intAt(const VecArray* a, int32_t index) {
    auto* p = static_cast<int32_t*>(Ko_VecArrayGet(a, index));
    return p == nullptr ? -999 : *p;
}

TEST(Array, ResetGivesEmptyArrayWithoutBlock) {
    VecArray a = makeArray(16, 500);
    EXPECT_EQ(a.size, VEC_ARCH_SIZE(24, 32));
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.elementSize, 16);
    EXPECT_EQ(a.growBy, 500);
    EXPECT_EQ(Ko_VecArrayGet(&a, 0), nullptr);

    Ko_VecArrayReset(&a, 0, 0);  // zero arguments keep the fields
    EXPECT_EQ(a.elementSize, 16);
    EXPECT_EQ(a.growBy, 500);
    // Each argument is judged by itself: 8 replaces the element size while the zero next to it
    // keeps the step of 500.
    Ko_VecArrayReset(&a, 8, 0);
    EXPECT_EQ(a.elementSize, 8);
    EXPECT_EQ(a.growBy, 500);
}

TEST(Array, GrowsAndShrinksOneStepAtATime) {
    VecArray a = makeArray(4, 500);
    for (int i = 0; i < 500; ++i) addInt(&a, i);
    EXPECT_EQ(a.capacity, 500);
    addInt(&a, 500);
    EXPECT_EQ(a.capacity, 1000);
    EXPECT_EQ(a.count, 501);
    // 501 - 1 leaves 500 elements and 500 free slots, a whole step, so this removal already gives
    // the second step back.
    ASSERT_EQ(Ko_VecArrayRemove(&a, 0), 1);
    EXPECT_EQ(a.capacity, 500);

    for (int i = 0; i < 500; ++i) addInt(&a, i);  // 1000 elements, capacity 1000
    EXPECT_EQ(a.capacity, 1000);
    while (a.count > 500) ASSERT_EQ(Ko_VecArrayRemove(&a, a.count - 1), 1);
    EXPECT_EQ(a.capacity, 500);
    while (a.count > 1) ASSERT_EQ(Ko_VecArrayRemove(&a, 0), 1);
    EXPECT_EQ(a.capacity, 500);  // at most one step back per removal, and never below one step
    ASSERT_EQ(Ko_VecArrayRemove(&a, 0), 1);
    // The last removal has released the block, which is why this test ends without
    // Ko_VecArrayFree.
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
}

TEST(Array, RemovingTheLastElementReleasesTheBlockAndKeepsTheShape) {
    VecArray a = makeArray(4, 3);
    addInt(&a, 7);
    ASSERT_EQ(Ko_VecArrayRemove(&a, 0), 1);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.elementSize, 4);
    EXPECT_EQ(a.growBy, 3);
    // No reset comes between: the kept step of 3 alone decides the size of the new block.
    addInt(&a, 8);
    EXPECT_EQ(a.capacity, 3);
    EXPECT_EQ(intAt(&a, 0), 8);
    Ko_VecArrayFree(&a);
}

TEST(Array, RemoveKeepsTheOrderOfTheRest) {
    VecArray a = makeArray(4, 10);
    for (int v : {10, 20, 30}) addInt(&a, v);
    // Removing the first element makes both others move down a slot; removing the last one would
    // not show whether order is kept.
    ASSERT_EQ(Ko_VecArrayRemove(&a, 0), 1);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(intAt(&a, 0), 20);
    EXPECT_EQ(intAt(&a, 1), 30);
    Ko_VecArrayFree(&a);
}

TEST(Array, GetOutsideTheElementsYieldsNull) {
    VecArray a = makeArray(4, 10);
    for (int v : {1, 2, 3}) addInt(&a, v);
    // Three elements sit in a block of ten slots, so indexes 3 and 9 lie inside the block but past
    // the count: the limit must be the count, not the capacity. The negative indexes must be
    // refused too, not used as offsets before the block.
    struct Case {
        int32_t index;
        bool found;
    } cases[] = {{0, true}, {2, true}, {3, false}, {-1, false}, {INT32_MIN, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Ko_VecArrayGet(&a, c.index) != nullptr, c.found);
    }
    EXPECT_EQ(Ko_VecArrayGet(&a, 2), static_cast<char*>(a.data) + 8);
    Ko_VecArrayFree(&a);
}

TEST(Array, ShortElementsFillTheStartOfTheirSlot) {
    VecArray a = makeArray(56, 4);
    char first[56], second[28];
    std::memset(first, 'A', sizeof first);
    std::memset(second, 'B', sizeof second);
    ASSERT_EQ(Ko_VecArrayAdd(&a, first, 56), 1);
    // Only 28 bytes are given for a 56-byte slot. The next element must still start at byte 112,
    // which the check of slot 2 below shows; what the rest of slot 1 holds is left open.
    ASSERT_EQ(Ko_VecArrayAdd(&a, second, 28), 1);
    ASSERT_EQ(Ko_VecArrayAdd(&a, first, 56), 1);
    auto* slot1 = static_cast<char*>(Ko_VecArrayGet(&a, 1));
    EXPECT_EQ(slot1, static_cast<char*>(a.data) + 56);
    EXPECT_EQ(std::memcmp(slot1, second, 28), 0);
    EXPECT_EQ(static_cast<char*>(Ko_VecArrayGet(&a, 2))[0], 'A');
    Ko_VecArrayFree(&a);
}

TEST(Array, CopyIsExactAndIndependent) {
    VecArray empty = makeArray(12, 7);
    // The destination starts with a shape of 1 and 1, so the 12 and 7 found after the copy can
    // only come from the source.
    VecArray emptyCopy = makeArray(1, 1);
    ASSERT_EQ(Ko_VecArrayCopy(&emptyCopy, &empty), 1);
    EXPECT_EQ(emptyCopy.data, nullptr);
    EXPECT_EQ(emptyCopy.count, 0);
    EXPECT_EQ(emptyCopy.capacity, 0);
    EXPECT_EQ(emptyCopy.elementSize, 12);
    EXPECT_EQ(emptyCopy.growBy, 7);

    VecArray a = makeArray(4, 5);
    for (int v : {1, 2, 3, 4, 5, 6}) addInt(&a, v);
    VecArray b = makeArray(1, 1);
    ASSERT_EQ(Ko_VecArrayCopy(&b, &a), 1);
    EXPECT_EQ(b.size, VEC_ARCH_SIZE(24, 32));
    EXPECT_EQ(b.count, 6);
    // Six elements at a step of 5 take two steps, so the copy has room for 10 as well and is not
    // trimmed to its count.
    EXPECT_EQ(b.capacity, a.capacity);
    EXPECT_NE(b.data, a.data);
    EXPECT_EQ(std::memcmp(b.data, a.data, 6 * 4), 0);
    *static_cast<int32_t*>(Ko_VecArrayGet(&a, 0)) = 99;
    // Together with the write of 99 above, this changes the source in content and in count; the
    // copy must show neither.
    ASSERT_EQ(Ko_VecArrayRemove(&a, 5), 1);
    EXPECT_EQ(intAt(&b, 0), 1);
    EXPECT_EQ(b.count, 6);
    Ko_VecArrayFree(&a);
    Ko_VecArrayFree(&b);
}

TEST(Array, FreeReleasesTheBlockAndKeepsTheShape) {
    VecArray a = makeArray(4, 2);
    for (int v : {1, 2, 3}) addInt(&a, v);
    // Read after the adds, so the difference counts just the block that Ko_VecArrayFree gives
    // back.
    int32_t before = IkLiveBlocks();
    Ko_VecArrayFree(&a);
    EXPECT_EQ(IkLiveBlocks(), before - 1);
    EXPECT_EQ(a.size, VEC_ARCH_SIZE(24, 32));
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.elementSize, 4);
    EXPECT_EQ(a.growBy, 2);
    Ko_VecArrayFree(&a);  // no block: nothing to release
}

TEST(ArrayFailure, FailedFirstBlockLeavesTheArrayUnchanged) {
    VecArray a = makeArray(4, 2);
    // The next allocation fails, and only that one: FailedGrowthKeepsEveryElementReadable adds
    // again after the same call without switching the injection off.
    IkFailAfter(1, 0);
    int32_t v = 5;
    EXPECT_EQ(Ko_VecArrayAdd(&a, &v, 4), 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.data, nullptr);
}

TEST(ArrayFailure, FailedGrowthKeepsEveryElementReadable) {
    VecArray a = makeArray(4, 2);
    for (int v : {1, 2}) addInt(&a, v);
    // Two elements fill the step of 2, so the third needs a larger block. The old address is kept
    // to show that a failed growth neither moves nor releases the block.
    void* block = a.data;
    IkFailAfter(1, 0);
    int32_t v = 3;
    EXPECT_EQ(Ko_VecArrayAdd(&a, &v, 4), 0);
    EXPECT_EQ(a.data, block);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.capacity, 2);
    EXPECT_EQ(intAt(&a, 0), 1);
    EXPECT_EQ(intAt(&a, 1), 2);
    addInt(&a, 3);  // usable once memory returns
    EXPECT_EQ(intAt(&a, 2), 3);
    Ko_VecArrayFree(&a);
}

TEST(ArrayFailure, FailedShrinkRemovesTheElementAndKeepsTheBlock) {
    VecArray a = makeArray(4, 2);
    for (int v : {1, 2, 3}) addInt(&a, v);  // capacity 4
    ASSERT_EQ(a.capacity, 4);
    ASSERT_EQ(Ko_VecArrayRemove(&a, 2), 1);  // 2 left, 2 free: shrinks to 2
    addInt(&a, 3);
    addInt(&a, 4);  // capacity 4 again
    // Three elements remain with one slot free, less than a step of 2, so no shrink is tried and
    // the capacity stays 4.
    ASSERT_EQ(Ko_VecArrayRemove(&a, 3), 1);
    ASSERT_EQ(a.capacity, 4);
    IkFailAfter(1, 0);
    // Two elements and two free slots make a shrink due, and its allocation fails. The result is 0
    // although the element is gone, so a caller must not take 0 to mean that nothing was removed,
    // nor repeat the call.
    EXPECT_EQ(Ko_VecArrayRemove(&a, 0), 0);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(intAt(&a, 0), 2);
    EXPECT_EQ(intAt(&a, 1), 3);
    addInt(&a, 9);  // still usable, and no growth needed
    EXPECT_EQ(a.capacity, 4);
    EXPECT_EQ(intAt(&a, 2), 9);
    Ko_VecArrayFree(&a);
}

TEST(ArrayFailure, FailedCopyLeavesTheDestinationEmpty) {
    VecArray a = makeArray(4, 3);
    for (int v : {1, 2}) addInt(&a, v);
    VecArray b = makeArray(8, 9);
    IkFailAfter(1, 0);
    EXPECT_EQ(Ko_VecArrayCopy(&b, &a), 0);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.capacity, 0);
    // A successful copy takes over the source's shape; a failed one must leave the destination's
    // own 8 and 9, not 4 and 3.
    EXPECT_EQ(b.elementSize, 8);
    EXPECT_EQ(b.growBy, 9);
    Ko_VecArrayFree(&a);
}

TEST(ArraySafety, RefusesElementsLongerThanTheSlot) {
    VecArray a = makeArray(8, 2);
    char bytes[16] = {};
    EXPECT_EQ(Ko_VecArrayAdd(&a, bytes, 9), 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.data, nullptr);
    ASSERT_EQ(Ko_VecArrayAdd(&a, bytes, 8), 1);
    // Read as a signed number this length is -1, which would pass a signed comparison with the
    // slot size of 8, so the length has to be compared unsigned.
    EXPECT_EQ(Ko_VecArrayAdd(&a, bytes, 0xFFFFFFFFu), 0);
    EXPECT_EQ(a.count, 1);
    Ko_VecArrayFree(&a);
}

TEST(ArraySafety, RefusesGrowthBeyondThirtyTwoBits) {
    // The block size must not be computed in wrapping 32-bit arithmetic. 0x40000000 * 4 is
    // 0x100000000, which would wrap to 0, and 0x7FFFFFFF * 3 would wrap to 0x7FFFFFFD, a
    // believable size that is far too small.
    struct Case {
        int32_t elementSize;
        int32_t growBy;
    } cases[] = {
        {0x10000000, 16},                            // the first block would be 4 GiB
        {0x40000000, 4},  {0x7FFFFFFF, 3}, {1, -1},  // steps that are not positive never make room
        {-4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elementSize << " x " << c.growBy);
        VecArray a = makeArray(c.elementSize, c.growBy);
        // The call counter tells a refusal from a huge request that the allocator turned down;
        // both would return 0 and leave the array empty.
        int32_t calls = IkFallibleCalls();
        char byte = 1;
        EXPECT_EQ(Ko_VecArrayAdd(&a, &byte, 1), 0);
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.capacity, 0);
        EXPECT_EQ(a.data, nullptr);
        EXPECT_EQ(IkFallibleCalls(), calls) << "no block was asked for";
    }
}

TEST(ArraySafety, RemoveOutsideTheElementsChangesNothing) {
    VecArray a = makeArray(4, 10);
    EXPECT_EQ(Ko_VecArrayRemove(&a, 0), 1);  // empty: stays empty
    EXPECT_EQ(a.count, 0);
    for (int v : {1, 2}) addInt(&a, v);
    for (int32_t index : {2, 3, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        // The result is 1 even when no element matched, so it does not tell whether anything was
        // removed. Index 2 equals the count and is the nearest one that must be ignored.
        EXPECT_EQ(Ko_VecArrayRemove(&a, index), 1);
        EXPECT_EQ(a.count, 2);
        EXPECT_EQ(intAt(&a, 0), 1);
        EXPECT_EQ(intAt(&a, 1), 2);
    }
    Ko_VecArrayFree(&a);
}

TEST(ArraySafety, AddingAnElementOfTheArrayItselfSurvivesTheGrowth) {
    // With a step of 1 each add needs a larger block, so the element passed in always lies in the
    // block being replaced. Its bytes must be copied before that block is given up.
    VecArray a = makeArray(4, 1);
    addInt(&a, 42);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Ko_VecArrayAdd(&a, Ko_VecArrayGet(&a, a.count - 1), 4), 1);
    }
    for (int32_t i = 0; i < a.count; ++i) EXPECT_EQ(intAt(&a, i), 42);
    Ko_VecArrayFree(&a);
}

// The array against std::vector: random adds and removals of variable-length elements, with
// injected failures that must leave both in the same state.
TEST(ArrayModel, BehavesLikeAVectorOfSlots) {
    constexpr int kSlot = 12;
    using Slot = std::array<unsigned char, kSlot>;
    // The fixed seed repeats the same sequence on each run, so a reported step number can be
    // reached again.
    std::mt19937 random(20261222);
    VecArray a = makeArray(kSlot, 7);
    std::vector<Slot> model;
    for (int step = 0; step < 5000; ++step) {
        bool inject = random() % 10 == 0;
        // About two adds come for each removal, so the array tends to grow. An empty model forces
        // an add, since the removal branch takes a remainder by its size.
        if (random() % 3 != 0 || model.empty()) {
            Slot s;
            for (auto& b : s) b = static_cast<unsigned char>(random());
            if (inject) IkFailAfter(1, 0);
            int32_t added = Ko_VecArrayAdd(&a, s.data(), kSlot);
            // A step that needed no allocation leaves the injected failure pending; without this
            // it would strike a later step that expects success.
            IkFailAfter(0, 0);
            if (added) model.push_back(s);
            // An add may fail only when a failure was injected, but an injected step may also
            // succeed, when a free slot was left.
            ASSERT_TRUE(added || inject) << "step " << step;
        } else {
            int32_t index = static_cast<int32_t>(random() % model.size());
            if (inject) IkFailAfter(1, 0);
            Ko_VecArrayRemove(&a, index);  // a failed shrink still removes
            IkFailAfter(0, 0);
            model.erase(model.begin() + index);
        }
        ASSERT_EQ(a.count, static_cast<int32_t>(model.size())) << "step " << step;
        ASSERT_GE(a.capacity, a.count);
        // Capacity moves in whole steps of 7, also after a failed growth or shrink.
        ASSERT_EQ(a.capacity % 7, 0);
        ASSERT_EQ(a.data == nullptr, a.capacity == 0);
    }
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(std::memcmp(Ko_VecArrayGet(&a, static_cast<int32_t>(i)), model[i].data(), kSlot),
                  0);
    }
    Ko_VecArrayFree(&a);
}

}  // namespace
