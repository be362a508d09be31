// test_main.cpp: the main of every test program. Each test is checked for leaks: the number of
// imaging-kernel blocks alive when it ends must equal the number when it started. Injected
// failures and short reads are switched off after every test so that none leaks into the next.
#include <gtest/gtest.h>

#include "ImagingKernel.h"

namespace {

class KernelBlockCheck : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { blocksAtStart_ = IkLiveBlocks(); }

    void OnTestEnd(const ::testing::TestInfo&) override {
        IkFailAfter(0, 0);
        IkShortReads(0);
        int32_t blocks = IkLiveBlocks();
        EXPECT_EQ(blocks, blocksAtStart_) << "the test ended with " << (blocks - blocksAtStart_)
                                          << " imaging-kernel block(s) more than it started with";
    }

  private:
    int32_t blocksAtStart_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The check runs before the result printer so that a leak shows as the test's failure.
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new KernelBlockCheck);
    if (printer != nullptr) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
