// handle.cpp: the drawing handle's life cycle (init, free, deep copy) and its plain attributes.
// The handle record is the caller's; everything hanging off it is released here.
#include <cstring>

#include "kovec.h"
#include "model/object_blocks.h"
#include "model/platform.h"

namespace vec {
namespace {

void setPoint(VecPoint* point, float x, float y, float z) {
    point->x = x;
    point->y = y;
    point->z = z;
}

void copyCoordinates(VecPoint* destination, const VecPoint& source) {
    setPoint(destination, source.x, source.y, source.z);
}

// The defaults of a new drawing. Nothing is released; the fourth words of the point fields
// stay as they were.
void initialise(VecHandle* handle) {
    handle->size = static_cast<int32_t>(sizeof(VecHandle));
    handle->is3D = 0;
    handle->frozen = 0;
    setPoint(&handle->minPoint, 0, 0, 0);
    setPoint(&handle->maxPoint, 0, 0, 0);
    setPoint(&handle->center, 0, 0, 0);
    handle->bindVerticesMode = 0;
    Ko_VecArrayReset(&handle->objects, 56, 500);
    Ko_VecArrayReset(&handle->vertices, static_cast<int32_t>(sizeof(VecPoint)), 500);
    Ko_VecArrayReset(&handle->pens, static_cast<int32_t>(sizeof(VecPen)), 500);
    Ko_VecArrayReset(&handle->fonts, static_cast<int32_t>(sizeof(VecFont)), 50);
    Ko_VecArrayReset(&handle->brushes, static_cast<int32_t>(sizeof(VecBrush)), 500);
    handle->viewport = RECT{0, 0, 0, 0};
    handle->pan = POINT{0, 0};
    handle->camera = VecCamera{static_cast<int32_t>(sizeof(VecCamera)), 0, 0, 100};
    handle->backgroundColor = 0;
    handle->anySelected = 0;
    handle->viewMode = 0;
    setPoint(&handle->scale, 1, 1, 1);
    setPoint(&handle->rotation, 0, 0, 0);
    setPoint(&handle->translation, 0, 0, 0);
    handle->polygonMode = 1;
    handle->useLights = 0;
    handle->ambientLight = 0;
    handle->palette = nullptr;
    handle->engineObject = nullptr;
}

VecObject* objectAt(const VecHandle* handle, int32_t index) {
    return static_cast<VecObject*>(Ko_VecArrayGet(&handle->objects, index));
}

// The deep-copying steps of Ko_VecCopy; false at the first allocation that fails. The
// destination then owns only what it copied, never a block of the source.
bool copyContents(VecHandle* destination, const VecHandle* source) {
    destination->is3D = source->is3D;
    destination->frozen = source->frozen;
    copyCoordinates(&destination->minPoint, source->minPoint);
    copyCoordinates(&destination->maxPoint, source->maxPoint);
    copyCoordinates(&destination->center, source->center);
    destination->bindVerticesMode = source->bindVerticesMode;

    if (!Ko_VecArrayCopy(&destination->objects, &source->objects)) return false;
    for (int32_t i = 0; i < destination->objects.count; ++i) forgetObjectBlocks(objectAt(destination, i));
    if (!Ko_VecArrayCopy(&destination->vertices, &source->vertices)) return false;
    for (int32_t i = 0; i < source->objects.count; ++i) {
        if (!duplicateObjectBlocks(objectAt(destination, i), objectAt(source, i))) return false;
    }
    if (!Ko_VecArrayCopy(&destination->pens, &source->pens)) return false;
    if (!Ko_VecArrayCopy(&destination->fonts, &source->fonts)) return false;
    if (!Ko_VecArrayCopy(&destination->brushes, &source->brushes)) return false;

    destination->camera = source->camera;
    destination->backgroundColor = source->backgroundColor;
    destination->anySelected = source->anySelected;
    destination->viewMode = source->viewMode;
    destination->viewport = source->viewport;
    destination->pan = source->pan;
    copyCoordinates(&destination->scale, source->scale);
    copyCoordinates(&destination->rotation, source->rotation);
    copyCoordinates(&destination->translation, source->translation);
    destination->polygonMode = source->polygonMode;
    destination->useLights = source->useLights;
    destination->ambientLight = source->ambientLight;

    if (source->palette != nullptr) {
        destination->palette = paletteDuplicate(source->palette);
        if (destination->palette == nullptr) return false;
    }
    return true;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecInit(VecHandle* handle) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    vec::initialise(handle);
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecFree(VecHandle* handle) {
    if (handle == nullptr) return 0;
    vec::engineReleaseDrawing(handle);
    handle->frozen = 0;
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        vec::releaseObjectBlocks(vec::objectAt(handle, i));
    }
    Ko_VecArrayFree(&handle->objects);
    Ko_VecArrayFree(&handle->vertices);
    Ko_VecArrayFree(&handle->pens);
    Ko_VecArrayFree(&handle->fonts);
    Ko_VecArrayFree(&handle->brushes);
    if (handle->palette != nullptr) vec::paletteRelease(handle->palette);
    return Ko_VecInit(handle);
}

int32_t VEC_STDCALL Ko_VecCopy(VecHandle* destination, const VecHandle* source) {
    if (destination == nullptr || source == nullptr) return VEC_ERR_PARAM;
    void* engineObject = destination->engineObject;
    vec::initialise(destination);
    bool copied = vec::copyContents(destination, source);
    destination->engineObject = engineObject;
    return copied ? VEC_OK : VEC_ERR_FAILURE;
}

int32_t VEC_STDCALL Ko_VecIs3D(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->is3D;
}

int32_t VEC_STDCALL Ko_VecSetBackgroundColor(VecHandle* handle, COLORREF color) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->backgroundColor = color;
    return VEC_OK;
}

COLORREF VEC_STDCALL Ko_VecGetBackgroundColor(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->backgroundColor;
}

int32_t VEC_STDCALL Ko_VecSetViewMode(VecHandle* handle, int32_t mode) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->viewMode = mode == 1 ? 1 : 0;
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecGetViewMode(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->viewMode;
}

int32_t VEC_STDCALL Ko_VecSetPolygonMode(VecHandle* handle, int32_t mode) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->polygonMode = mode;
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecGetPolygonMode(const VecHandle* handle) {
    return handle == nullptr ? 1 : handle->polygonMode;
}

int32_t VEC_STDCALL Ko_VecSetUseLights(VecHandle* handle, int32_t useLights) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->useLights = useLights;
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecGetUseLights(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->useLights;
}

int32_t VEC_STDCALL Ko_VecSetAmbientLight(VecHandle* handle, int32_t ambientLight) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    handle->ambientLight = ambientLight;
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecGetAmbientLight(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->ambientLight;
}

int32_t VEC_STDCALL Ko_VecSetPalette(VecHandle* handle, HPALETTE palette) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->palette != nullptr) {
        vec::paletteRelease(handle->palette);
        handle->palette = nullptr;
    }
    if (palette == nullptr) return VEC_OK;
    handle->palette = vec::paletteDuplicate(palette);
    return handle->palette != nullptr ? VEC_OK : VEC_ERR_FAILURE;
}

HPALETTE VEC_STDCALL Ko_VecGetPalette(const VecHandle* handle) {
    return handle == nullptr ? nullptr : handle->palette;
}

}  // extern "C"
