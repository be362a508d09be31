// Fuzz target: the walk over an enhanced metafile's bytes. The header's byte count must equal
// the length for the walk to look at any record, which mutations seldom keep, so each input is
// walked as it is and again with that count set to its length. What the walk passes must be what
// it promises: records whose sizes are multiples of 4, each inside the bytes, to the end.
#include "fuzz/fuzz_support.h"
#include "metafile/checks/metafile_checks.h"

namespace {

constexpr size_t kByteCountAt = 48;

void walk(fuzz::ExactBytes& bytes) {
    if (!vec::vecEnhancedMetafileIsSound(bytes.data(), bytes.size())) return;
    const uint8_t* b = bytes.data();
    const size_t size = bytes.size();
    fuzz::require(size >= kByteCountAt + 4 && fuzz::doubleWord(b + kByteCountAt) == size,
                  "the header's byte count is the length");
    for (size_t offset = fuzz::doubleWord(b + 4); offset < size;) {
        fuzz::require(size - offset >= 8, "a record's type and size inside the bytes");
        const uint32_t length = fuzz::doubleWord(b + offset + 4);
        fuzz::require(length >= 8 && length % 4 == 0 && length <= size - offset,
                      "each record a multiple of 4 inside the bytes");
        offset += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes asGiven(data, size);
    walk(asGiven);
    if (size >= kByteCountAt + 4) {
        fuzz::ExactBytes counted(data, size);
        const auto length = static_cast<uint32_t>(size);
        std::memcpy(counted.data() + kByteCountAt, &length, 4);
        walk(counted);
    }
    return 0;
}
