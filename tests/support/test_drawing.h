// test_drawing.h: the drawings the tests build, one family over the builders of
// drawing_builders.h. A TestDrawing frees itself and takes points in drawing coordinates; an
// AttachedDrawing is one attached to a window; a ShownDrawing is shown one to one once finished; a
// ScreenDrawing is shown one to one all along and takes device coordinates. DrawingView is the
// drawing's transform and projection as they stand, for the projection functions.
#ifndef KOVEC_TESTS_TEST_DRAWING_H
#define KOVEC_TESTS_TEST_DRAWING_H

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kovec.h"
#include "support/drawing_builders.h"

namespace vectest {

class TestDrawing {
  public:
    // An empty drawing; with growBy above 0 its arrays grow and shrink by that many slots.
    explicit TestDrawing(int32_t growBy = 0);
    virtual ~TestDrawing();
    TestDrawing(const TestDrawing&) = delete;
    TestDrawing& operator=(const TestDrawing&) = delete;

    // Resource descriptions as drawing_builders makes them; each returns the index.
    int32_t pen(COLORREF color, int width = 1, UINT style = PS_SOLID);
    int32_t brush(COLORREF color, UINT style = BS_SOLID, ULONG_PTR hatch = 0);
    int32_t font(const char* face = "Arial");

    // Each adds one object (kDefault resources as in drawing_builders) and returns its record,
    // or null when the add failed. Points are drawing coordinates, y up.
    VecObject* line(float x1, float y1, float x2, float y2, int32_t pen = kDefault);
    VecObject* polygon(const float (&corners)[8], int32_t pen = kDefault, int32_t brush = kDefault);
    VecObject* ellipse(float cx, float cy, float rx, float ry, int32_t pen = kDefault,
                       int32_t brush = kDefault);
    VecObject* arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex, float ey,
                   int32_t pen = kDefault, int32_t brush = kDefault);
    // The box (x, y) to (x + width, y + height).
    VecObject* text(float x, float y, float width, float height, const char* s,
                    int32_t font = kDefault, int32_t angle = 0, COLORREF color = 0);
    VecObject* spline(const std::vector<float>& xy, int32_t pen = kDefault);

    // Ko_VecCreateObjects, as a built drawing is finished.
    virtual void finish();
    void select(VecObject* object);
    // The stored record at an index, or null; the index of a record, or -1.
    VecObject* object(int32_t index);
    int32_t indexOf(const VecObject* object) const;

    VecHandle handle;

  protected:
    // The box (0, 0)-(size, size) whatever the objects span, and the viewport (0, 0, size,
    // size): drawing x is device x, and drawing y is size - device y.
    void showOneToOne(float size);
};

#ifdef _WIN32
// A TestDrawing attached to a window through the active engine when given one, with the
// viewport (0, 0, 300, 300), so that the engine takes viewport changes; detached when it goes.
class AttachedDrawing : public TestDrawing {
  public:
    explicit AttachedDrawing(HWND window);
    ~AttachedDrawing() override;
    RECT viewport() const;

  private:
    HWND window_;
};
#endif

// A TestDrawing that finish() shows one to one.
class ShownDrawing : public TestDrawing {
  public:
    explicit ShownDrawing(float size = 100) : size(size) {}
    void finish() override;

    float size;
};

// A drawing shown one to one all along, built in device coordinates with default resources:
// the device point (x, y) is the drawing point (x, size - y). Each addition returns the new
// object's index, or -1.
class ScreenDrawing : public TestDrawing {
  public:
    explicit ScreenDrawing(int32_t size = 200);

    int32_t line(float x1, float y1, float x2, float y2);
    int32_t polygon(const float (&corners)[8]);
    int32_t ellipse(float cx, float cy, float rx, float ry);
    int32_t arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex, float ey);
    int32_t text(float x, float y, float width, float height, const char* s = "text");
    int32_t spline(const std::vector<std::pair<float, float>>& points);

    // The index of the object Ko_VecHitTest returns for (x, y), -1 for none, -2 for an address
    // that is no record of the drawing.
    int32_t hit(int32_t x, int32_t y);

    int32_t size;

  private:
    VecPoint at(float x, float y) const;
    int32_t shown(VecObject* added);
};

// The drawing's transform and projection as they stand, for the projection functions.
struct DrawingView {
    explicit DrawingView(const VecHandle& handle);
    VecTransformInfo transform;
    VecProjectionInfo projection;
};

// The box from min to max with the centre in its middle, as a built drawing has it.
void setBox(VecHandle& handle, VecPoint min, VecPoint max);
// Ko_VecProjectionInit of the handle, and a point through it.
VecProjectionInfo projectionOf(const VecHandle& handle);
POINT projected(const VecHandle& handle, VecPoint point);

// A fixture with a new drawing.
class DrawingTest : public ::testing::Test {
  protected:
    TestDrawing drawing_;
    VecHandle& handle_ = drawing_.handle;
};

// A fixture: a 100 by 50 drawing from the origin, shown in a 200 by 200 viewport.
class ProjectionTest : public DrawingTest {
  protected:
    void SetUp() override {
        vectest::setBox(handle_, VecPoint{0, 0, 0, 0}, VecPoint{100, 50, 0, 0});
        handle_.viewport = RECT{0, 0, 200, 200};
    }

    VecProjectionInfo info() { return projectionOf(handle_); }
    POINT project(VecPoint p) { return projected(handle_, p); }
    void setBox(VecPoint min, VecPoint max) { vectest::setBox(handle_, min, max); }
};

}  // namespace vectest

#endif
