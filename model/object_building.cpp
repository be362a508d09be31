// object_building.cpp: the five add functions, which turn a caller's input record with
// coordinates into a stored object with vertex indices, and the finish of a built drawing.
#include <cstring>

#include "kernel/kernel.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/objects.h"
#include "model/vertices.h"

namespace vec {
namespace {

// Zeroes the record first, so members that an add function does not set read as 0. The size stored
// is that of the concrete record, which may be smaller than the slot it goes into.
template <class Record>
Record newRecord(int32_t type, int32_t tag) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<int32_t>(sizeof record);
    record.type = type;
    record.tag = tag;
    record.selected = 0;
    return record;
}

// Copies just the record's own length into the slot. On false the objects array is unchanged, so a
// caller only has to release the block it allocated itself.
template <class Record>
bool append(VecHandle* handle, const Record& record) {
    return vecArrayAdd(&handle->objects, &record, sizeof record);
}

// A whole ellipse keeps only its centre as a vertex; the box is widened to the ends of its two
// radii instead, since no vertex stands for them.
void extendByRadii(VecHandle* handle, const VecPoint& center, const VecPoint& radii) {
    // With centre (10, 20) and radii (3, 5) the ends are x 13 and 7 at y 20, and y 25 and 15 at x
    // 10, so the box covers at least 7 to 13 by 15 to 25. The z radius is not used.
    const float x = center.x, y = center.y, z = center.z;
    const VecPoint ends[4] = {{x + radii.x, y, z, 0},
                              {x - radii.x, y, z, 0},
                              {x, y + radii.y, z, 0},
                              {x, y - radii.y, z, 0}};
    // The box already has contents at this point. Passing true would start it afresh from the
    // first end, as vecRecomputeBox does on purpose.
    bool firstPoint = false;
    for (const VecPoint& end : ends) {
        vecExtendBounds(&handle->minPoint, &handle->maxPoint, &end, &firstPoint);
    }
}

}  // namespace

// A negative index from either insertion means failure, and then no object is appended. The vertex
// index is only passed through to the insertions; the exported functions leave it to its default.
int32_t vecAddLine(VecHandle* handle, const VecLineInput& input, VertexIndex* index) {
    int32_t start = vecInsertDrawingVertex(handle, input.startPoint, index);
    int32_t end = vecInsertDrawingVertex(handle, input.endPoint, index);
    if (start < 0 || end < 0) return VEC_ERR_FAILURE;
    auto line = newRecord<VecLineObject>(VEC_LINE, input.tag);
    line.startVertex = start;
    line.endVertex = end;
    line.pen = input.pen;
    return append(handle, line) ? VEC_OK : VEC_ERR_FAILURE;
}

int32_t vecAddText(VecHandle* handle, const VecTextInput& input, VertexIndex* index) {
    size_t bytes = std::strlen(input.text) + 1;
    // The string is allocated before the vertex is inserted, so running out of memory here leaves
    // the drawing untouched.
    char* copy = static_cast<char*>(vecAllocateBytes(bytes));
    if (copy == nullptr) return VEC_ERR_FAILURE;
    int32_t position = vecInsertDrawingVertex(handle, input.position, index);
    if (position < 0) {
        vecReleaseBlock(copy);
        return VEC_ERR_FAILURE;
    }
    std::memcpy(copy, input.text, bytes);
    auto text = newRecord<VecTextObject>(VEC_TEXT, input.tag);
    text.positionVertex = position;
    text.color = input.color;
    text.textValue = input.textValue;
    text.font = input.font;
    // Copies the three coordinates and sets the fourth member to 0, so the caller's value there is
    // not stored.
    text.extent = VecPoint{input.extent.x, input.extent.y, input.extent.z, 0};
    text.angle = input.angle;
    text.text = copy;
    // Once appended, the string belongs to the stored object and vecReleaseObjectBlocks frees it.
    // It is released here only when no slot has taken it.
    if (append(handle, text)) return VEC_OK;
    vecReleaseBlock(copy);
    return VEC_ERR_FAILURE;
}

int32_t vecAddPolygon(VecHandle* handle, const VecPolygonInput& input, VertexIndex* index) {
    auto polygon = newRecord<VecPolygonObject>(VEC_POLYGON, input.tag);
    bool inserted = true;
    // All four corners are inserted before the result is judged. If corner 2 gives a negative
    // index, inserted turns false and stays so through corner 3, and no polygon is appended.
    for (int corner = 0; corner < 4; ++corner) {
        polygon.corners[corner] = vecInsertDrawingVertex(handle, input.cornerPoints[corner], index);
        inserted = inserted && polygon.corners[corner] >= 0;
    }
    if (!inserted) return VEC_ERR_FAILURE;
    polygon.pen = input.pen;
    polygon.brush = input.brush;
    return append(handle, polygon) ? VEC_OK : VEC_ERR_FAILURE;
}

int32_t vecAddElliptical(VecHandle* handle, const VecEllipticalInput& input, VertexIndex* index) {
    auto elliptical = newRecord<VecEllipticalObject>(VEC_ELLIPTICAL, input.tag);
    elliptical.centerVertex = vecInsertDrawingVertex(handle, input.centerPoint, index);
    bool inserted = elliptical.centerVertex >= 0;
    // An arc needs vertices for its two ends; a whole ellipse has none, and its extent comes from
    // the radii.
    if (input.fullEllipse == 0) {
        elliptical.startVertex = vecInsertDrawingVertex(handle, input.startPoint, index);
        elliptical.endVertex = vecInsertDrawingVertex(handle, input.endPoint, index);
        inserted = inserted && elliptical.startVertex >= 0 && elliptical.endVertex >= 0;
    } else {
        // -1 names no vertex: vecVertexAt answers null for it, and rebuildVertices carries it over
        // unchanged. A zero left by newRecord would refer to the first vertex.
        elliptical.startVertex = -1;
        elliptical.endVertex = -1;
        // Without its centre there is no ellipse to widen the box for.
        if (inserted) extendByRadii(handle, input.centerPoint, input.radii);
    }
    if (!inserted) return VEC_ERR_FAILURE;
    elliptical.fullEllipse = input.fullEllipse;
    elliptical.radii = VecPoint{input.radii.x, input.radii.y, input.radii.z, 0};
    elliptical.pen = input.pen;
    elliptical.brush = input.brush;
    return append(handle, elliptical) ? VEC_OK : VEC_ERR_FAILURE;
}

int32_t vecAddSpline(VecHandle* handle, const VecSplineInput& input, VertexIndex* index) {
    // The count must be positive, which Ko_VecAddSpline checks. The block keeps the order of the
    // points, one entry each, even when equal points share a vertex.
    int32_t* indices = vecAllocateArray<int32_t>(input.pointCount);
    if (indices == nullptr) return VEC_ERR_FAILURE;
    for (int32_t i = 0; i < input.pointCount; ++i) {
        indices[i] = vecInsertDrawingVertex(handle, input.points[i], index);
        // No object refers to the block yet, so it has to be released here if an insertion fails
        // part-way.
        if (indices[i] < 0) {
            vecReleaseBlock(indices);
            return VEC_ERR_FAILURE;
        }
    }
    auto spline = newRecord<VecSplineObject>(VEC_SPLINE, input.tag);
    spline.vertexIndices = indices;
    spline.pointCount = input.pointCount;
    spline.pen = input.pen;
    // On success the stored spline owns the block, and releasing it here as well would leave the
    // slot with a dangling address.
    if (append(handle, spline)) return VEC_OK;
    vecReleaseBlock(indices);
    return VEC_ERR_FAILURE;
}

// Run after the objects have been added, since it works from the box they have built up. With x
// from 7 to 13, the centre's x becomes 10.
void vecCreateObjects(VecHandle* handle) {
    vecCenterOnBox(handle);
    // Only depth counts, not height: z from 0 to 2 sets the flag, while z from 5 to 5 does not.
    // The flag is never cleared here, so a drawing already marked stays marked.
    if (handle->maxPoint.z > handle->minPoint.z) handle->is3D = 1;
}

}  // namespace vec

extern "C" {

// Arguments are checked before frozen, so a null record is an error even on a frozen drawing. With
// valid arguments a frozen drawing answers VEC_OK although nothing is added; the other add
// functions do the same.
int32_t VEC_STDCALL Ko_VecAddLine(VecHandle* handle, const VecLineInput* line) {
    if (handle == nullptr || line == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecAddLine(handle, *line);
}

int32_t VEC_STDCALL Ko_VecAddText(VecHandle* handle, const VecTextInput* text) {
    // A null string is refused here because vecAddText measures it without checking.
    if (handle == nullptr || text == nullptr || text->text == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecAddText(handle, *text);
}

int32_t VEC_STDCALL Ko_VecAddPolygon(VecHandle* handle, const VecPolygonInput* polygon) {
    if (handle == nullptr || polygon == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecAddPolygon(handle, *polygon);
}

int32_t VEC_STDCALL Ko_VecAddElliptical(VecHandle* handle, const VecEllipticalInput* elliptical) {
    if (handle == nullptr || elliptical == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecAddElliptical(handle, *elliptical);
}

// A spline needs at least one point, and the caller's points to read them from.
int32_t VEC_STDCALL Ko_VecAddSpline(VecHandle* handle, const VecSplineInput* spline) {
    if (handle == nullptr || spline == nullptr) return VEC_ERR_PARAM;
    if (spline->pointCount <= 0 || spline->points == nullptr) return VEC_ERR_PARAM;
    if (handle->frozen != 0) return VEC_OK;
    return vec::vecAddSpline(handle, *spline);
}

// Does not look at frozen, unlike the add functions. Calling it again after further additions
// brings the centre up to date with the box.
int32_t VEC_STDCALL Ko_VecCreateObjects(VecHandle* handle) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    vec::vecCreateObjects(handle);
    return VEC_OK;
}

}  // extern "C"
