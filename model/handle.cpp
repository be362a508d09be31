// handle.cpp: the drawing handle's life cycle (init, free, deep copy) and its plain attributes.
// The handle record is the caller's; everything hanging off it is released here.
#include "model/handle.h"

#include "geometry/point.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/object_blocks.h"
#include "model/platform.h"

namespace vec {
namespace {

// Writes the three coordinates only; a VecPoint's other fields, its useCount among them, are not
// set.
void setPoint(VecPoint* point, float x, float y, float z) {
    point->x = x;
    point->y = y;
    point->z = z;
}

// The deep-copying steps of vecCopy; false at the first allocation that fails.
bool copyContents(VecHandle* destination, const VecHandle* source) {
    destination->is3D = source->is3D;
    destination->frozen = source->frozen;
    vecPointCopy(&destination->minPoint, &source->minPoint);
    vecPointCopy(&destination->maxPoint, &source->maxPoint);
    vecPointCopy(&destination->center, &source->center);
    destination->bindVerticesMode = source->bindVerticesMode;

    if (!vecArrayCopy(&destination->objects, &source->objects)) return false;
    // The copied slots still point at the source's blocks. They are cleared before the next step
    // that can fail, so that freeing a half-made copy cannot release blocks the source still uses.
    for (int32_t i = 0; i < destination->objects.count; ++i) {
        vecForgetObjectBlocks(vecObjectAt(destination, i));
    }
    // Each vertex keeps its position, so the indices inside the copied objects need no
    // renumbering.
    if (!vecArrayCopy(&destination->vertices, &source->vertices)) return false;
    // A failure midway leaves a consistent drawing: if object 3 of 10 fails, objects 0 to 2 own
    // their copies and objects 3 to 9 have no blocks.
    for (int32_t i = 0; i < source->objects.count; ++i) {
        if (!vecDuplicateObjectBlocks(vecObjectAt(destination, i), vecObjectAt(source, i))) {
            return false;
        }
    }
    // Pens, fonts and brushes get no further step after the array copy, unlike the objects.
    if (!vecArrayCopy(&destination->pens, &source->pens)) return false;
    if (!vecArrayCopy(&destination->fonts, &source->fonts)) return false;
    if (!vecArrayCopy(&destination->brushes, &source->brushes)) return false;

    destination->camera = source->camera;
    destination->backgroundColor = source->backgroundColor;
    destination->anySelected = source->anySelected;
    destination->viewMode = source->viewMode;
    destination->viewport = source->viewport;
    destination->pan = source->pan;
    vecPointCopy(&destination->scale, &source->scale);
    vecPointCopy(&destination->rotation, &source->rotation);
    vecPointCopy(&destination->translation, &source->translation);
    destination->polygonMode = source->polygonMode;
    destination->useLights = source->useLights;
    destination->ambientLight = source->ambientLight;

    if (source->palette != nullptr) {
        // Each drawing needs a palette of its own, because vecFree releases the one it finds in
        // the handle; a shared one would be released twice.
        destination->palette = vecDuplicatePalette(source->palette);
        if (destination->palette == nullptr) return false;
    }
    return true;
}

}  // namespace

void vecInit(VecHandle* handle) {
    handle->size = static_cast<int32_t>(sizeof(VecHandle));
    handle->is3D = 0;
    handle->frozen = 0;
    setPoint(&handle->minPoint, 0, 0, 0);
    setPoint(&handle->maxPoint, 0, 0, 0);
    setPoint(&handle->center, 0, 0, 0);
    handle->bindVerticesMode = 0;
    // Objects of different kinds share this array, so its elements have one fixed slot width,
    // where the other arrays use the size of their record.
    vecArrayReset(&handle->objects, VEC_OBJECT_SLOT, 500);
    vecArrayReset(&handle->vertices, static_cast<int32_t>(sizeof(VecPoint)), 500);
    vecArrayReset(&handle->pens, static_cast<int32_t>(sizeof(VecPen)), 500);
    vecArrayReset(&handle->fonts, static_cast<int32_t>(sizeof(VecFont)), 50);
    vecArrayReset(&handle->brushes, static_cast<int32_t>(sizeof(VecBrush)), 500);
    handle->viewport = RECT{0, 0, 0, 0};
    handle->pan = POINT{0, 0};
    handle->camera = VecCamera{static_cast<int32_t>(sizeof(VecCamera)), 0, 0, 100};
    handle->backgroundColor = 0;
    handle->anySelected = 0;
    handle->viewMode = 0;
    // A scale of 1 with no rotation and no translation leaves the drawing as it is.
    setPoint(&handle->scale, 1, 1, 1);
    setPoint(&handle->rotation, 0, 0, 0);
    setPoint(&handle->translation, 0, 0, 0);
    // The same value that Ko_VecGetPolygonMode answers for a null handle; keep the two in step.
    handle->polygonMode = 1;
    handle->useLights = 0;
    handle->ambientLight = 0;
    handle->palette = nullptr;
    // Cleared without telling the engine, which is why vecFree hands the object over beforehand
    // and vecCopy saves it around its call.
    handle->engineObject = nullptr;
}

void vecFree(VecHandle* handle) {
    // Comes first, while the drawing's arrays are still there.
    vecEngineReleaseDrawing(handle);
    handle->frozen = 0;
    // The pointers to these blocks lie in the object slots, so the blocks must go before the
    // objects array does.
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        vecReleaseObjectBlocks(vecObjectAt(handle, i));
    }
    vecArrayFree(&handle->objects);
    vecArrayFree(&handle->vertices);
    vecArrayFree(&handle->pens);
    vecArrayFree(&handle->fonts);
    vecArrayFree(&handle->brushes);
    if (handle->palette != nullptr) vecReleasePalette(handle->palette);
    // Leaves an empty drawing that can be filled again; with the palette set back to null, a
    // second call does not release it twice.
    vecInit(handle);
}

// The source must be a different handle, since the destination is emptied before the source is
// read. After a false result the destination still owns the part that was copied, and vecFree
// releases it.
bool vecCopy(VecHandle* destination, const VecHandle* source) {
    void* engineObject = destination->engineObject;
    vecInit(destination);
    bool copied = copyContents(destination, source);
    // Put back on failure as well as on success, as vecInit has set the field to null.
    destination->engineObject = engineObject;
    return copied;
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecInit(VecHandle* handle) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    vec::vecInit(handle);
    return VEC_OK;
}

// A null handle gives a plain 0, not the VEC_ERR_PARAM that Ko_VecInit and the setters give.
int32_t VEC_STDCALL Ko_VecFree(VecHandle* handle) {
    if (handle == nullptr) return 0;
    vec::vecFree(handle);
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecCopy(VecHandle* destination, const VecHandle* source) {
    if (destination == nullptr || source == nullptr) return VEC_ERR_PARAM;
    return vec::vecCopy(destination, source) ? VEC_OK : VEC_ERR_FAILURE;
}

// Like most getters here it has no error answer: a null handle reads the same as a stored 0.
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
    // Only 1 is kept; every other value, such as 2 or -1, is stored as 0.
    handle->viewMode = mode == 1 ? 1 : 0;
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecGetViewMode(const VecHandle* handle) {
    return handle == nullptr ? 0 : handle->viewMode;
}

int32_t VEC_STDCALL Ko_VecSetPolygonMode(VecHandle* handle, int32_t mode) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    // Stored as given, without the narrowing that Ko_VecSetViewMode does, so the getter returns
    // exactly what was set.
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

// The drawing keeps a duplicate, so the palette passed in still belongs to the caller. Null just
// removes the present one and succeeds.
int32_t VEC_STDCALL Ko_VecSetPalette(VecHandle* handle, HPALETTE palette) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->palette != nullptr) {
        vec::vecReleasePalette(handle->palette);
        handle->palette = nullptr;
    }
    if (palette == nullptr) return VEC_OK;
    handle->palette = vec::vecDuplicatePalette(palette);
    // After a failure the drawing has no palette: the former one is already gone and the field is
    // null.
    return handle->palette != nullptr ? VEC_OK : VEC_ERR_FAILURE;
}

// This is the drawing's own palette, not a duplicate. The caller must not delete it, and it lasts
// only until the next Ko_VecSetPalette or Ko_VecFree.
HPALETTE VEC_STDCALL Ko_VecGetPalette(const VecHandle* handle) {
    return handle == nullptr ? nullptr : handle->palette;
}

}  // extern "C"
