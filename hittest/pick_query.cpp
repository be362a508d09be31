// pick_query.cpp: the objects whose painted figure passes within a tolerance of a device point,
// nearest first. Every object is visited, or through a pick index only those whose boxes come
// near the point; each candidate is measured alike either way, so both answer the same.
#include <algorithm>
#include <cmath>

#include "hittest/clip_scope.h"
#include "hittest/drawn_shape.h"
#include "hittest/pick_index.h"
#include "model/drawing.h"

namespace vec {
namespace {

// Nearer first; among objects equally near, the one drawn later (on top) first.
bool before(const VecPickHit& a, const VecPickHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.index > b.index;
}

struct Search {
    const ShapePass* pass;
    const ClipScope* clips;
    PlanePoint point;
    double tolerance;
    QueryBox around;
    VecPickHit* hits;  // a heap with the last in order on top while the search runs
    int32_t capacity;
    int32_t kept;
    int32_t found;
};

void measure(int32_t index, void* context) {
    auto& s = *static_cast<Search*>(context);
    VecObject* object = vecObjectAt(s.pass->view.handle, index);
    DrawnShape shape;
    if (object == nullptr || !vecDrawnShapeOf(*s.pass, *object, &shape)) return;
    if (!vecBoxesMeet(shape.box, s.around)) return;
    const double limit = s.tolerance + shape.margin;
    const double distance = vecDistanceToShape(shape, s.point, limit);
    if (!(distance <= limit)) return;
    // Where its clip hides the object at the point, the point does not find it.
    if (!s.clips->shows(index, s.point)) return;
    ++s.found;
    const VecPickHit hit{sizeof(VecPickHit), index, object, static_cast<float>(distance)};
    if (s.kept < s.capacity) {
        s.hits[s.kept++] = hit;
        std::push_heap(s.hits, s.hits + s.kept, before);
    } else if (s.capacity > 0 && before(hit, s.hits[0])) {
        std::pop_heap(s.hits, s.hits + s.kept, before);
        s.hits[s.kept - 1] = hit;
        std::push_heap(s.hits, s.hits + s.kept, before);
    }
}

int32_t pick(const VecHandle* handle, const VecPickIndex* index, VecPickQuery* query) {
    query->found = 0;
    if (handle->frozen != 0) return VEC_OK;
    const ShapePass pass = vecBeginShapePass(handle);
    ClipScope clips;
    if (clips.begin(&pass.view) != VEC_OK) return VEC_ERR_FAILURE;
    const double x = query->point.x;
    const double y = query->point.y;
    const double t = query->tolerance;
    Search s{&pass,
             &clips,
             PlanePoint{x, y},
             t,
             QueryBox{x - t, y - t, x + t, y + t},
             query->hits,
             query->mode == VEC_PICK_NEAREST ? 1 : query->capacity,
             0,
             0};
    if (index != nullptr) {
        vecPickIndexVisit(*index, s.around, measure, &s);
    } else {
        for (int32_t i = 0; i < handle->objects.count; ++i) measure(i, &s);
    }
    std::sort_heap(s.hits, s.hits + s.kept, before);
    query->found = query->mode == VEC_PICK_NEAREST ? s.kept : s.found;
    return VEC_OK;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecPick(const VecHandle* handle, const VecPickIndex* index,
                               VecPickQuery* query) {
    if (handle == nullptr || query == nullptr) return VEC_ERR_PARAM;
    const bool nearest = query->mode == VEC_PICK_NEAREST;
    if ((!nearest && query->mode != VEC_PICK_ALL) || !std::isfinite(query->tolerance) ||
        query->tolerance < 0 || query->capacity < (nearest ? 1 : 0) ||
        (query->capacity > 0 && query->hits == nullptr)) {
        return VEC_ERR_PARAM;
    }
    if (index != nullptr && !vec::vecPickIndexFits(*index, handle)) return VEC_ERR_PARAM;
    return vec::pick(handle, index, query);
}

}  // extern "C"
