// pick_calls.h: the pick and band queries as the tests call them: a hit list or an index list
// for a point or band, through the full scan or an index.
#ifndef KOVEC_TESTS_PICK_CALLS_H
#define KOVEC_TESTS_PICK_CALLS_H

#include <cstdint>
#include <utility>
#include <vector>

#include "kovec.h"

namespace vectest {

struct Hit {
    int32_t index;
    float distance;
    bool operator==(const Hit& other) const {
        return index == other.index && distance == other.distance;
    }
};

// Every object within the tolerance, nearest first (VEC_PICK_ALL with room for all); the status
// goes to *status when given.
std::vector<Hit> pickAll(const VecHandle& handle, int32_t x, int32_t y, float tolerance,
                         const VecPickIndex* index = nullptr, int32_t* status = nullptr);
// The nearest object's index, or -1.
int32_t pickNearest(const VecHandle& handle, int32_t x, int32_t y, float tolerance,
                    const VecPickIndex* index = nullptr);

VecBandQuery rectBand(int32_t mode, RECT rect);
VecBandQuery parallelogramBand(int32_t mode, VecPoint a, VecPoint b, VecPoint c);
// The indices the band query finds, in ascending order.
std::vector<int32_t> bandIndices(const VecHandle& handle, VecBandQuery query,
                                 const VecPickIndex* index = nullptr, int32_t* status = nullptr);

// An index built for the drawing as it stands, freed when it goes.
class ScopedIndex {
  public:
    explicit ScopedIndex(const VecHandle& handle);
    ~ScopedIndex();
    ScopedIndex(const ScopedIndex&) = delete;
    ScopedIndex& operator=(const ScopedIndex&) = delete;
    int32_t rebuild(const VecHandle& handle);

    VecPickIndex index;
    int32_t built;
};

}  // namespace vectest

#endif
