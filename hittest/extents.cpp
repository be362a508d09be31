// extents.cpp: how far objects reach. The box in drawing space around one object, the selected
// objects or the whole drawing, and the device rectangle that box covers in the view, for
// framing a selection or redrawing only what an object covers.
#include <cstdint>

#include "hittest/object_points.h"
#include "model/drawing.h"
#include "model/vertices.h"
#include "view/view_pass.h"

namespace vec {
namespace {

// Widens the box by the points of every object that takes part: `object` itself (by address)
// and, with selectedOnly, every selected one. False, with the box untouched, when no point
// took part.
bool objectBox(const VecHandle& handle, const VecObject* object, int32_t selectedOnly,
               VecPoint* minPoint, VecPoint* maxPoint) {
    bool firstPoint = true;
    for (int32_t i = 0; i < handle.objects.count; ++i) {
        const VecObject* record = vecObjectAt(&handle, i);
        if (record == nullptr) continue;
        if (record != object && (selectedOnly == 0 || record->selected == 0)) continue;
        vecForEachObjectPoint(handle, *record, [&](const VecPoint* point) {
            if (point != nullptr) vecExtendBounds(minPoint, maxPoint, point, &firstPoint);
        });
    }
    return !firstPoint;
}

void getParallelogram(const VecHandle& handle, const VecObject* object, int32_t selectedOnly,
                      VecPoint* minPoint, VecPoint* maxPoint) {
    if (object == nullptr && selectedOnly == 0) {
        // The drawing's stored box, as building and deletion keep it.
        minPoint->x = handle.minPoint.x;
        minPoint->y = handle.minPoint.y;
        minPoint->z = handle.minPoint.z;
        maxPoint->x = handle.maxPoint.x;
        maxPoint->y = handle.maxPoint.y;
        maxPoint->z = handle.maxPoint.z;
        return;
    }
    objectBox(handle, object, selectedOnly, minPoint, maxPoint);
}

// A side one unit off the viewport's same side is taken to be that side: the truncation of the
// projection leaves a drawing that fills the view a unit short or over.
int32_t snapToSide(int32_t value, int32_t side) {
    int64_t difference = int64_t{value} - side;
    return difference == 1 || difference == -1 ? side : value;
}

void getRect(const VecHandle& handle, const VecObject* object, int32_t selectedOnly, RECT* rect) {
    VecPoint low{0, 0, 0, 0};
    VecPoint high{0, 0, 0, 0};
    if (object == nullptr && selectedOnly == 0) {
        getParallelogram(handle, object, selectedOnly, &low, &high);
    } else if (!objectBox(handle, object, selectedOnly, &low, &high)) {
        *rect = RECT{0, 0, 0, 0};  // nothing takes part, so nothing is covered
        return;
    }
    const ViewPass pass = vecBeginViewPass(&handle);
    // All eight corners: once turned and tilted, any of them may be the one furthest out.
    for (int corner = 0; corner < 8; ++corner) {
        VecPoint p{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                   (corner & 4) ? high.z : low.z, 0};
        POINT device;
        vecLogicalToPhysical(pass, &device, &p);
        if (corner == 0) {
            *rect = RECT{device.x, device.y, device.x, device.y};
            continue;
        }
        if (device.x < rect->left) rect->left = device.x;
        if (device.y < rect->top) rect->top = device.y;
        if (device.x > rect->right) rect->right = device.x;
        if (device.y > rect->bottom) rect->bottom = device.y;
    }
    const RECT& viewport = handle.viewport;
    rect->left = snapToSide(rect->left, viewport.left);
    rect->top = snapToSide(rect->top, viewport.top);
    rect->right = snapToSide(rect->right, viewport.right);
    rect->bottom = snapToSide(rect->bottom, viewport.bottom);
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecGetObjectParallelogram(const VecHandle* handle, const VecObject* object,
                                              int32_t selectedOnly, VecPoint* minPoint,
                                              VecPoint* maxPoint) {
    if (handle == nullptr || minPoint == nullptr || maxPoint == nullptr) return;
    vec::getParallelogram(*handle, object, selectedOnly, minPoint, maxPoint);
}

void VEC_STDCALL Ko_VecGetObjectRect(const VecHandle* handle, const VecObject* object,
                                     int32_t selectedOnly, RECT* rect) {
    if (handle == nullptr || rect == nullptr) return;
    vec::getRect(*handle, object, selectedOnly, rect);
}

}  // extern "C"
