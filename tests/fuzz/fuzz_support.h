// fuzz_support.h: what the fuzz targets share: the input in a block of exactly its length, so
// that a reader that reads one byte past what it was given is caught, and the checks that end
// the run (a failed promise, or a block of the imaging kernel that was not given back).
#ifndef KOVEC_TESTS_FUZZ_SUPPORT_H
#define KOVEC_TESTS_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ImagingKernel.h"

namespace fuzz {

// Ends the run, so that libFuzzer keeps the input that broke the promise.
inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", promise);
    std::abort();
}

// The bytes in a block of their own, exactly as long as they are.
class ExactBytes {
  public:
    ExactBytes(const uint8_t* data, size_t size) : bytes_(new uint8_t[size]), size_(size) {
        if (size > 0) std::memcpy(bytes_.get(), data, size);
    }
    uint8_t* data() { return bytes_.get(); }
    size_t size() const { return size_; }

  private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_;
};

// Every block taken from the imaging kernel while the object lives is back when it goes.
class KernelBlocks {
  public:
    KernelBlocks() : before_(IkLiveBlocks()) {}
    ~KernelBlocks() { require(IkLiveBlocks() == before_, "every kernel block is given back"); }
    KernelBlocks(const KernelBlocks&) = delete;
    KernelBlocks& operator=(const KernelBlocks&) = delete;

  private:
    int32_t before_;
};

inline uint32_t doubleWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace fuzz

#endif
