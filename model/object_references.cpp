// object_references.cpp: renumbering every object's references after an element of the
// vertex, pen, font or brush array was removed.
#include "model/object_references.h"

#include "model/drawing.h"

namespace vec {

void vecRenumberReferences(VecHandle* handle, ReferenceKind kind, int32_t removed) {
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        // removed is at least 0, so a decremented reference never drops below -1.
        vecForEachReference(vecObjectAt(handle, i),
                            [&](ReferenceKind referenceKind, int32_t& field) {
                                if (referenceKind == kind && field >= removed) --field;
                            });
    }
}

}  // namespace vec
