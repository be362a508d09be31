// resources.cpp: the drawing's pens, fonts and brushes. Equal GDI descriptions share one record
// whose refCount counts the adds handed out for it; the record leaves its array when as many
// removals have followed, and every object reference above it moves down by one.
#include <cstddef>
#include <cstring>

#include "kovec.h"
#include "model/object_references.h"

namespace vec {
namespace {

// The three records are a size, a count and then the description up to their end, so one
// routine serves all three: it copies and compares the bytes from kDescription on.
constexpr size_t kDescription = 8;
static_assert(offsetof(VecPen, logPen) == kDescription &&
              offsetof(VecFont, logFont) == kDescription &&
              offsetof(VecBrush, logBrush) == kDescription);
static_assert(sizeof(VecPen) - kDescription == sizeof(LOGPEN) &&
              sizeof(VecFont) - kDescription == sizeof(LOGFONTA) &&
              sizeof(VecBrush) - kDescription == sizeof(LOGBRUSH));

struct ResourceHeader {
    int32_t size;
    int32_t refCount;
};

int32_t stepped(int32_t count, int32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(step));
}

template <VecArray VecHandle::*Array, class Record>
int32_t addResource(VecHandle* handle, const Record* record) {
    if (handle == nullptr || record == nullptr || handle->frozen != 0) return -1;
    VecArray* array = &(handle->*Array);
    constexpr size_t bytes = sizeof(Record) - kDescription;
    const char* description = reinterpret_cast<const char*>(record) + kDescription;
    for (int32_t i = 0; i < array->count; ++i) {
        auto* slot = static_cast<char*>(Ko_VecArrayGet(array, i));
        if (std::memcmp(slot + kDescription, description, bytes) == 0) {
            auto* header = reinterpret_cast<ResourceHeader*>(slot);
            header->refCount = stepped(header->refCount, 1);
            return i;
        }
    }
    Record added;
    std::memcpy(&added, record, sizeof added);
    added.size = static_cast<int32_t>(sizeof(Record));
    added.refCount = 1;
    if (Ko_VecArrayAdd(array, &added, sizeof added) == 0) return -1;
    return array->count - 1;
}

template <VecArray VecHandle::*Array, ReferenceKind kind>
int32_t removeResource(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    VecArray* array = &(handle->*Array);
    auto* header = static_cast<ResourceHeader*>(Ko_VecArrayGet(array, index));
    if (header == nullptr) return VEC_OK;
    header->refCount = stepped(header->refCount, -1);
    if (header->refCount > 0) return VEC_OK;
    // A failed shrink has removed the record as well, so the references follow it either way.
    bool shrunk = Ko_VecArrayRemove(array, index) != 0;
    renumberReferences(handle, kind, index);
    return shrunk ? VEC_OK : VEC_ERR_FAILURE;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecAddPen(VecHandle* handle, const VecPen* pen) {
    return vec::addResource<&VecHandle::pens>(handle, pen);
}

int32_t VEC_STDCALL Ko_VecAddFont(VecHandle* handle, const VecFont* font) {
    return vec::addResource<&VecHandle::fonts>(handle, font);
}

int32_t VEC_STDCALL Ko_VecAddBrush(VecHandle* handle, const VecBrush* brush) {
    return vec::addResource<&VecHandle::brushes>(handle, brush);
}

int32_t VEC_STDCALL Ko_VecRemovePen(VecHandle* handle, int32_t index) {
    return vec::removeResource<&VecHandle::pens, vec::ReferenceKind::pen>(handle, index);
}

int32_t VEC_STDCALL Ko_VecRemoveFont(VecHandle* handle, int32_t index) {
    return vec::removeResource<&VecHandle::fonts, vec::ReferenceKind::font>(handle, index);
}

int32_t VEC_STDCALL Ko_VecRemoveBrush(VecHandle* handle, int32_t index) {
    return vec::removeResource<&VecHandle::brushes, vec::ReferenceKind::brush>(handle, index);
}

}  // extern "C"
