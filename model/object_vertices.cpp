// object_vertices.cpp: Ko_VecGetObjectPoints, an object's vertices in drawing coordinates.
#include "model/object_vertices.h"

extern "C" int32_t VEC_STDCALL Ko_VecGetObjectPoints(const VecHandle* handle,
                                                     const VecObject* object, VecPoint* points,
                                                     int32_t capacity) {
    if (handle == nullptr || object == nullptr || capacity < 0) return VEC_ERR_PARAM;
    if (points == nullptr && capacity > 0) return VEC_ERR_PARAM;
    if (vec::vecIndexOfObject(handle, object) < 0) return VEC_ERR_PARAM;
    return vec::vecListObjectVertices(handle, object, capacity,
                                      [&](int32_t i, const VecPoint& vertex) {
                                          points[i] = VecPoint{vertex.x, vertex.y, vertex.z, 0};
                                      });
}
