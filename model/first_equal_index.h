// first_equal_index.h: a temporary hash index over a drawing array, for the internal runs that
// add many records with no caller code in between (the metafile imports, the binding-mode
// rebuild). It answers exactly what the sharing scan answers, the first record whose key equals
// the one asked for, in constant time, so such a run costs time proportional to its records, not
// their square. Callers' own additions keep the scan: the arrays are theirs to read and write in
// place between two calls, and the handle has no room for an index.
#ifndef KOVEC_MODEL_FIRST_EQUAL_INDEX_H
#define KOVEC_MODEL_FIRST_EQUAL_INDEX_H

#include <cstdint>

#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {

// One index serves one array for the index's lifetime, during which the array may only grow at
// its end and its keys stay as they are: the index catches up with appended records on each
// lookup, and starts over when the array shrank meanwhile. Its table comes from the imaging
// kernel; when that fails the index answers nothing more and its caller scans.
//
// `Keys` says what a record's key is: Key, the type of a key; fits(array), whether the array's
// records hold one; at(array, index), the key of a record; hash(key) and equal(a, b); skipped(key)
// for a key that equals nothing, not even itself, which is neither stored nor found; and
// kFirstCapacity, the table's first size (a power of two).
template <class Keys>
class FirstEqualIndex {
  public:
    using Key = typename Keys::Key;

    explicit FirstEqualIndex(Keys keys = Keys()) : keys_(keys) {}
    ~FirstEqualIndex() { vecReleaseBlock(slots_); }
    FirstEqualIndex(const FirstEqualIndex&) = delete;
    FirstEqualIndex& operator=(const FirstEqualIndex&) = delete;

    // True with *found the first record whose key equals `key`, or -1; false when the index
    // cannot answer (no memory, or records too small for a key), and the caller must scan
    // instead.
    bool lookup(const VecArray* array, const Key* key, int32_t* found) {
        if (!catchUp(array)) return false;
        uint32_t end = 0;
        *found = keys_.skipped(key) ? -1 : probe(array, key, keys_.hash(key), &end);
        return true;
    }

    // Asks the processor to fetch the table's first slot for `key`, so that the lookups of a
    // run of keys (a path's points) wait for their slots together rather than one after
    // another. A hint only: it changes no answer.
    void prefetch(const Key* key) const {
        if (slots_ != nullptr && !keys_.skipped(key)) {
            __builtin_prefetch(&slots_[keys_.hash(key) & mask_]);
        }
    }

    // Whether lookups still answer; false once the table could not be had.
    bool usable() const { return !failed_; }

  private:
    static constexpr int32_t kEmpty = -1;

    // A record's index with its key's hash beside it, so that a probe passes over the records
    // of other hashes without reading them: the records lie far apart in a large array, and
    // reading each costs a cache miss.
    struct Slot {
        int32_t index;
        uint32_t hash;
    };

    // The stored record whose key equals the given one, or -1; *end is the slot the probe ended
    // at, where a key not found is stored.
    int32_t probe(const VecArray* array, const Key* key, uint32_t hash, uint32_t* end) const {
        for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.index == kEmpty) {
                *end = i;
                return -1;
            }
            if (slot.hash == hash && keys_.equal(keys_.at(array, slot.index), key)) {
                return slot.index;
            }
        }
    }

    void store(uint32_t hash, int32_t index) {
        uint32_t i = hash & mask_;
        while (slots_[i].index != kEmpty) i = (i + 1) & mask_;
        slots_[i] = Slot{index, hash};
        ++stored_;
    }

    // A table of `capacity` slots (a power of two) holding the distinct records below covered_.
    bool resize(uint32_t capacity) {
        auto* slots = vecAllocateArray<Slot>(capacity);
        if (slots == nullptr) return false;
        for (uint32_t i = 0; i < capacity; ++i) slots[i] = Slot{kEmpty, 0};
        Slot* old = slots_;
        const uint32_t oldCapacity = mask_ + 1;
        slots_ = slots;
        mask_ = capacity - 1;
        stored_ = 0;
        if (old != nullptr) {
            for (uint32_t i = 0; i < oldCapacity; ++i) {
                if (old[i].index != kEmpty) store(old[i].hash, old[i].index);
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
    // out, so the stored one stays the first of its key.
    bool catchUp(const VecArray* array) {
        if (failed_) return false;
        if (!keys_.fits(array)) return false;
        if (array->count < covered_) {
            vecReleaseBlock(slots_);
            slots_ = nullptr;
            mask_ = 0;
            stored_ = 0;
            covered_ = 0;
        }
        if (slots_ == nullptr && !resize(Keys::kFirstCapacity)) {
            fail();
            return false;
        }
        for (; covered_ < array->count; ++covered_) {
            const Key* key = keys_.at(array, covered_);
            if (keys_.skipped(key)) continue;
            const uint32_t hash = keys_.hash(key);
            uint32_t end = 0;
            if (probe(array, key, hash, &end) >= 0) continue;
            // At most half full, so that probes stay short and always end at an empty slot.
            if ((static_cast<uint64_t>(stored_) + 1) * 2 > static_cast<uint64_t>(mask_) + 1) {
                const uint64_t doubled = (static_cast<uint64_t>(mask_) + 1) * 2;
                if (doubled > 0x40000000u || !resize(static_cast<uint32_t>(doubled))) {
                    fail();
                    return false;
                }
                store(hash, covered_);
            } else {
                slots_[end] = Slot{covered_, hash};
                ++stored_;
            }
        }
        return true;
    }

    Keys keys_;
    Slot* slots_ = nullptr;  // owned table, kEmpty where free
    uint32_t mask_ = 0;      // slots - 1
    uint32_t stored_ = 0;    // slots in use
    int32_t covered_ = 0;    // records below this index are in the table (or equal to one)
    bool failed_ = false;
};

}  // namespace vec

#endif
