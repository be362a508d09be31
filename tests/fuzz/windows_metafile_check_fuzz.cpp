// Fuzz target: the walk over a Windows metafile's bytes. A file's placeable header is passed
// over first, as the platform strips it before the walk sees the bits. What the walk passes
// must be what it promises: a chain of records inside the bytes up to an end record.
#include "fuzz/fuzz_support.h"
#include "metafile/checks/metafile_checks.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableSize = 22;

void checkChain(const uint8_t* bytes, size_t size) {
    size_t offset = 18;
    for (;;) {
        fuzz::require(size - offset >= 6, "a record's size and function inside the bytes");
        const uint32_t words = fuzz::doubleWord(bytes + offset);
        fuzz::require(words >= 3 && uint64_t{words} * 2 <= size - offset,
                      "each record inside the bytes");
        if (bytes[offset + 4] == 0 && bytes[offset + 5] == 0) return;
        offset += size_t{words} * 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kPlaceableSize && fuzz::doubleWord(data) == kPlaceableKey) {
        data += kPlaceableSize;
        size -= kPlaceableSize;
    }
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes bytes(data, size);
    if (vec::vecWindowsMetafileIsSound(bytes.data(), bytes.size())) checkChain(bytes.data(), size);
    return 0;
}
