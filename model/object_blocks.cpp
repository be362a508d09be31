// object_blocks.cpp: releasing and duplicating the blocks objects own beside their slots.
#include "model/object_blocks.h"

#include <cstring>

#include "kernel/kernel.h"

namespace vec {

// The type field decides which record the slot is read as, so it must be right before this is
// called. Other types own no blocks and are left alone.
void vecReleaseObjectBlocks(VecObject* object) {
    if (object->type == VEC_TEXT) {
        auto* text = reinterpret_cast<VecTextObject*>(object);
        vecReleaseBlock(text->text);
        text->text = nullptr;
    } else if (object->type == VEC_SPLINE) {
        auto* spline = reinterpret_cast<VecSplineObject*>(object);
        // Only a positive count comes with a block to release; a forgotten spline has count 0.
        if (spline->pointCount > 0) vecReleaseBlock(spline->vertexIndices);
        spline->vertexIndices = nullptr;
    }
}

void vecForgetObjectBlocks(VecObject* copy) {
    if (copy->type == VEC_TEXT) {
        reinterpret_cast<VecTextObject*>(copy)->text = nullptr;
    } else if (copy->type == VEC_SPLINE) {
        auto* spline = reinterpret_cast<VecSplineObject*>(copy);
        // Address and count are cleared together, so a copy whose duplication fails later is an
        // empty spline and does not claim indices at a null address.
        spline->vertexIndices = nullptr;
        spline->pointCount = 0;
    }
}

bool vecDuplicateObjectBlocks(VecObject* copy, const VecObject* original) {
    if (original->type == VEC_TEXT) {
        const char* text = reinterpret_cast<const VecTextObject*>(original)->text;
        if (text == nullptr) return true;
        // The extra byte is for the terminator: "abc" takes 4 bytes.
        size_t bytes = std::strlen(text) + 1;
        char* own = static_cast<char*>(vecAllocateBytes(bytes));
        if (own == nullptr) return false;
        std::memcpy(own, text, bytes);
        reinterpret_cast<VecTextObject*>(copy)->text = own;
    } else if (original->type == VEC_SPLINE) {
        const auto* spline = reinterpret_cast<const VecSplineObject*>(original);
        // Nothing to duplicate: the forgotten copy is already an empty spline.
        if (spline->vertexIndices == nullptr || spline->pointCount <= 0) return true;
        int32_t* own = vecAllocateArray<int32_t>(spline->pointCount);
        if (own == nullptr) return false;
        std::memcpy(own, spline->vertexIndices,
                    static_cast<size_t>(spline->pointCount) * sizeof(int32_t));
        // The copy is changed only after the allocation has succeeded. The indices stay valid
        // unaltered because vecCopy keeps the vertices in the same order.
        auto* target = reinterpret_cast<VecSplineObject*>(copy);
        target->vertexIndices = own;
        target->pointCount = spline->pointCount;
    }
    return true;
}

}  // namespace vec
