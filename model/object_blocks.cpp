// object_blocks.cpp: releasing and duplicating the blocks objects own beside their slots.
#include "model/object_blocks.h"

#include <cstring>

#include "kernel/kernel.h"
#include "model/object_inputs.h"

namespace vec {
namespace {

// A copy of `bytes` bytes of `block` in a block of its own; null for no block or no memory.
template <class Block>
Block* duplicate(const Block* block, uint64_t bytes) {
    // A missing block and failed memory look alike in the result, so vecDuplicateObjectBlocks
    // tests for a missing block first and can then take null as a failure.
    if (block == nullptr || bytes == 0) return nullptr;
    auto* own = static_cast<Block*>(vecAllocateBytes(bytes));
    if (own != nullptr) std::memcpy(own, block, static_cast<size_t>(bytes));
    return own;
}

// The size its own first field records, for the blocks that begin with one.
template <class Block>
uint64_t recordedSize(const Block* block) {
    // A size of 0 or less becomes 0, for which duplicate gives null and the copy fails. Cast
    // directly, a size of -1 would turn into 18446744073709551615 bytes.
    return block == nullptr || block->size <= 0 ? 0 : static_cast<uint64_t>(block->size);
}

}  // namespace

// The type decides which record the slot is read as, so it must still be the one the object was
// built with. Pointers are set to null after the release, so a second call finds nothing to
// release twice. The use counts of the vertices are not touched.
void vecReleaseObjectBlocks(VecObject* object) {
    switch (object->type) {
        case VEC_TEXT: {
            auto* text = reinterpret_cast<VecTextObject*>(object);
            vecReleaseBlock(text->text);
            text->text = nullptr;
            break;
        }
        case VEC_SPLINE: {
            auto* spline = reinterpret_cast<VecSplineObject*>(object);
            // Only a spline with points counts as owning a block, the same test by which
            // vecDuplicateObjectBlocks decides whether to copy one.
            if (spline->pointCount > 0) vecReleaseBlock(spline->vertexIndices);
            spline->vertexIndices = nullptr;
            break;
        }
        case VEC_PATH: {
            auto* path = reinterpret_cast<VecPathObject*>(object);
            // The point types lie in the same block behind the indices, so this releases both; the
            // stroke is a block of its own.
            vecReleaseBlock(path->vertexIndices);
            vecReleaseBlock(path->stroke);
            path->vertexIndices = nullptr;
            path->stroke = nullptr;
            break;
        }
        case VEC_IMAGE: {
            auto* image = reinterpret_cast<VecImageObject*>(object);
            // The bits go with the header, as vecAddImage put both into one block.
            vecReleaseBlock(image->pixels);
            image->pixels = nullptr;
            break;
        }
        case VEC_CLIP: {
            auto* clip = reinterpret_cast<VecClipObject*>(object);
            vecReleaseBlock(clip->vertexIndices);
            clip->vertexIndices = nullptr;
            break;
        }
        case VEC_PLACED_TEXT: {
            auto* text = reinterpret_cast<VecPlacedTextObject*>(object);
            // The advances and the text are parts of the run's block and need no release of their
            // own.
            vecReleaseBlock(text->run);
            text->run = nullptr;
            break;
        }
        case VEC_GRADIENT: {
            auto* gradient = reinterpret_cast<VecGradientObject*>(object);
            // The colors and the meshes share the block of the indices, so this one release covers
            // all three.
            vecReleaseBlock(gradient->vertexIndices);
            gradient->vertexIndices = nullptr;
            break;
        }
        default:
            break;
    }
}

// A copy whose blocks are forgotten keeps its counts at 0 as well, so that nothing reads
// through the missing block before it gets its own.
void vecForgetObjectBlocks(VecObject* copy) {
    // The pointers are dropped, not released: the slot was copied byte for byte and they still
    // belong to the original.
    switch (copy->type) {
        case VEC_TEXT:
            reinterpret_cast<VecTextObject*>(copy)->text = nullptr;
            break;
        case VEC_SPLINE: {
            auto* spline = reinterpret_cast<VecSplineObject*>(copy);
            spline->vertexIndices = nullptr;
            spline->pointCount = 0;
            break;
        }
        case VEC_PATH: {
            auto* path = reinterpret_cast<VecPathObject*>(copy);
            path->vertexIndices = nullptr;
            path->pointCount = 0;
            path->stroke = nullptr;
            break;
        }
        // There is no count to clear here, since the picture's width and height are kept in the
        // block itself.
        case VEC_IMAGE:
            reinterpret_cast<VecImageObject*>(copy)->pixels = nullptr;
            break;
        case VEC_CLIP: {
            auto* clip = reinterpret_cast<VecClipObject*>(copy);
            clip->vertexIndices = nullptr;
            clip->pointCount = 0;
            break;
        }
        case VEC_PLACED_TEXT:
            reinterpret_cast<VecPlacedTextObject*>(copy)->run = nullptr;
            break;
        case VEC_GRADIENT: {
            auto* gradient = reinterpret_cast<VecGradientObject*>(copy);
            gradient->vertexIndices = nullptr;
            // The mode stays, as it describes the gradient and not the block; both counts return
            // together with the block in vecDuplicateObjectBlocks.
            gradient->vertexCount = 0;
            gradient->meshCount = 0;
            break;
        }
        default:
            break;
    }
}

// Expects a copy that has been through vecForgetObjectBlocks, because the pointers it overwrites
// are not released. Sizes and counts are read from the original, the copy's counts being 0 by
// then. On false the copy is left without blocks.
bool vecDuplicateObjectBlocks(VecObject* copy, const VecObject* original) {
    switch (original->type) {
        case VEC_TEXT: {
            const char* text = reinterpret_cast<const VecTextObject*>(original)->text;
            if (text == nullptr) return true;
            // The extra byte is the terminator: "abc" takes 4 bytes.
            char* own = duplicate(text, std::strlen(text) + 1);
            if (own == nullptr) return false;
            reinterpret_cast<VecTextObject*>(copy)->text = own;
            return true;
        }
        case VEC_SPLINE: {
            const auto* spline = reinterpret_cast<const VecSplineObject*>(original);
            if (spline->vertexIndices == nullptr || spline->pointCount <= 0) return true;
            // Unlike an outline's block, a spline's holds indices alone: 4 points make 16 bytes.
            int32_t* own = duplicate(spline->vertexIndices,
                                     static_cast<uint64_t>(spline->pointCount) * sizeof(int32_t));
            if (own == nullptr) return false;
            auto* target = reinterpret_cast<VecSplineObject*>(copy);
            target->vertexIndices = own;
            target->pointCount = spline->pointCount;
            return true;
        }
        case VEC_PATH: {
            const auto* path = reinterpret_cast<const VecPathObject*>(original);
            auto* target = reinterpret_cast<VecPathObject*>(copy);
            int32_t* indices = nullptr;
            if (path->vertexIndices != nullptr) {
                // The size comes from the same function that newOutlineBlock allocates with, so
                // the point types are copied along with the indices.
                indices = duplicate(path->vertexIndices, vecOutlineBlockBytes(path->pointCount));
                if (indices == nullptr) return false;
            }
            VecStroke* stroke = nullptr;
            if (path->stroke != nullptr) {
                stroke = duplicate(path->stroke, recordedSize(path->stroke));
                if (stroke == nullptr) {
                    // The copy does not know of the indices yet, so nobody else could release
                    // them. Both blocks are entered only once both are there, and a path never
                    // ends up with half of its blocks.
                    vecReleaseBlock(indices);
                    return false;
                }
            }
            target->vertexIndices = indices;
            target->pointCount = path->pointCount;
            target->stroke = stroke;
            return true;
        }
        case VEC_IMAGE: {
            const auto* image = reinterpret_cast<const VecImageObject*>(original);
            if (image->pixels == nullptr) return true;
            // The size recorded in the block covers header and bits, so one copy takes the whole
            // picture.
            VecImagePixels* own = duplicate(image->pixels, recordedSize(image->pixels));
            if (own == nullptr) return false;
            reinterpret_cast<VecImageObject*>(copy)->pixels = own;
            return true;
        }
        case VEC_CLIP: {
            const auto* clip = reinterpret_cast<const VecClipObject*>(original);
            // A clip without an outline is complete as it stands, with a null block and a count of
            // 0.
            if (clip->vertexIndices == nullptr) return true;
            int32_t* own = duplicate(clip->vertexIndices, vecOutlineBlockBytes(clip->pointCount));
            if (own == nullptr) return false;
            auto* target = reinterpret_cast<VecClipObject*>(copy);
            target->vertexIndices = own;
            target->pointCount = clip->pointCount;
            return true;
        }
        case VEC_PLACED_TEXT: {
            const auto* text = reinterpret_cast<const VecPlacedTextObject*>(original);
            if (text->run == nullptr) return true;
            // Takes the advances, the text and its terminator in one go, as the run's recorded
            // size includes them.
            VecTextRun* own = duplicate(text->run, recordedSize(text->run));
            if (own == nullptr) return false;
            reinterpret_cast<VecPlacedTextObject*>(copy)->run = own;
            return true;
        }
        case VEC_GRADIENT: {
            const auto* gradient = reinterpret_cast<const VecGradientObject*>(original);
            if (gradient->vertexIndices == nullptr) return true;
            // The mode and both counts together give the size, just as when vecAddGradient
            // allocated the block; a change to the layout has to keep the two calls alike.
            int32_t* own = duplicate(
                gradient->vertexIndices,
                vecGradientBlockBytes(gradient->mode, gradient->vertexCount, gradient->meshCount));
            if (own == nullptr) return false;
            auto* target = reinterpret_cast<VecGradientObject*>(copy);
            target->vertexIndices = own;
            target->vertexCount = gradient->vertexCount;
            target->meshCount = gradient->meshCount;
            return true;
        }
        default:
            // Kinds that own no block are already whole after the slot copy, so this counts as
            // success.
            return true;
    }
}

}  // namespace vec
