// drawing_builders.cpp: the builders of drawing_builders.h, each a thin wrapper that fills an
// input record and calls the add function.
#include "support/drawing_builders.h"

#include <cstring>
#include <functional>

namespace vectest {
namespace {

// Clearing the whole record first means that a builder sets only the fields it cares about and the
// rest are zero. The input type cannot be deduced from the arguments, so each caller names it, and
// the size field follows from it.
template <class Input>
Input input(int32_t type, int32_t tag) {
    Input record;
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<int32_t>(sizeof record);
    record.type = type;
    record.tag = tag;
    return record;
}

// The index to store for a resource argument; -1 when the default could not be added.
int32_t penIndex(VecHandle* handle, int32_t pen) {
    // An index given by the caller is passed on unchecked, so a test can also store one that names
    // no pen.
    if (pen != kDefault) return pen;
    VecPen record = solidPen();
    return Ko_VecAddPen(handle, &record);
}

int32_t fontIndex(VecHandle* handle, int32_t font) {
    if (font != kDefault) return font;
    VecFont record = faceFont();
    return Ko_VecAddFont(handle, &record);
}

int32_t brushIndex(VecHandle* handle, int32_t brush) {
    if (brush != kDefault) return brush;
    VecBrush record = solidBrush();
    return Ko_VecAddBrush(handle, &record);
}

// Names the record's pen, and then its brush, adding the defaults asked for; false when a
// default could not be added.
template <class Input>
bool namePen(VecHandle* handle, Input& record, int32_t pen) {
    record.pen = penIndex(handle, pen);
    // A -1 counts as a failure only when the default was asked for; otherwise it is the caller's
    // own value and goes on to the add function.
    return !(record.pen == -1 && pen == kDefault);
}

template <class Input>
bool namePenAndBrush(VecHandle* handle, Input& record, int32_t pen, int32_t brush) {
    // The pen comes first, and the brush is not tried when it fails. A default pen already added
    // stays in the handle if the brush then fails.
    if (!namePen(handle, record, pen)) return false;
    record.brush = brushIndex(handle, brush);
    return !(record.brush == -1 && brush == kDefault);
}

// A whole ellipse leaves its start and end points at zero.
int32_t addElliptical(VecHandle* handle, int32_t full, VecPoint center, VecPoint start,
                      VecPoint end, float radiusX, float radiusY, int32_t pen, int32_t brush,
                      int32_t tag) {
    auto elliptical = input<VecEllipticalInput>(VEC_ELLIPTICAL, tag);
    elliptical.centerPoint = center;
    elliptical.startPoint = start;
    elliptical.endPoint = end;
    elliptical.fullEllipse = full;
    // The two radii travel in the x and y of a point; its other two members stay zero.
    elliptical.radii = VecPoint{radiusX, radiusY, 0, 0};
    // When a default resource is missing, the object is not added at all and the caller gets -1.
    if (!namePenAndBrush(handle, elliptical, pen, brush)) return -1;
    return Ko_VecAddElliptical(handle, &elliptical);
}

}  // namespace

VecPoint pt(float x, float y, float z) {
    return VecPoint{x, y, z, 0};
}

void initDrawing(VecHandle* handle, int32_t growBy) {
    Ko_VecInit(handle);
    // With zero or less the arrays stay as Ko_VecInit left them. A positive step is given to all
    // five arrays, after the init so that the init cannot undo it.
    if (growBy <= 0) return;
    for (VecArray* array :
         {&handle->objects, &handle->vertices, &handle->pens, &handle->fonts, &handle->brushes}) {
        Ko_VecArrayReset(array, 0, growBy);
    }
}

VecPen solidPen(COLORREF color, int32_t width) {
    VecPen pen;
    std::memset(&pen, 0, sizeof pen);
    pen.size = static_cast<int32_t>(sizeof pen);
    pen.logPen.lopnStyle = PS_SOLID;
    // The width is a POINT of which GDI uses only x; y stays zero from the clearing.
    pen.logPen.lopnWidth.x = width;
    pen.logPen.lopnColor = color;
    return pen;
}

VecBrush solidBrush(COLORREF color) {
    VecBrush brush;
    std::memset(&brush, 0, sizeof brush);
    brush.size = static_cast<int32_t>(sizeof brush);
    // A solid brush ignores the hatch member, so its zero needs no setting.
    brush.logBrush.lbStyle = BS_SOLID;
    brush.logBrush.lbColor = color;
    return brush;
}

VecFont faceFont(const char* face, int32_t height, int32_t weight) {
    VecFont font;
    std::memset(&font, 0, sizeof font);
    font.size = static_cast<int32_t>(sizeof font);
    font.logFont.lfHeight = height;
    font.logFont.lfWeight = weight;
    // Copies at most one byte less than the field holds. The last byte is still zero from the
    // memset, so a longer name is cut but always terminated.
    std::strncpy(font.logFont.lfFaceName, face, sizeof font.logFont.lfFaceName - 1);
    return font;
}

int32_t addLine(VecHandle* handle, VecPoint start, VecPoint end, int32_t pen, int32_t tag) {
    auto line = input<VecLineInput>(VEC_LINE, tag);
    line.startPoint = start;
    line.endPoint = end;
    if (!namePen(handle, line, pen)) return -1;
    return Ko_VecAddLine(handle, &line);
}

int32_t addText(VecHandle* handle, VecPoint position, const char* text, int32_t font,
                VecPoint extent, int32_t angle, int32_t tag, COLORREF color) {
    auto record = input<VecTextInput>(VEC_TEXT, tag);
    record.position = position;
    record.color = color;
    record.font = fontIndex(handle, font);
    // The same rule as for pens: only a default that could not be added stops the text here.
    if (record.font == -1 && font == kDefault) return -1;
    record.extent = extent;
    record.angle = angle;
    // The record only points at the caller's string, which must stay valid until the add returns.
    record.text = text;
    return Ko_VecAddText(handle, &record);
}

int32_t addPolygon(VecHandle* handle, VecPoint a, VecPoint b, VecPoint c, VecPoint d, int32_t pen,
                   int32_t brush, int32_t tag) {
    auto polygon = input<VecPolygonInput>(VEC_POLYGON, tag);
    // The corners are stored in the order given, a to d, so the caller decides how the outline
    // runs.
    polygon.cornerPoints[0] = a;
    polygon.cornerPoints[1] = b;
    polygon.cornerPoints[2] = c;
    polygon.cornerPoints[3] = d;
    if (!namePenAndBrush(handle, polygon, pen, brush)) return -1;
    return Ko_VecAddPolygon(handle, &polygon);
}

int32_t addEllipse(VecHandle* handle, VecPoint center, float radiusX, float radiusY, int32_t pen,
                   int32_t brush, int32_t tag) {
    // The flag 1 marks a whole ellipse, which needs no start or end point; addArc passes 0 and
    // real points through the same helper.
    return addElliptical(handle, 1, center, pt(0, 0), pt(0, 0), radiusX, radiusY, pen, brush, tag);
}

int32_t addArc(VecHandle* handle, VecPoint center, VecPoint start, VecPoint end, float radiusX,
               float radiusY, int32_t pen, int32_t brush, int32_t tag) {
    return addElliptical(handle, 0, center, start, end, radiusX, radiusY, pen, brush, tag);
}

int32_t addSpline(VecHandle* handle, const std::vector<VecPoint>& points, int32_t pen,
                  int32_t tag) {
    auto spline = input<VecSplineInput>(VEC_SPLINE, tag);
    // The record takes a pointer to the points, so they are copied into a local vector that lives
    // until the add has returned. An empty list is passed as a null pointer with a count of 0.
    std::vector<VecPoint> copy(points);
    spline.points = copy.empty() ? nullptr : copy.data();
    spline.pointCount = static_cast<int32_t>(copy.size());
    if (!namePen(handle, spline, pen)) return -1;
    return Ko_VecAddSpline(handle, &spline);
}

// Makes six objects of five record types, since the ellipse and the arc are both elliptical. Each
// is built with the default resources.
int32_t addSampleObjects(VecHandle* handle) {
    // One after the other, stopping at the first that fails.
    const std::function<int32_t()> steps[] = {
        [&] { return addLine(handle, pt(0, 0), pt(10, 0)); },
        [&] { return addText(handle, pt(10, 0), "sample"); },
        [&] { return addPolygon(handle, pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)); },
        [&] { return addEllipse(handle, pt(5, 5), 3, 2); },
        [&] { return addArc(handle, pt(5, 5), pt(8, 5), pt(5, 7), 3, 2); },
        [&] {
            return addSpline(handle, {pt(0, 10), pt(3, 12, 1), pt(7, 12, 1), pt(10, 10)});
        },
    };
    for (const auto& step : steps) {
        int32_t result = step();
        // The first failing code is handed back as it is, and the objects added before it stay in
        // the drawing.
        if (result != VEC_OK) return result;
    }
    return VEC_OK;
}

const VecPoint* vertexAt(const VecHandle& handle, int32_t index) {
    // The index is not checked here, and the cast relies on the vertices array holding VecPoint
    // elements.
    return static_cast<const VecPoint*>(Ko_VecArrayGet(&handle.vertices, index));
}

}  // namespace vectest
