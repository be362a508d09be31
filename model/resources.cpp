// resources.cpp: the drawing's pens, fonts and brushes (see resources.h).
#include "model/resources.h"

#include <cstddef>
#include <cstring>

#include "model/array.h"
#include "model/drawing.h"

namespace vec {
namespace {

// The three records are a size, a count and then the description up to their end, so one
// routine serves all three: it copies and compares the bytes from kDescription on.
constexpr size_t kDescription = 8;
// addResource finds the description at this one offset in all three records. If a field moved, it
// would compare and copy the wrong bytes, so the build stops here instead.
static_assert(offsetof(VecPen, logPen) == kDescription &&
              offsetof(VecFont, logFont) == kDescription &&
              offsetof(VecBrush, logBrush) == kDescription);
// Nothing may follow the description either: memcmp runs to the end of the record, and padding
// there could make equal descriptions look different.
static_assert(sizeof(VecPen) - kDescription == sizeof(LOGPEN) &&
              sizeof(VecFont) - kDescription == sizeof(LOGFONTA) &&
              sizeof(VecBrush) - kDescription == sizeof(LOGBRUSH));

// The start that all three records share, so a count can be stepped without knowing which kind of
// record holds it.
struct ResourceHeader {
    int32_t size;
    int32_t refCount;
};

// Looks through the array from the front for the same description and appends a new record only
// when none matches. The match is on raw bytes, so two fonts that differ only behind the
// terminating null of the face name get a record each.
template <class Record>
int32_t addResource(VecArray* array, const Record* record) {
    constexpr size_t bytes = sizeof(Record) - kDescription;
    const char* description = reinterpret_cast<const char*>(record) + kDescription;
    for (int32_t i = 0; i < array->count; ++i) {
        auto* slot = static_cast<char*>(vecArrayGet(array, i));
        if (std::memcmp(slot + kDescription, description, bytes) == 0) {
            auto* header = reinterpret_cast<ResourceHeader*>(slot);
            header->refCount = vecStepCount(header->refCount, 1);
            return i;
        }
    }
    Record added;
    std::memcpy(&added, record, sizeof added);
    // The copy brought the caller's size and refCount along; both are overwritten, so whatever the
    // caller left in them has no effect.
    added.size = static_cast<int32_t>(sizeof(Record));
    added.refCount = 1;
    if (!vecArrayAdd(array, &added, sizeof added)) return -1;
    return array->count - 1;
}

// A vertex has no resource array and gives null, which vecReleaseResource takes as nothing to
// release.
VecArray* arrayOf(VecHandle* handle, ReferenceKind kind) {
    switch (kind) {
        case ReferenceKind::pen:
            return &handle->pens;
        case ReferenceKind::font:
            return &handle->fonts;
        case ReferenceKind::brush:
            return &handle->brushes;
        case ReferenceKind::vertex:
            break;
    }
    return nullptr;
}

}  // namespace

int32_t vecAddPen(VecHandle* handle, const VecPen* pen) {
    return addResource(&handle->pens, pen);
}

int32_t vecAddFont(VecHandle* handle, const VecFont* font) {
    return addResource(&handle->fonts, font);
}

int32_t vecAddBrush(VecHandle* handle, const VecBrush* brush) {
    return addResource(&handle->brushes, brush);
}

// The index must stay a copy: object removal passes the object's own field, and the renumbering
// below changes that same field while it walks the objects.
int32_t vecReleaseResource(VecHandle* handle, ReferenceKind kind, int32_t index) {
    VecArray* array = arrayOf(handle, kind);
    if (array == nullptr) return VEC_OK;
    auto* header = static_cast<ResourceHeader*>(vecArrayGet(array, index));
    if (header == nullptr) return VEC_OK;
    header->refCount = vecStepCount(header->refCount, -1);
    if (header->refCount > 0) return VEC_OK;
    // A failed shrink has removed the record as well, so the references follow it either way.
    bool shrunk = vecArrayRemove(array, index);
    // When pen 1 of pens 0 to 2 has gone, the old pen 2 sits at 1, so references holding 2 become
    // 1 and those holding 0 stay.
    vecRenumberReferences(handle, kind, index);
    return shrunk ? VEC_OK : VEC_ERR_FAILURE;
}

}  // namespace vec

extern "C" {

// A null argument or a frozen drawing gives -1, the same answer as an array that cannot grow.
int32_t VEC_STDCALL Ko_VecAddPen(VecHandle* handle, const VecPen* pen) {
    if (handle == nullptr || pen == nullptr || handle->frozen != 0) return -1;
    return vec::vecAddPen(handle, pen);
}

int32_t VEC_STDCALL Ko_VecAddFont(VecHandle* handle, const VecFont* font) {
    if (handle == nullptr || font == nullptr || handle->frozen != 0) return -1;
    return vec::vecAddFont(handle, font);
}

int32_t VEC_STDCALL Ko_VecAddBrush(VecHandle* handle, const VecBrush* brush) {
    if (handle == nullptr || brush == nullptr || handle->frozen != 0) return -1;
    return vec::vecAddBrush(handle, brush);
}

// Takes back one add, so the pen stays while other counts remain. A frozen drawing answers VEC_OK
// with its counts untouched.
int32_t VEC_STDCALL Ko_VecRemovePen(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecReleaseResource(handle, vec::ReferenceKind::pen, index);
}

int32_t VEC_STDCALL Ko_VecRemoveFont(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecReleaseResource(handle, vec::ReferenceKind::font, index);
}

int32_t VEC_STDCALL Ko_VecRemoveBrush(VecHandle* handle, int32_t index) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecReleaseResource(handle, vec::ReferenceKind::brush, index);
}

}  // extern "C"
