// pick_calls.cpp: the query wrappers of pick_calls.h.
#include "support/pick_calls.h"

#include <cstring>

namespace vectest {

// Wraps the pick and band queries: each function fills a query record, lends it a buffer and turns
// the answer into a plain vector or index. The list queries size their buffer from the object
// count, so one call is enough. ScopedIndex owns an index that can be passed to any of them, and a
// null index asks for the full scan.
std::vector<Hit> pickAll(const VecHandle& handle, int32_t x, int32_t y, float tolerance,
                         const VecPickIndex* index, int32_t* status) {
    // One slot more than there are objects, so that an empty drawing still passes a real buffer
    // with capacity 1.
    std::vector<VecPickHit> hits(static_cast<size_t>(handle.objects.count) + 1);
    VecPickQuery query;
    // The clearing has to come before the size and the other fields are set, or it would wipe
    // them.
    std::memset(&query, 0, sizeof query);
    query.size = sizeof query;
    query.point = POINT{x, y};
    query.tolerance = tolerance;
    query.mode = VEC_PICK_ALL;
    query.hits = hits.data();
    query.capacity = static_cast<int32_t>(hits.size());
    const int32_t result = Ko_VecPick(&handle, index, &query);
    if (status != nullptr) *status = result;
    std::vector<Hit> found;
    // A failed query gives the same empty list as one that found nothing; only the status tells
    // them apart.
    if (result != VEC_OK) return found;
    for (int32_t i = 0; i < query.found; ++i) found.push_back(Hit{hits[i].index, hits[i].distance});
    return found;
}

int32_t pickNearest(const VecHandle& handle, int32_t x, int32_t y, float tolerance,
                    const VecPickIndex* index) {
    VecPickHit hit{};
    VecPickQuery query{sizeof(VecPickQuery), POINT{x, y}, tolerance, VEC_PICK_NEAREST, &hit, 1, 0};
    // The result -1 covers both a failed query and one with no object in reach.
    if (Ko_VecPick(&handle, index, &query) != VEC_OK || query.found == 0) return -1;
    return hit.index;
}

VecBandQuery rectBand(int32_t mode, RECT rect) {
    VecBandQuery query;
    std::memset(&query, 0, sizeof query);
    query.size = sizeof query;
    query.mode = mode;
    query.shape = VEC_BAND_RECT;
    query.rect = rect;
    return query;
}

VecBandQuery parallelogramBand(int32_t mode, VecPoint a, VecPoint b, VecPoint c) {
    // rectBand supplies the cleared record, its size and the mode; only the shape and the three
    // corners remain to be set.
    VecBandQuery query = rectBand(mode, RECT{0, 0, 0, 0});
    query.shape = VEC_BAND_PARALLELOGRAM;
    query.corners[0] = a;
    query.corners[1] = b;
    query.corners[2] = c;
    return query;
}

// The query is taken by value, so the buffer set here never reaches the caller's copy, and one
// band can be run both with and without an index.
std::vector<int32_t> bandIndices(const VecHandle& handle, VecBandQuery query,
                                 const VecPickIndex* index, int32_t* status) {
    std::vector<int32_t> indices(static_cast<size_t>(handle.objects.count) + 1);
    query.indices = indices.data();
    query.capacity = static_cast<int32_t>(indices.size());
    const int32_t result = Ko_VecPickBand(&handle, index, &query);
    if (status != nullptr) *status = result;
    if (result != VEC_OK) return {};
    indices.resize(static_cast<size_t>(query.found));
    return indices;
}

// The result of the build is kept in built rather than asserted, so a test has to look at it
// before relying on the index.
ScopedIndex::ScopedIndex(const VecHandle& handle) {
    Ko_VecPickIndexInit(&index);
    built = Ko_VecPickIndexBuild(&index, &handle);
}

ScopedIndex::~ScopedIndex() {
    Ko_VecPickIndexFree(&index);
}

int32_t ScopedIndex::rebuild(const VecHandle& handle) {
    built = Ko_VecPickIndexBuild(&index, &handle);
    return built;
}

}  // namespace vectest
