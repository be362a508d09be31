// vertex_index.h: a temporary hash index over a vertex array, for the internal runs that insert
// many points with no caller code in between (the metafile import, the binding-mode rebuild).
// It answers exactly what the sharing scan answers, the first vertex whose x, y and z equal the
// point's, in constant time, so such a run costs time proportional to its points, not their
// square. Callers' own additions keep the scan: they may change vertices between two calls.
#ifndef KOVEC_MODEL_VERTEX_INDEX_H
#define KOVEC_MODEL_VERTEX_INDEX_H

#include <cstdint>
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"

namespace vec {

// One index serves one vertex array for the index's lifetime, during which the array may only
// grow at its end: the index catches up with appended vertices on each lookup. When the array
// shrank meanwhile it starts over. Its table comes from the imaging kernel; when that fails the
// index answers nothing more and its caller scans.
class VertexIndex {
  public:
    VertexIndex() = default;
    ~VertexIndex() { vecReleaseBlock(slots_); }
    VertexIndex(const VertexIndex&) = delete;
    VertexIndex& operator=(const VertexIndex&) = delete;

    // True with *found the first vertex equal to the point, or -1; false when the index cannot
    // answer (no memory, or slots too small for a point), and the caller must scan instead.
    bool lookup(const VecArray* vertices, const VecPoint* point, int32_t* found) {
        if (!catchUp(vertices)) return false;
        *found = isNaN(*point) ? -1 : probe(vertices, *point, keyHash(*point));
        return true;
    }

    // Whether lookups still answer; false once the table could not be had.
    bool usable() const { return !failed_; }

  private:
    static constexpr int32_t kEmpty = -1;

    // NaN equals nothing, as in the scan's ordered compare, so it is neither stored nor found.
    static bool isNaN(const VecPoint& p) { return p.x != p.x || p.y != p.y || p.z != p.z; }

    // The bits of a coordinate, with -0 taken as 0 because the two compare equal.
    static uint32_t keyBits(float value) {
        if (value == 0.0f) return 0;
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    static uint32_t mix(uint32_t h) {
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
        return h;
    }

    static uint32_t keyHash(const VecPoint& p) {
        uint32_t h = mix(keyBits(p.x) + 0x9E3779B9u);
        h = mix(h ^ keyBits(p.y));
        return mix(h ^ keyBits(p.z));
    }

    static const VecPoint* vertexAt(const VecArray* vertices, int32_t index) {
        return reinterpret_cast<const VecPoint*>(static_cast<const char*>(vertices->data) +
                                                 static_cast<size_t>(index) *
                                                     static_cast<size_t>(vertices->elementSize));
    }

    static bool equal(const VecPoint& a, const VecPoint& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    // The stored vertex equal to the point, or -1.
    int32_t probe(const VecArray* vertices, const VecPoint& point, uint32_t hash) const {
        for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
            int32_t slot = slots_[i];
            if (slot == kEmpty) return -1;
            if (equal(*vertexAt(vertices, slot), point)) return slot;
        }
    }

    void store(const VecArray* vertices, int32_t index) {
        const VecPoint& point = *vertexAt(vertices, index);
        uint32_t i = keyHash(point) & mask_;
        while (slots_[i] != kEmpty) i = (i + 1) & mask_;
        slots_[i] = index;
        ++stored_;
    }

    // A table of `capacity` slots (a power of two) holding the distinct vertices below covered_.
    bool resize(const VecArray* vertices, uint32_t capacity) {
        auto* slots = vecAllocateArray<int32_t>(capacity);
        if (slots == nullptr) return false;
        for (uint32_t i = 0; i < capacity; ++i) slots[i] = kEmpty;
        int32_t* old = slots_;
        uint32_t oldCapacity = mask_ + 1;
        slots_ = slots;
        mask_ = capacity - 1;
        stored_ = 0;
        if (old != nullptr) {
            for (uint32_t i = 0; i < oldCapacity; ++i) {
                if (old[i] != kEmpty) store(vertices, old[i]);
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

    // Brings the table up to the array's vertices. A vertex equal to one already stored is left
    // out, so the stored one stays the first of its value.
    bool catchUp(const VecArray* vertices) {
        if (failed_) return false;
        if (vertices->elementSize < static_cast<int32_t>(sizeof(VecPoint))) return false;
        if (vertices->count < covered_) {
            vecReleaseBlock(slots_);
            slots_ = nullptr;
            mask_ = 0;
            stored_ = 0;
            covered_ = 0;
        }
        if (slots_ == nullptr && !resize(vertices, kFirstCapacity)) {
            fail();
            return false;
        }
        for (; covered_ < vertices->count; ++covered_) {
            const VecPoint& point = *vertexAt(vertices, covered_);
            if (isNaN(point) || probe(vertices, point, keyHash(point)) >= 0) continue;
            // At most half full, so that probes stay short and always end at an empty slot.
            if ((static_cast<uint64_t>(stored_) + 1) * 2 > static_cast<uint64_t>(mask_) + 1) {
                uint64_t doubled = (static_cast<uint64_t>(mask_) + 1) * 2;
                if (doubled > 0x40000000u || !resize(vertices, static_cast<uint32_t>(doubled))) {
                    fail();
                    return false;
                }
            }
            store(vertices, covered_);
        }
        return true;
    }

    static constexpr uint32_t kFirstCapacity = 256;

    int32_t* slots_ = nullptr;  // owned table of vertex indices, kEmpty where free
    uint32_t mask_ = 0;         // slots - 1
    uint32_t stored_ = 0;       // slots in use
    int32_t covered_ = 0;       // vertices below this index are in the table (or equal to one)
    bool failed_ = false;
};

}  // namespace vec

#endif
