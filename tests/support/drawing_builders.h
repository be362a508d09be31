// drawing_builders.h: short ways to build drawings through the public interface, for the tests
// of every family: points, default resources, one object of each type by its coordinates, and
// typed views of the stored records.
#ifndef KOVEC_TESTS_DRAWING_BUILDERS_H
#define KOVEC_TESTS_DRAWING_BUILDERS_H

#include <cstdint>
#include <vector>

#include "kovec.h"

namespace vectest {

VecPoint pt(float x, float y, float z = 0);

// Ko_VecInit; with growBy above 0, every array of the drawing then grows and shrinks by that
// many slots, so that additions and removals reallocate often (for failure sweeps).
void initDrawing(VecHandle* handle, int32_t growBy = 0);

// Resource records with the whole description cleared before it is filled; a font weight of 0
// leaves the choice to the font mapper.
VecPen solidPen(COLORREF color = RGB(0, 0, 0), int32_t width = 1);
VecBrush solidBrush(COLORREF color = RGB(255, 255, 255));
VecFont faceFont(const char* face = "Arial", int32_t height = 12, int32_t weight = 0);

// A resource argument of kDefault adds the default pen, font or brush above for the object
// (one count per object, as a caller that keeps counts balanced does) and names it; any other
// index is stored as given. Each builder adds one object and returns the add function's result,
// or -1 when the default resource could not be added.
constexpr int32_t kDefault = INT32_MIN;

int32_t addLine(VecHandle* handle, VecPoint start, VecPoint end, int32_t pen = kDefault,
                int32_t tag = 0);
int32_t addText(VecHandle* handle, VecPoint position, const char* text, int32_t font = kDefault,
                VecPoint extent = pt(10, 2), int32_t angle = 0, int32_t tag = 0,
                COLORREF color = RGB(0, 0, 0));
int32_t addPolygon(VecHandle* handle, VecPoint a, VecPoint b, VecPoint c, VecPoint d,
                   int32_t pen = kDefault, int32_t brush = kDefault, int32_t tag = 0);
int32_t addEllipse(VecHandle* handle, VecPoint center, float radiusX, float radiusY,
                   int32_t pen = kDefault, int32_t brush = kDefault, int32_t tag = 0);
int32_t addArc(VecHandle* handle, VecPoint center, VecPoint start, VecPoint end, float radiusX,
               float radiusY, int32_t pen = kDefault, int32_t brush = kDefault, int32_t tag = 0);
int32_t addSpline(VecHandle* handle, const std::vector<VecPoint>& points, int32_t pen = kDefault,
                  int32_t tag = 0);

// One object of every type (line, text, polygon, whole ellipse, arc, spline), in that order,
// with default resources, in the box (0, 0, 0) to (10, 12, 1); under sharing, the line, text,
// polygon and spline share corners, and the ellipse and the arc their centre (5, 5, 0).
// Returns VEC_OK, or the first result that was not.
int32_t addSampleObjects(VecHandle* handle);

// The stored record at an index of the object array, or null.
template <class Record>
Record* objectAt(VecHandle& handle, int32_t index) {
    return static_cast<Record*>(Ko_VecArrayGet(&handle.objects, index));
}
template <class Record>
const Record* objectAt(const VecHandle& handle, int32_t index) {
    return static_cast<const Record*>(Ko_VecArrayGet(&handle.objects, index));
}

// The vertex at an index, or null.
const VecPoint* vertexAt(const VecHandle& handle, int32_t index);

}  // namespace vectest

#endif
