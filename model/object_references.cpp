// object_references.cpp: renumbering every object's references after an element of the
// vertex, pen, font or brush array was removed.
#include "model/object_references.h"

namespace vec {

void renumberReferences(VecHandle* handle, ReferenceKind kind, int32_t removed) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        auto* object = static_cast<VecObject*>(Ko_VecArrayGet(&handle->objects, i));
        // removed is at least 0, so a decremented reference never drops below -1.
        forEachReference(object, [&](ReferenceKind referenceKind, int32_t& field) {
            if (referenceKind == kind && field >= removed) --field;
        });
    }
}

}  // namespace vec
