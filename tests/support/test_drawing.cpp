// test_drawing.cpp: the test drawings of test_drawing.h, built through the public interface.
#include "support/test_drawing.h"

namespace vectest {

// Builds test drawings in layers. TestDrawing owns the handle and passes drawing coordinates
// unchanged to the builders, returning record pointers. ScreenDrawing takes coordinates with y
// running down, flips them, adds through TestDrawing and sets up a one-to-one view again after
// each object, returning indices. The free functions at the end set a box or project points for
// tests that work on a bare handle.
TestDrawing::TestDrawing(int32_t growBy) {
    initDrawing(&handle, growBy);
}

TestDrawing::~TestDrawing() {
    Ko_VecFree(&handle);
}

int32_t TestDrawing::pen(COLORREF color, int width, UINT style) {
    VecPen p = solidPen(color, width);
    p.logPen.lopnStyle = style;
    return Ko_VecAddPen(&handle, &p);
}

int32_t TestDrawing::brush(COLORREF color, UINT style, ULONG_PTR hatch) {
    VecBrush b = solidBrush(color);
    b.logBrush.lbStyle = style;
    b.logBrush.lbHatch = hatch;
    return Ko_VecAddBrush(&handle, &b);
}

int32_t TestDrawing::font(const char* face) {
    VecFont f = faceFont(face, 10, 400);  // a normal weight
    return Ko_VecAddFont(&handle, &f);
}

namespace {

// The record of the object an add function just added, or null when it did not add one (which
// no test expects of these builders).
VecObject* added(VecHandle& h, int32_t result) {
    EXPECT_EQ(result, VEC_OK);
    if (result != VEC_OK) return nullptr;
    return objectAt<VecObject>(h, h.objects.count - 1);
}

}  // namespace

VecObject* TestDrawing::line(float x1, float y1, float x2, float y2, int32_t pen) {
    return added(handle, addLine(&handle, pt(x1, y1), pt(x2, y2), pen));
}

VecObject* TestDrawing::polygon(const float (&c)[8], int32_t pen, int32_t brush) {
    return added(handle, addPolygon(&handle, pt(c[0], c[1]), pt(c[2], c[3]), pt(c[4], c[5]),
                                    pt(c[6], c[7]), pen, brush));
}

VecObject* TestDrawing::ellipse(float cx, float cy, float rx, float ry, int32_t pen,
                                int32_t brush) {
    return added(handle, addEllipse(&handle, pt(cx, cy), rx, ry, pen, brush));
}

VecObject* TestDrawing::arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex,
                            float ey, int32_t pen, int32_t brush) {
    return added(handle, addArc(&handle, pt(cx, cy), pt(sx, sy), pt(ex, ey), rx, ry, pen, brush));
}

VecObject* TestDrawing::text(float x, float y, float width, float height, const char* s,
                             int32_t font, int32_t angle, COLORREF color) {
    return added(handle, addText(&handle, pt(x, y), s, font, pt(width, height), angle, 0, color));
}

VecObject* TestDrawing::spline(const std::vector<float>& xy, int32_t pen) {
    std::vector<VecPoint> points;
    // Values are taken in pairs and an odd one at the end is dropped: five values give two points.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back(pt(xy[i], xy[i + 1]));
    return added(handle, addSpline(&handle, points, pen));
}

void TestDrawing::finish() {
    EXPECT_EQ(Ko_VecCreateObjects(&handle), VEC_OK);
}

void TestDrawing::select(VecObject* object) {
    Ko_VecSelectObject(&handle, object, 1);
}

VecObject* TestDrawing::object(int32_t index) {
    return objectAt<VecObject>(handle, index);
}

// Objects are compared by address, so a pointer obtained before the array was reallocated is not
// found and gives -1.
int32_t TestDrawing::indexOf(const VecObject* object) const {
    for (int32_t i = 0; i < handle.objects.count; ++i) {
        if (objectAt<VecObject>(handle, i) == object) return i;
    }
    return -1;
}

// Gives the box and the viewport the same extent, so that one drawing unit covers one pixel: size
// 200 gives a box from 0 to 200, a centre of (100, 100) and a viewport of 200 by 200. The box is
// set after the objects are created, so these values stand whatever that call left there. The
// three points keep their use counts. A fractional size is cut off for the viewport only, so whole
// sizes are needed for an exact match.
void TestDrawing::showOneToOne(float size) {
    Ko_VecCreateObjects(&handle);
    handle.minPoint = VecPoint{0, 0, 0, handle.minPoint.useCount};
    handle.maxPoint = VecPoint{size, size, 0, handle.maxPoint.useCount};
    handle.center = VecPoint{size / 2, size / 2, 0, handle.center.useCount};
    const auto s = static_cast<LONG>(size);
    handle.viewport = RECT{0, 0, s, s};
}

void ShownDrawing::finish() {
    showOneToOne(size);
}

ScreenDrawing::ScreenDrawing(int32_t size) : size(size) {
    showOneToOne(static_cast<float>(size));
}

// Flips y between the downward screen axis and the upward drawing axis: at size 200, a y of 30
// becomes 170.
VecPoint ScreenDrawing::at(float x, float y) const {
    return pt(x, static_cast<float>(size) - y);
}

// The object is already added when this runs, since the argument is evaluated first. The pointer
// is only tested for null; the index comes from the object count, and -1 means that the addition
// failed.
int32_t ScreenDrawing::shown(VecObject* added) {
    showOneToOne(static_cast<float>(size));
    return added != nullptr ? handle.objects.count - 1 : -1;
}

int32_t ScreenDrawing::line(float x1, float y1, float x2, float y2) {
    // The base class has to be named here: an unqualified call with four coordinates would choose
    // this same function and recurse without end.
    return shown(
        TestDrawing::line(x1, static_cast<float>(size) - y1, x2, static_cast<float>(size) - y2));
}

int32_t ScreenDrawing::polygon(const float (&c)[8]) {
    const auto s = static_cast<float>(size);
    const float flipped[8] = {c[0], s - c[1], c[2], s - c[3], c[4], s - c[5], c[6], s - c[7]};
    return shown(TestDrawing::polygon(flipped));
}

int32_t ScreenDrawing::ellipse(float cx, float cy, float rx, float ry) {
    // Only the centre is flipped; the radii are lengths and stay as they are.
    return shown(TestDrawing::ellipse(cx, static_cast<float>(size) - cy, rx, ry));
}

int32_t ScreenDrawing::arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex,
                           float ey) {
    const auto s = static_cast<float>(size);
    return shown(TestDrawing::arc(cx, s - cy, rx, ry, sx, s - sy, ex, s - ey));
}

int32_t ScreenDrawing::text(float x, float y, float width, float height, const char* s) {
    return shown(TestDrawing::text(x, static_cast<float>(size) - y, width, height, s));
}

int32_t ScreenDrawing::spline(const std::vector<std::pair<float, float>>& points) {
    std::vector<float> xy;
    for (const auto& [x, y] : points) {
        const VecPoint p = at(x, y);
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return shown(TestDrawing::spline(xy));
}

// The point is passed on in pixels without a flip. The result -1 means nothing was hit, while -2
// means the hit test returned a pointer that is not in the object array, so a test can tell the
// two apart.
int32_t ScreenDrawing::hit(int32_t x, int32_t y) {
    POINT p{x, y};
    VecObject* found = Ko_VecHitTest(&handle, &p);
    if (found == nullptr) return -1;
    const int32_t index = indexOf(found);
    return index >= 0 ? index : -2;
}

DrawingView::DrawingView(const VecHandle& handle) {
    Ko_VecTransformInit(&transform, &handle);
    Ko_VecProjectionInit(&projection, &handle);
}

// The centre has to follow the box, so it is computed here as the midpoint: corners at 0 and 10
// give 5. Unlike showOneToOne, this replaces the use counts of the points too, with those of min
// and max and with 0 for the centre.
void setBox(VecHandle& handle, VecPoint min, VecPoint max) {
    handle.minPoint = min;
    handle.maxPoint = max;
    handle.center =
        VecPoint{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f, 0};
}

VecProjectionInfo projectionOf(const VecHandle& handle) {
    VecProjectionInfo result;
    Ko_VecProjectionInit(&result, &handle);
    return result;
}

POINT projected(const VecHandle& handle, VecPoint point) {
    VecProjectionInfo info = projectionOf(handle);
    // The starting value is an unlikely position, so a projection that writes nothing shows up in
    // a comparison instead of passing for a plausible point.
    POINT device{-12345, -12345};
    Ko_VecProjection(&info, &device, &point);
    return device;
}

}  // namespace vectest
