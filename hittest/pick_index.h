// pick_index.h: a packed R-tree over the device boxes of a drawing's painted objects. Entries
// are sorted along a Hilbert curve through their boxes' centres and grouped sixteen to a node,
// level upon level, so that neighbours on the screen share nodes and a query visits only the
// few nodes whose boxes meet it. Built in one pass and one block; never changed afterwards.
#ifndef KOVEC_HITTEST_PICK_INDEX_H
#define KOVEC_HITTEST_PICK_INDEX_H

#include <cstdint>

#include "hittest/drawn_shape.h"
#include "kovec.h"

namespace vec {

// A closed box of device coordinates that a query asks about.
struct QueryBox {
    double left;
    double top;
    double right;
    double bottom;
};

inline bool vecBoxesMeet(const DeviceBox& box, const QueryBox& query) {
    return box.left <= query.right && query.left <= box.right && box.top <= query.bottom &&
           query.top <= box.bottom;
}

void vecPickIndexInit(VecPickIndex* index);
// VEC_OK, or VEC_ERR_FAILURE with the record as it was.
int32_t vecPickIndexBuild(VecPickIndex* index, const VecHandle* handle);
void vecPickIndexFree(VecPickIndex* index);

// Whether the index was built for this drawing, its object count and its view as they are now.
bool vecPickIndexFits(const VecPickIndex& index, const VecHandle* handle);

// Calls visit(objectIndex) for each object of the index whose box meets the query box, in no
// particular order.
void vecPickIndexVisit(const VecPickIndex& index, const QueryBox& query,
                       void (*visit)(int32_t objectIndex, void* context), void* context);

}  // namespace vec

#endif
