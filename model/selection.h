// selection.h: selecting objects and the drawing's selection summary (anySelected), and deleting
// one object, the selected objects or all of them.
#ifndef KOVEC_MODEL_SELECTION_H
#define KOVEC_MODEL_SELECTION_H

#include <cstdint>

#include "kovec.h"

namespace vec {

bool vecAnyObjectSelected(const VecHandle* handle);

// Marks the object selected (select nonzero) or not, and keeps anySelected in step.
void vecSelectObject(VecHandle* handle, VecObject* object, int32_t select);

// Deletes `object` (by address; one that is none of the drawing's deletes nothing), or with no
// object the selected objects (selectedOnly nonzero) or all of them; then works the box, its
// centre and anySelected out again from what is left. A removal that fails ends the deletion
// with its code, before the box is worked out.
int32_t vecDeleteObjects(VecHandle* handle, const VecObject* object, int32_t selectedOnly);

}  // namespace vec

#endif
