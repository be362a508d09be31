// band_query.cpp: the objects whose painted figure lies inside, or meets, a device rectangle or
// parallelogram, for rubber-band selection. As for picks, every object is visited, or through a
// pick index only those whose boxes meet the band's.
#include <algorithm>
#include <cmath>

#include "hittest/clip_scope.h"
#include "hittest/drawn_shape.h"
#include "hittest/pick_index.h"
#include "model/drawing.h"

namespace vec {
namespace {

struct Selection {
    const ShapePass* pass;
    const ClipScope* clips;
    const Band* band;
    QueryBox around;
    bool inside;
    int32_t* indices;  // a heap with the highest index on top while the search runs
    int32_t capacity;
    int32_t kept;
    int32_t found;
};

// Whether the figure shows through the object's clip at a pixel of the band inside the view:
// the clip is known point by point, so the pixel centres where the band, the figure's box and
// the viewport overlap are tried until one is on the figure and shows.
bool showsInBand(const Selection& s, const DrawnShape& shape, int32_t index) {
    const RECT& view = s.pass->view.handle->viewport;
    const double left = std::fmax(std::fmax(s.around.left, shape.box.left), view.left);
    const double top = std::fmax(std::fmax(s.around.top, shape.box.top), view.top);
    const double right = std::fmin(std::fmin(s.around.right, shape.box.right), view.right - 1.0);
    const double bottom =
        std::fmin(std::fmin(s.around.bottom, shape.box.bottom), view.bottom - 1.0);
    for (double y = std::ceil(top); y <= bottom; ++y) {
        for (double x = std::ceil(left); x <= right; ++x) {
            const PlanePoint p{x, y};
            if (!vecPointInBand(*s.band, p)) continue;
            if (vecDistanceToShape(shape, p, 0.5) > 0.5) continue;
            if (s.clips->shows(index, p)) return true;
        }
    }
    return false;
}

void test(int32_t index, void* context) {
    auto& s = *static_cast<Selection*>(context);
    const VecObject* object = vecObjectAt(s.pass->view.handle, index);
    DrawnShape shape;
    if (object == nullptr || !vecDrawnShapeOf(*s.pass, *object, &shape)) return;
    if (!vecBoxesMeet(shape.box, s.around)) return;
    const bool qualifies =
        s.inside ? vecShapeInsideBand(shape, *s.band) : vecShapeTouchesBand(shape, *s.band);
    if (!qualifies) return;
    if (s.clips->clips(index) && !showsInBand(s, shape, index)) return;
    ++s.found;
    if (s.kept < s.capacity) {
        s.indices[s.kept++] = index;
        std::push_heap(s.indices, s.indices + s.kept);
    } else if (s.capacity > 0 && index < s.indices[0]) {
        std::pop_heap(s.indices, s.indices + s.kept);
        s.indices[s.kept - 1] = index;
        std::push_heap(s.indices, s.indices + s.kept);
    }
}

// The rectangle's pixels as a region: each pixel reaches half a unit around its centre.
bool bandOf(const VecBandQuery& query, Band* band) {
    if (query.shape == VEC_BAND_PARALLELOGRAM) {
        const VecPoint* c = query.corners;
        return vecMakeBand(PlanePoint{c[0].x, c[0].y}, PlanePoint{c[1].x, c[1].y},
                           PlanePoint{c[2].x, c[2].y}, band);
    }
    const RECT& r = query.rect;
    if (r.right <= r.left || r.bottom <= r.top) return false;
    // Left 10 and right 12 cover pixels 10 and 11, so the region runs from 9.5 to 11.5.
    return vecMakeBand(PlanePoint{r.left - 0.5, r.top - 0.5},
                       PlanePoint{r.right - 0.5, r.top - 0.5},
                       PlanePoint{r.right - 0.5, r.bottom - 0.5}, band);
}

int32_t pickBand(const VecHandle* handle, const VecPickIndex* index, VecBandQuery* query) {
    query->found = 0;
    Band band;
    if (handle->frozen != 0 || !bandOf(*query, &band)) return VEC_OK;
    const ShapePass pass = vecBeginShapePass(handle);
    ClipScope clips;
    if (clips.begin(&pass.view) != VEC_OK) return VEC_ERR_FAILURE;
    QueryBox around{band.corner[0].x, band.corner[0].y, band.corner[0].x, band.corner[0].y};
    for (const PlanePoint& c : band.corner) {
        around.left = std::fmin(around.left, c.x);
        around.top = std::fmin(around.top, c.y);
        around.right = std::fmax(around.right, c.x);
        around.bottom = std::fmax(around.bottom, c.y);
    }
    Selection s{&pass,          &clips,          &band, around, query->mode == VEC_BAND_INSIDE,
                query->indices, query->capacity, 0,     0};
    if (index != nullptr) {
        vecPickIndexVisit(*index, around, test, &s);
    } else {
        for (int32_t i = 0; i < handle->objects.count; ++i) test(i, &s);
    }
    std::sort_heap(s.indices, s.indices + s.kept);
    query->found = s.found;
    return VEC_OK;
}

// z is ignored, as the band is built from x and y alone.
bool finite(const VecPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecPickBand(const VecHandle* handle, const VecPickIndex* index,
                                   VecBandQuery* query) {
    // Every parameter error returns before query is written, so found keeps its earlier value.
    if (handle == nullptr || query == nullptr) return VEC_ERR_PARAM;
    if ((query->mode != VEC_BAND_INSIDE && query->mode != VEC_BAND_TOUCHING) ||
        (query->shape != VEC_BAND_RECT && query->shape != VEC_BAND_PARALLELOGRAM) ||
        query->capacity < 0 || (query->capacity > 0 && query->indices == nullptr)) {
        return VEC_ERR_PARAM;
    }
    if (query->shape == VEC_BAND_PARALLELOGRAM &&
        !(vec::finite(query->corners[0]) && vec::finite(query->corners[1]) &&
          vec::finite(query->corners[2]))) {
        return VEC_ERR_PARAM;
    }
    if (index != nullptr && !vec::vecPickIndexFits(*index, handle)) return VEC_ERR_PARAM;
    return vec::pickBand(handle, index, query);
}

}  // extern "C"
