// resource_index.h: the first-equal index (first_equal_index.h) over a pen, font or brush array,
// for the runs that add many resources (the faithful metafile import): the first record whose
// description equals the given one byte for byte, as the adding scan finds it.
#ifndef KOVEC_MODEL_RESOURCE_INDEX_H
#define KOVEC_MODEL_RESOURCE_INDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kovec.h"
#include "model/first_equal_index.h"

namespace vec {

// The description is the `length` bytes after a record's size and count.
struct DescriptionKeys {
    using Key = void;
    static constexpr uint32_t kFirstCapacity = 64;
    static constexpr uint32_t kDescriptionOffset = 8;

    uint32_t length;  // description bytes compared

    bool fits(const VecArray* records) const {
        return records->elementSize >= 0 &&
               static_cast<uint32_t>(records->elementSize) >= kDescriptionOffset + length;
    }

    static const void* at(const VecArray* records, int32_t index) {
        return static_cast<const char*>(records->data) +
               static_cast<size_t>(index) * static_cast<size_t>(records->elementSize) +
               kDescriptionOffset;
    }

    static bool skipped(const void*) { return false; }

    bool equal(const void* a, const void* b) const { return std::memcmp(a, b, length) == 0; }

    // FNV-1a over the description, then mixed so that the low bits spread.
    uint32_t hash(const void* description) const {
        const auto* bytes = static_cast<const unsigned char*>(description);
        uint32_t h = 0x811C9DC5u;
        for (uint32_t i = 0; i < length; ++i) h = (h ^ bytes[i]) * 0x01000193u;
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        return h;
    }
};

class ResourceIndex : public FirstEqualIndex<DescriptionKeys> {
  public:
    static constexpr uint32_t kDescriptionOffset = DescriptionKeys::kDescriptionOffset;

    explicit ResourceIndex(uint32_t length) : FirstEqualIndex(DescriptionKeys{length}) {}
};

}  // namespace vec

#endif
