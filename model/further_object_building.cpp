// further_object_building.cpp: the add functions of paths, images, clips, placed texts and
// gradients. Each checks its input, takes the object's own blocks, then the vertices, then the
// slot; a failure on the way gives back what it took, so the drawing is left as it was.
#include <cstring>

#include "kernel/kernel.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/object_inputs.h"
#include "model/objects.h"
#include "model/vertex_index.h"
#include "model/vertices.h"

namespace vec {
namespace {

// The record starts with its fields at 0, so whatever a builder leaves unset is stored as 0 or
// null. vecAddClip depends on this: a clip without an outline keeps pointCount 0 and a null
// vertexIndices, which vecDuplicateObjectBlocks reads as nothing to copy.
template <class Record>
Record newRecord(int32_t type, int32_t tag) {
    Record record;
    std::memset(&record, 0, sizeof record);
    // The size of the concrete kind, the same number appendRecord gives to vecArrayAdd, not the
    // width of a slot.
    record.size = static_cast<int32_t>(sizeof record);
    record.type = type;
    record.tag = tag;
    return record;
}

// What an add may change of the vertices and the box, kept to put back after a failure.
struct VertexMark {
    // An index below this count names a vertex older than the add; one at or above it was appended
    // by the add.
    int32_t count;
    // The box is kept by value, because once a point has widened it the former corners cannot be
    // worked out from the points.
    VecPoint minPoint;
    VecPoint maxPoint;
};

// Must be taken before the first vertex of the add goes in; a later mark would count the add's own
// vertices as old ones.
VertexMark markVertices(const VecHandle* handle) {
    return VertexMark{handle->vertices.count, handle->minPoint, handle->maxPoint};
}

// Gives back the uses `indices` took: a vertex that was there before loses one use, the ones
// appended since the mark leave the array from its end (no object names them yet, so nothing
// is renumbered). A shrink that fails keeps the larger block, the elements gone all the same.
void takeBackVertices(VecHandle* handle, const VertexMark& mark, const int32_t* indices,
                      int32_t count) {
    // One use goes back for each entry, so a vertex named twice loses two. With mark.count 10 and
    // indices {4, 10, 4}, vertex 4 loses two uses here and vertex 10 is dropped by the loop below.
    for (int32_t i = 0; i < count; ++i) {
        if (indices[i] >= 0 && indices[i] < mark.count) {
            VecPoint* vertex = vecVertexAt(handle, indices[i]);
            vertex->useCount = vecStepCount(vertex->useCount, -1);
        }
    }
    // Removing from the end leaves the vertices below the mark where they are, so the indices that
    // other objects hold stay right.
    while (handle->vertices.count > mark.count) {
        vecArrayRemove(&handle->vertices, handle->vertices.count - 1);
    }
    handle->minPoint = mark.minPoint;
    handle->maxPoint = mark.maxPoint;
}

// The vertices of `count` points into `indices`; false with every one of them given back.
bool insertPoints(VecHandle* handle, const VertexMark& mark, const VecPoint* points, int32_t count,
                  int32_t* indices, VertexIndex* index) {
    // The loops below keep this distance: the first asks for points 0 to 7, then inserting point i
    // asks for point i + 8. With 20 points, step 0 asks for point 8 and step 11 for point 19, and
    // the steps from 12 on ask for nothing.
    constexpr int32_t kAhead = 8;  // points whose slots are on their way at once
    // This governs the prefetching alone; the index is handed to vecInsertDrawingVertex whatever
    // the mode.
    const bool sharing = index != nullptr && handle->bindVerticesMode == 0;
    for (int32_t i = 0; sharing && i < count && i < kAhead; ++i) index->prefetch(&points[i]);
    for (int32_t i = 0; i < count; ++i) {
        if (sharing && i + kAhead < count) index->prefetch(&points[i + kAhead]);
        indices[i] = vecInsertDrawingVertex(handle, points[i], index);
        if (indices[i] < 0) {
            // Passes i, not count: only the entries before i name vertices. Entry i holds the
            // negative result and the later ones are not filled yet; in a zeroed record such as an
            // image's corners they would read as vertex 0 and cost it uses it never gained.
            takeBackVertices(handle, mark, indices, i);
            return false;
        }
    }
    return true;
}

// Appends the record; on failure gives back its vertices.
template <class Record>
bool appendRecord(VecHandle* handle, const Record& record, const VertexMark& mark,
                  const int32_t* indices, int32_t count) {
    // The record is complete at this point, vertex indices included, since some kinds keep them in
    // the record itself and not in a block.
    if (vecArrayAdd(&handle->objects, &record, sizeof record)) return true;
    // Done here so that after either failure, in insertPoints or in this function, the builder has
    // only its own blocks left to release.
    takeBackVertices(handle, mark, indices, count);
    return false;
}

// An outline's block: the vertex indices, then the point types (a move and lines without any).
int32_t* newOutlineBlock(int32_t pointCount, const uint8_t* pointTypes) {
    // Without pointTypes the count must be at least 1: types[0] is written regardless, and the
    // length pointCount - 1 would wrap around for 0. vecAddClip returns before this call when it
    // has no points.
    auto* block = static_cast<int32_t*>(vecAllocateBytes(vecOutlineBlockBytes(pointCount)));
    if (block == nullptr) return nullptr;
    // Where the types begin depends on pointCount, so the object must keep the same count for as
    // long as it keeps the block.
    uint8_t* types = VEC_PATH_TYPES(block, pointCount);
    if (pointTypes != nullptr) {
        std::memcpy(types, pointTypes, static_cast<size_t>(pointCount));
    } else {
        // Four points without types become one move followed by three lines.
        types[0] = VEC_PT_MOVETO;
        std::memset(types + 1, VEC_PT_LINETO, static_cast<size_t>(pointCount) - 1);
    }
    return block;
}

// Null means no memory. The source must be readable for all of `bytes`, which the caller takes
// from the source's own size field.
template <class Block>
Block* copyBlock(const Block* source, size_t bytes) {
    auto* copy = static_cast<Block*>(vecAllocateBytes(bytes));
    if (copy != nullptr) std::memcpy(copy, source, bytes);
    return copy;
}

}  // namespace

// Refused input gives VEC_ERR_PARAM before anything is allocated; running out of memory gives
// VEC_ERR_FAILURE. On success the drawing owns both blocks, and vecReleaseObjectBlocks releases
// them later.
int32_t vecAddPath(VecHandle* handle, const VecPathInput& input, VertexIndex* index) {
    if (vecCheckPathInput(handle, input) != VEC_OK) return VEC_ERR_PARAM;
    int32_t* indices = newOutlineBlock(input.pointCount, input.pointTypes);
    if (indices == nullptr) return VEC_ERR_FAILURE;
    VecStroke* stroke = nullptr;
    if (input.stroke != nullptr) {
        // The stroke's own size field decides how much is copied, and it travels with the copy,
        // where vecDuplicateObjectBlocks reads it again to copy the drawing.
        stroke = copyBlock(input.stroke, static_cast<size_t>(input.stroke->size));
        if (stroke == nullptr) {
            vecReleaseBlock(indices);
            return VEC_ERR_FAILURE;
        }
    }
    const VertexMark mark = markVertices(handle);
    auto path = newRecord<VecPathObject>(VEC_PATH, input.tag);
    path.pointCount = input.pointCount;
    // Only the pointer is stored, so the indices that insertPoints writes afterwards are seen
    // through the record too.
    path.vertexIndices = indices;
    path.pen = input.pen;
    path.brush = input.brush;
    path.fillRule = input.fillRule;
    path.stroke = stroke;
    // The order matters: the record is appended only once its vertices are in, and if insertPoints
    // fails appendRecord is not run, so the vertices are given back once.
    if (insertPoints(handle, mark, input.points, input.pointCount, indices, index) &&
        appendRecord(handle, path, mark, indices, input.pointCount)) {
        return VEC_OK;
    }
    vecReleaseBlock(stroke);
    vecReleaseBlock(indices);
    return VEC_ERR_FAILURE;
}

// The picture's header and its bits share a single block, so there is one allocation to undo and
// one pointer to release.
int32_t vecAddImage(VecHandle* handle, const VecImageInput& input, VertexIndex* index) {
    if (vecCheckImageInput(handle, input) != VEC_OK) return VEC_ERR_PARAM;
    const uint32_t bytes = vecImagePixelsBytes(input.width, input.height);
    auto* pixels = static_cast<VecImagePixels*>(vecAllocateBytes(bytes));
    if (pixels == nullptr) return VEC_ERR_FAILURE;
    // Records the size of header and bits together; vecDuplicateObjectBlocks copies that many
    // bytes.
    pixels->size = static_cast<int32_t>(bytes);
    pixels->width = input.width;
    pixels->height = input.height;
    pixels->sourceX = input.sourceX;
    pixels->sourceY = input.sourceY;
    pixels->sourceWidth = input.sourceWidth;
    pixels->sourceHeight = input.sourceHeight;
    pixels->flags = input.flags;
    // The bits fill what the header leaves of the block, so input.bits must supply bytes -
    // sizeof(VecImagePixels) bytes.
    std::memcpy(VEC_IMAGE_BITS(pixels), input.bits, bytes - sizeof(VecImagePixels));

    const VertexMark mark = markVertices(handle);
    auto image = newRecord<VecImageObject>(VEC_IMAGE, input.tag);
    image.rop = input.rop;
    image.brush = input.brush;
    image.alpha = input.alpha;
    image.transparentColor = input.transparentColor;
    image.pixels = pixels;
    // The corner indices lie in the record itself, so they must be filled in before appendRecord
    // hands the record to the array.
    if (insertPoints(handle, mark, input.corners, 3, image.corners, index) &&
        appendRecord(handle, image, mark, image.corners, 3)) {
        return VEC_OK;
    }
    vecReleaseBlock(pixels);
    return VEC_ERR_FAILURE;
}

int32_t vecAddClip(VecHandle* handle, const VecClipInput& input, VertexIndex* index) {
    if (vecCheckClipInput(handle, input) != VEC_OK) return VEC_ERR_PARAM;
    const VertexMark mark = markVertices(handle);
    auto clip = newRecord<VecClipObject>(VEC_CLIP, input.tag);
    clip.operation = input.operation;
    clip.fillRule = VEC_FILL_ALTERNATE;  // what an operation without an outline keeps
    if (input.pointCount == 0) {
        // Without points there is neither a block nor a vertex; the null list goes with a count of
        // 0 and is therefore never read.
        return appendRecord(handle, clip, mark, nullptr, 0) ? VEC_OK : VEC_ERR_FAILURE;
    }
    int32_t* indices = newOutlineBlock(input.pointCount, input.pointTypes);
    // Can return at once: so far only the mark and the local record exist, and the drawing is
    // unchanged.
    if (indices == nullptr) return VEC_ERR_FAILURE;
    clip.pointCount = input.pointCount;
    clip.vertexIndices = indices;
    clip.fillRule = input.fillRule;
    if (insertPoints(handle, mark, input.points, input.pointCount, indices, index) &&
        appendRecord(handle, clip, mark, indices, input.pointCount)) {
        return VEC_OK;
    }
    vecReleaseBlock(indices);
    return VEC_ERR_FAILURE;
}

int32_t vecAddPlacedText(VecHandle* handle, const VecPlacedTextInput& input, VertexIndex* index) {
    if (vecCheckPlacedTextInput(handle, input) != VEC_OK) return VEC_ERR_PARAM;
    // A run has either one advance for each text unit or none: a length of 5 gives 5 or 0.
    const int32_t advanceCount = input.advances != nullptr ? input.length : 0;
    const uint32_t bytes = vecTextRunBytes(input.length, advanceCount);
    auto* run = static_cast<VecTextRun*>(vecAllocateBytes(bytes));
    if (run == nullptr) return VEC_ERR_FAILURE;
    run->size = static_cast<int32_t>(bytes);
    run->length = input.length;
    // The counts are stored before the two macros below are used, because those get nothing but
    // the run to find their places from.
    run->advanceCount = advanceCount;
    if (advanceCount > 0) {
        std::memcpy(VEC_TEXT_RUN_ADVANCES(run), input.advances,
                    static_cast<size_t>(advanceCount) * sizeof(float));
    }
    uint16_t* text = VEC_TEXT_RUN_TEXT(run);
    std::memcpy(text, input.text, static_cast<size_t>(input.length) * sizeof(uint16_t));
    // The terminator is not part of length: a length of 5 fills text[0] to text[4] and puts the 0
    // in text[5].
    text[input.length] = 0;

    const VertexMark mark = markVertices(handle);
    auto placed = newRecord<VecPlacedTextObject>(VEC_PLACED_TEXT, input.tag);
    placed.color = input.color;
    placed.font = input.font;
    placed.height = input.height;
    placed.width = input.width;
    placed.align = input.align;
    placed.escapement = input.escapement;
    placed.orientation = input.orientation;
    placed.run = run;
    // The single position is treated as an array of one, and its index goes straight into the
    // record, so this too must come before the append.
    if (insertPoints(handle, mark, &input.position, 1, &placed.positionVertex, index) &&
        appendRecord(handle, placed, mark, &placed.positionVertex, 1)) {
        return VEC_OK;
    }
    vecReleaseBlock(run);
    return VEC_ERR_FAILURE;
}

int32_t vecAddGradient(VecHandle* handle, const VecGradientInput& input, VertexIndex* index) {
    if (vecCheckGradientInput(handle, input) != VEC_OK) return VEC_ERR_PARAM;
    auto* indices = static_cast<int32_t*>(
        vecAllocateBytes(vecGradientBlockBytes(input.mode, input.vertexCount, input.meshCount)));
    if (indices == nullptr) return VEC_ERR_FAILURE;
    auto gradient = newRecord<VecGradientObject>(VEC_GRADIENT, input.tag);
    // The mode, the counts and the block must be in the record before the colors and meshes are
    // copied, since the macros find both places from the record alone.
    gradient.mode = input.mode;
    gradient.vertexCount = input.vertexCount;
    gradient.vertexIndices = indices;
    gradient.meshCount = input.meshCount;
    std::memcpy(VEC_GRADIENT_COLORS(&gradient), input.colors,
                static_cast<size_t>(input.vertexCount) * sizeof(VecGradientColor));
    // The mesh entries are copied as given, not renumbered to the drawing's vertices. Two meshes
    // of three points each would take 2 * 3 * 4 = 24 bytes.
    std::memcpy(VEC_GRADIENT_MESHES(&gradient), input.meshes,
                static_cast<size_t>(input.meshCount) *
                    static_cast<size_t>(vecGradientMeshPoints(input.mode)) * sizeof(uint32_t));

    const VertexMark mark = markVertices(handle);
    if (insertPoints(handle, mark, input.points, input.vertexCount, indices, index) &&
        appendRecord(handle, gradient, mark, indices, input.vertexCount)) {
        return VEC_OK;
    }
    vecReleaseBlock(indices);
    return VEC_ERR_FAILURE;
}

}  // namespace vec

namespace {

// What every export of the further kinds refuses before it reads the input.
bool refused(const VecHandle* handle, const void* input) {
    // A frozen drawing is answered like a null argument here, whereas the enumerations return
    // VEC_OK for it without calling back.
    return handle == nullptr || input == nullptr || handle->frozen != 0;
}

}  // namespace

extern "C" {

// No index is passed, here or in the exports below: the caller may change the vertices in place
// between two calls, which an index kept across them would not notice.
int32_t VEC_STDCALL Ko_VecAddPath(VecHandle* handle, const VecPathInput* path) {
    if (refused(handle, path)) return VEC_ERR_PARAM;
    return vec::vecAddPath(handle, *path);
}

int32_t VEC_STDCALL Ko_VecAddImage(VecHandle* handle, const VecImageInput* image) {
    if (refused(handle, image)) return VEC_ERR_PARAM;
    return vec::vecAddImage(handle, *image);
}

// A caller's restore is paired here by a scan of the clips; the builders count their own.
int32_t VEC_STDCALL Ko_VecAddClip(VecHandle* handle, const VecClipInput* clip) {
    // Has to come first, because the next test already reads the clip's operation.
    if (refused(handle, clip)) return VEC_ERR_PARAM;
    if (clip->operation == VEC_CLIP_RESTORE && vec::vecOpenClipSaves(handle) == 0) {
        return VEC_ERR_PARAM;
    }
    return vec::vecAddClip(handle, *clip);
}

int32_t VEC_STDCALL Ko_VecAddPlacedText(VecHandle* handle, const VecPlacedTextInput* text) {
    if (refused(handle, text)) return VEC_ERR_PARAM;
    return vec::vecAddPlacedText(handle, *text);
}

// The builder's result is passed on as it is, so the caller can tell refused input (VEC_ERR_PARAM)
// from a failed allocation (VEC_ERR_FAILURE).
int32_t VEC_STDCALL Ko_VecAddGradient(VecHandle* handle, const VecGradientInput* gradient) {
    if (refused(handle, gradient)) return VEC_ERR_PARAM;
    return vec::vecAddGradient(handle, *gradient);
}

}  // extern "C"
