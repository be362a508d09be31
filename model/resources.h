// resources.h: the drawing's pens, fonts and brushes. Equal GDI descriptions share one record
// whose refCount counts the adds handed out for it; the record leaves its array when as many
// releases have followed, and every object reference above it moves down by one.
#ifndef KOVEC_MODEL_RESOURCES_H
#define KOVEC_MODEL_RESOURCES_H

#include <cstdint>

#include "kovec.h"
#include "model/object_references.h"

namespace vec {

// The index of the record with the same description (one count more), or of a new record with
// refCount 1; -1 when the array cannot grow.
int32_t vecAddPen(VecHandle* handle, const VecPen* pen);
int32_t vecAddFont(VecHandle* handle, const VecFont* font);
int32_t vecAddBrush(VecHandle* handle, const VecBrush* brush);

// One count fewer for the pen, font or brush at `index` (`kind` says which array; a vertex kind
// releases nothing). VEC_OK, also for an index that names no record; VEC_ERR_FAILURE when the
// record left its array but the array could not give back its free block (the references are
// renumbered all the same).
int32_t vecReleaseResource(VecHandle* handle, ReferenceKind kind, int32_t index);

}  // namespace vec

#endif
