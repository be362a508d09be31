// Tests of the imaging kernel's memory and file services and of its test services, in both
// builds: the counters the leak checks rely on and the fault injection the sweeps rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "ImagingKernel.h"
#include "support/temp_file.h"

namespace {

// Exercises the kernel's allocator, its fault injection and its file calls through the counters
// and results they expose. The counters and the injection settings outlive a test, so counts are
// taken as differences from a value read at the start, and a persistent fault or short reads are
// switched off again. A one-shot fault ends with the call it fails. Blocks and files are released
// within the test that obtained them.
TEST(KernelMemory, BlocksAreCountedWhileAlive) {
    int32_t before = IkLiveBlocks();
    void* a = IkAllocate(10);
    void* b = IkAllocate(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IkLiveBlocks(), before + 2);
    void* grown = IkReallocate(a, 5000);  // the same block at a new size
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(IkLiveBlocks(), before + 2);
    IkFree(grown);
    IkFree(b);
    EXPECT_EQ(IkLiveBlocks(), before);
}

TEST(KernelMemory, RefusesSizesItCannotHandOut) {
    int32_t before = IkLiveBlocks();
    // Zero, the first size beyond a positive int32_t, and the largest uint32_t.
    for (uint32_t size : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(IkAllocate(size), nullptr);
        EXPECT_EQ(IkReallocate(nullptr, size), nullptr);
    }
    void* block = IkAllocate(4);
    // The results are not stored in block: a refusal returns null, and assigning it would lose the
    // only pointer to a live block.
    EXPECT_EQ(IkReallocate(block, 0), nullptr);
    EXPECT_EQ(IkReallocate(block, 0x80000000u), nullptr);
    IkFree(block);  // still the caller's after each refusal
    EXPECT_EQ(IkLiveBlocks(), before);
}

TEST(KernelMemory, ReallocationKeepsTheContents) {
    auto* block = static_cast<unsigned char*>(IkAllocate(64));
    for (int i = 0; i < 64; ++i) block[i] = static_cast<unsigned char>(i);
    block = static_cast<unsigned char*>(IkReallocate(block, 100000));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], i);
    // Shrinking keeps just the leading bytes, so 16 of the 64 are checked.
    block = static_cast<unsigned char*>(IkReallocate(block, 16));
    for (int i = 0; i < 16; ++i) ASSERT_EQ(block[i], i);
    IkFree(block);

    void* fresh = IkReallocate(nullptr, 8);  // a null block acts as an allocation
    ASSERT_NE(fresh, nullptr);
    IkFree(fresh);
}

// n counts from 1: {3, 0} fails the third allocation alone, {2, 1} the second and all that follow.
// Zero or a negative n fails nothing, even when persistent is set.
TEST(KernelFaults, TheNthFallibleCallFails) {
    struct Case {
        int32_t n;
        int32_t persistent;
        std::vector<bool> expected;  // success of the next five allocations
    } cases[] = {
        {1, 0, {false, true, true, true, true}},    {3, 0, {true, true, false, true, true}},
        {2, 1, {true, false, false, false, false}}, {0, 1, {true, true, true, true, true}},
        {-4, 0, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " persistent " << c.persistent);
        int32_t calls = IkFallibleCalls();
        IkFailAfter(c.n, c.persistent);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            void* block = IkAllocate(16);
            EXPECT_EQ(block != nullptr, c.expected[i]) << "allocation " << i + 1;
            if (block != nullptr) IkFree(block);
        }
        // Ends a persistent fault here, so that it cannot reach allocations outside the case.
        IkFailAfter(0, 0);
        // A failed allocation counts as a call like a successful one, while IkFree does not count,
        // hence five.
        EXPECT_EQ(IkFallibleCalls(), calls + 5);
    }
}

TEST(KernelFaults, AFailedReallocationLeavesTheBlock) {
    auto* block = static_cast<char*>(IkAllocate(4));
    std::memcpy(block, "abc", 4);
    IkFailAfter(1, 0);
    EXPECT_EQ(IkReallocate(block, 4096), nullptr);
    EXPECT_STREQ(block, "abc");
    IkFree(block);
}

TEST(KernelFaults, EndingInjectionStopsAPersistentFailure) {
    IkFailAfter(1, 1);
    EXPECT_EQ(IkAllocate(1), nullptr);
    EXPECT_EQ(IkAllocate(1), nullptr);
    IkFailAfter(0, 0);
    void* block = IkAllocate(1);
    EXPECT_NE(block, nullptr);
    IkFree(block);
}

// Four threads of 2000 allocations make 8000 calls, and each block is freed at once, so the live
// count must return to its start. An update lost between threads would leave either total off. The
// counters are read after every thread has joined.
TEST(KernelFaults, CountersHoldUnderThreads) {
    int32_t blocks = IkLiveBlocks();
    int32_t calls = IkFallibleCalls();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) IkFree(IkAllocate(8));
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(IkLiveBlocks(), blocks);
    EXPECT_EQ(IkFallibleCalls(), calls + 8000);
}

TEST(KernelFiles, OpenSeekReadClose) {
    TempFile file("0123456789");
    int32_t f = IkFileOpen(file.path().c_str());
    ASSERT_GE(f, 0);
    // The last argument picks the origin: 0 the start, 1 the current position, 2 the end. From the
    // end at 10, moving by -3 gives 7. The seek to 2 then makes the next read begin at "2".
    EXPECT_EQ(IkSeek(f, 0, 1), 0);
    EXPECT_EQ(IkSeek(f, 0, 2), 10);
    EXPECT_EQ(IkSeek(f, -3, 1), 7);
    EXPECT_EQ(IkSeek(f, 2, 0), 2);
    char buffer[16] = {};
    EXPECT_EQ(IkRead(f, buffer, 4), 4);
    EXPECT_STREQ(buffer, "2345");
    EXPECT_EQ(IkRead(f, buffer, 16), 4);  // only four bytes are left
    EXPECT_EQ(IkRead(f, buffer, 16), 0);
    EXPECT_EQ(IkSeek(f, -1, 0), -1);  // before the start
    EXPECT_EQ(IkSeek(f, 0, 7), -1);   // no such origin
    EXPECT_EQ(IkRead(f, buffer, -1), -1);
    EXPECT_EQ(IkFileClose(f), 1);
    // A second close reports 0, and the closed handle refuses seeks and reads with -1.
    EXPECT_EQ(IkFileClose(f), 0);
    EXPECT_EQ(IkSeek(f, 0, 0), -1);
    EXPECT_EQ(IkRead(f, buffer, 1), -1);
}

TEST(KernelFiles, ShortReadsGetOneByteLess) {
    TempFile file("abcdef");
    int32_t f = IkFileOpen(file.path().c_str());
    ASSERT_GE(f, 0);
    IkShortReads(1);
    char buffer[8] = {};
    EXPECT_EQ(IkRead(f, buffer, 4), 3);
    // A request for nothing stays at 0 and is not lowered to -1.
    EXPECT_EQ(IkRead(f, buffer, 0), 0);
    IkShortReads(0);
    // The short read moved the position by the 3 bytes it delivered, not the 4 requested, so "def"
    // comes next.
    EXPECT_EQ(IkRead(f, buffer, 3), 3);
    EXPECT_EQ(std::memcmp(buffer, "def", 3), 0);
    IkFileClose(f);
}

TEST(KernelFiles, MissingFilesAndBadHandles) {
    EXPECT_EQ(IkFileOpen(nullptr), -1);
    EXPECT_EQ(IkFileOpen((tempDirectory() + "no-such-kovec-file.txt").c_str()), -1);
    for (int32_t f : {-1, 256, 100000}) {
        // Closing reports a bad handle with 0, whereas seeking reports it with -1, since 0 is a
        // valid position there.
        EXPECT_EQ(IkFileClose(f), 0);
        EXPECT_EQ(IkSeek(f, 0, 0), -1);
    }
}

}  // namespace
