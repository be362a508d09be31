// Tests of the reader's working array: growth doubles all the way to the limit of what the
// kernel hands out (never one value at a time near 2^31 bytes), room past the limit is refused
// without asking the kernel, and values survive growth.
#include <gtest/gtest.h>

#include <cstdint>

#include "ImagingKernel.h"
#include "metafile/block_array.h"

namespace {

using vec::playback::BlockArray;

struct Wide {
    char bytes[300];  // about a saved device context state
};

// The capacities that growing one value at a time goes through, from empty to the limit.
template <class T>
std::vector<uint64_t> growthSteps() {
    std::vector<uint64_t> steps;
    uint64_t capacity = 0;
    for (uint64_t count = 1; count <= BlockArray<T>::kMostValues; count = capacity + 1) {
        capacity = BlockArray<T>::grownCapacity(capacity, count);
        steps.push_back(capacity);
        if (steps.size() > 64) break;
    }
    return steps;
}

TEST(BlockArray, GrowsByDoublingUpToTheLimitOfTheKernelsBlocks) {
    for (const auto& [steps, most, size] :
         {std::tuple{growthSteps<char>(), BlockArray<char>::kMostValues, sizeof(char)},
          std::tuple{growthSteps<Wide>(), BlockArray<Wide>::kMostValues, sizeof(Wide)},
          std::tuple{growthSteps<double>(), BlockArray<double>::kMostValues, sizeof(double)}}) {
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), 8u);
        EXPECT_EQ(steps.back(), most) << "the last step reaches the limit itself";
        EXPECT_LE(steps.back() * size, 0x7FFFFFFFu) << "a block the kernel hands out";
        EXPECT_LE(steps.size(), 33u) << "a number of steps logarithmic in the limit";
        for (size_t i = 1; i + 1 < steps.size(); ++i) {
            EXPECT_EQ(steps[i], 2 * steps[i - 1]) << "step " << i << " doubles";
        }
        // The step before the limit and the limit: the last doubling is cut to the limit, not
        // replaced by growth of one value.
        const uint64_t before = steps[steps.size() - 2];
        EXPECT_GT(2 * before, most);
        EXPECT_EQ(BlockArray<Wide>::grownCapacity(BlockArray<Wide>::kMostValues - 1,
                                                  BlockArray<Wide>::kMostValues),
                  BlockArray<Wide>::kMostValues);
    }
    EXPECT_EQ(BlockArray<Wide>::grownCapacity(0, BlockArray<Wide>::kMostValues + 1), 0u);
    EXPECT_EQ(BlockArray<char>::grownCapacity(100, 1000), 1000u) << "more than double at once";
}

TEST(BlockArray, RefusesRoomPastTheLimitWithoutAskingTheKernel) {
    BlockArray<Wide> array;
    const int32_t calls = IkFallibleCalls();
    EXPECT_FALSE(array.reserve(BlockArray<Wide>::kMostValues + 1));
    EXPECT_FALSE(array.reserve(uint64_t{1} << 40));
    EXPECT_EQ(IkFallibleCalls(), calls);
    EXPECT_TRUE(array.empty());
}

TEST(BlockArray, KeepsItsValuesThroughGrowthAndGivesBackItsBlock) {
    BlockArray<uint32_t> array;
    for (uint32_t i = 0; i < 10000; ++i) ASSERT_TRUE(array.push(i * 7));
    EXPECT_EQ(array.heldBytes(), 16384u * sizeof(uint32_t));
    for (uint32_t i = 0; i < 10000; ++i) ASSERT_EQ(array[i], i * 7);
    const int32_t blocks = IkLiveBlocks();
    array.release();
    EXPECT_EQ(IkLiveBlocks(), blocks - 1);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.heldBytes(), 0u);
    ASSERT_TRUE(array.push(5));
    EXPECT_EQ(array[0], 5u);
}

}  // namespace
