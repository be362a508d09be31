// resource_index.h: a temporary hash index over a pen, font or brush array, for the internal
// runs that add many resources with no caller code in between (the faithful metafile import).
// It answers exactly what the adding scan answers, the first record whose description equals
// the given one byte for byte, in constant time, so such a run costs time proportional to its
// resources, not their square. Callers' own additions keep the scan: the arrays are theirs to
// read and write in place between two calls, and the handle has no room for an index.
#ifndef KOVEC_MODEL_RESOURCE_INDEX_H
#define KOVEC_MODEL_RESOURCE_INDEX_H

#include <cstdint>
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {

// One index serves one resource array for the index's lifetime, during which the array may
// only grow at its end and its descriptions stay as they are: the index catches up with
// appended records on each lookup, and starts over when the array shrank meanwhile. The
// description is the `length` bytes after a record's size and count. Its table comes from the
// imaging kernel; when that fails the index answers nothing more and its caller scans.
class ResourceIndex {
  public:
    static constexpr uint32_t kDescriptionOffset = 8;

    explicit ResourceIndex(uint32_t length) : length_(length) {}
    ~ResourceIndex() { vecReleaseBlock(slots_); }
    ResourceIndex(const ResourceIndex&) = delete;
    ResourceIndex& operator=(const ResourceIndex&) = delete;

    // True with *found the first record whose description equals `description` (`length`
    // bytes), or -1; false when the index cannot answer (no memory, or slots too small for a
    // description), and the caller must scan instead.
    bool lookup(const VecArray* records, const void* description, int32_t* found) {
        if (!catchUp(records)) return false;
        *found = probe(records, description, keyHash(description));
        return true;
    }

    // Whether lookups still answer; false once the table could not be had.
    bool usable() const { return !failed_; }

  private:
    static constexpr int32_t kEmpty = -1;
    static constexpr uint32_t kFirstCapacity = 64;

    // FNV-1a over the description, then mixed so that the low bits spread.
    uint32_t keyHash(const void* description) const {
        const auto* bytes = static_cast<const unsigned char*>(description);
        uint32_t h = 0x811C9DC5u;
        for (uint32_t i = 0; i < length_; ++i) h = (h ^ bytes[i]) * 0x01000193u;
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        return h;
    }

    static const void* descriptionAt(const VecArray* records, int32_t index) {
        return static_cast<const char*>(records->data) +
               static_cast<size_t>(index) * static_cast<size_t>(records->elementSize) +
               kDescriptionOffset;
    }

    // The stored record whose description equals the given one, or -1.
    int32_t probe(const VecArray* records, const void* description, uint32_t hash) const {
        for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
            const int32_t slot = slots_[i];
            if (slot == kEmpty) return -1;
            if (std::memcmp(descriptionAt(records, slot), description, length_) == 0) return slot;
        }
    }

    void store(const VecArray* records, int32_t index) {
        uint32_t i = keyHash(descriptionAt(records, index)) & mask_;
        while (slots_[i] != kEmpty) i = (i + 1) & mask_;
        slots_[i] = index;
        ++stored_;
    }

    // A table of `capacity` slots (a power of two) holding the distinct records below covered_.
    bool resize(const VecArray* records, uint32_t capacity) {
        auto* slots = vecAllocateArray<int32_t>(capacity);
        if (slots == nullptr) return false;
        for (uint32_t i = 0; i < capacity; ++i) slots[i] = kEmpty;
        int32_t* old = slots_;
        const uint32_t oldCapacity = mask_ + 1;
        slots_ = slots;
        mask_ = capacity - 1;
        stored_ = 0;
        if (old != nullptr) {
            for (uint32_t i = 0; i < oldCapacity; ++i) {
                if (old[i] != kEmpty) store(records, old[i]);
            }
            vecReleaseBlock(old);
        }
        return true;
    }

    void fail() {
        vecReleaseBlock(slots_);
        slots_ = nullptr;
        failed_ = true;
    }

    // Brings the table up to the array's records. A record equal to one already stored is left
    // out, so the stored one stays the first of its description.
    bool catchUp(const VecArray* records) {
        if (failed_) return false;
        if (records->elementSize < 0 ||
            static_cast<uint32_t>(records->elementSize) < kDescriptionOffset + length_) {
            return false;
        }
        if (records->count < covered_) {
            vecReleaseBlock(slots_);
            slots_ = nullptr;
            mask_ = 0;
            stored_ = 0;
            covered_ = 0;
        }
        if (slots_ == nullptr && !resize(records, kFirstCapacity)) {
            fail();
            return false;
        }
        for (; covered_ < records->count; ++covered_) {
            const void* description = descriptionAt(records, covered_);
            if (probe(records, description, keyHash(description)) >= 0) continue;
            // At most half full, so that probes stay short and always end at an empty slot.
            if ((static_cast<uint64_t>(stored_) + 1) * 2 > static_cast<uint64_t>(mask_) + 1) {
                const uint64_t doubled = (static_cast<uint64_t>(mask_) + 1) * 2;
                if (doubled > 0x40000000u || !resize(records, static_cast<uint32_t>(doubled))) {
                    fail();
                    return false;
                }
            }
            store(records, covered_);
        }
        return true;
    }

    uint32_t length_;           // description bytes compared
    int32_t* slots_ = nullptr;  // owned table of record indices, kEmpty where free
    uint32_t mask_ = 0;         // slots - 1
    uint32_t stored_ = 0;       // slots in use
    int32_t covered_ = 0;       // records below this index are in the table (or equal to one)
    bool failed_ = false;
};

}  // namespace vec

#endif
