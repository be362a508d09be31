// vertex_index.h: the first-equal index (first_equal_index.h) over a vertex array, for the runs
// that insert many points (the metafile import, the binding-mode rebuild): the first vertex
// whose x, y and z equal the point's, as the sharing scan finds it.
#ifndef KOVEC_MODEL_VERTEX_INDEX_H
#define KOVEC_MODEL_VERTEX_INDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kovec.h"
#include "model/first_equal_index.h"

namespace vec {

struct VertexKeys {
    using Key = VecPoint;
    static constexpr uint32_t kFirstCapacity = 256;

    static bool fits(const VecArray* vertices) {
        return vertices->elementSize >= static_cast<int32_t>(sizeof(VecPoint));
    }

    static const VecPoint* at(const VecArray* vertices, int32_t index) {
        return reinterpret_cast<const VecPoint*>(static_cast<const char*>(vertices->data) +
                                                 static_cast<size_t>(index) *
                                                     static_cast<size_t>(vertices->elementSize));
    }

    // NaN equals nothing, as in the scan's ordered compare, so it is neither stored nor found.
    static bool skipped(const VecPoint* p) { return p->x != p->x || p->y != p->y || p->z != p->z; }

    static bool equal(const VecPoint* a, const VecPoint* b) {
        return a->x == b->x && a->y == b->y && a->z == b->z;
    }

    static uint32_t hash(const VecPoint* p) {
        uint32_t h = mix(keyBits(p->x) + 0x9E3779B9u);
        h = mix(h ^ keyBits(p->y));
        return mix(h ^ keyBits(p->z));
    }

  private:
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
};

class VertexIndex : public FirstEqualIndex<VertexKeys> {};

}  // namespace vec

#endif
