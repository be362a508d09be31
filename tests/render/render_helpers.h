// render_helpers.h: drawings, bitmaps and metafile record lists for the rendering tests.
#ifndef KOVEC_TESTS_RENDER_HELPERS_H
#define KOVEC_TESTS_RENDER_HELPERS_H

#include <windows.h>

#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"

// A drawing whose box is (0, 0) to (size, size) shown 1:1 in the viewport (0, 0, size, size):
// drawing x is device x and drawing y = size - device y.
struct TestDrawing {
    explicit TestDrawing(float size = 100);
    ~TestDrawing();
    TestDrawing(const TestDrawing&) = delete;
    TestDrawing& operator=(const TestDrawing&) = delete;

    int32_t pen(COLORREF color, int width = 1, UINT style = PS_SOLID);
    int32_t brush(COLORREF color, UINT style = BS_SOLID, ULONG_PTR hatch = 0);
    int32_t font(const char* face = "Arial");

    // Points are in drawing coordinates; each call returns the new object's record.
    VecObject* line(float x1, float y1, float x2, float y2, int32_t pen);
    VecObject* polygon(const float (&corners)[8], int32_t pen, int32_t brush);
    VecObject* ellipse(float cx, float cy, float rx, float ry, int32_t pen, int32_t brush);
    VecObject* arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex, float ey,
                   int32_t pen, int32_t brush);
    VecObject* text(float x, float y, float width, float height, const char* s, int32_t font,
                    int32_t angle = 0, COLORREF color = 0);
    VecObject* spline(const std::vector<float>& xy, int32_t pen);

    // Keeps the box at (0, 0)-(size, size) whatever the objects span, and sets the viewport.
    void finish();
    void select(VecObject* object);

    VecHandle handle;
    float size;
};

// The built-in engine's object for an attached drawing, as it lays it out.
struct BuiltinWindow {
    int32_t size;
    HWND window;
    HBITMAP backBitmap;
    HDC backDC;
};

inline const BuiltinWindow& builtin(const VecHandle& h) {
    return *static_cast<const BuiltinWindow*>(h.engineObject);
}

// A 32-bit top-down bitmap of the imaging kernel, filled with one colour.
struct TestBitmap {
    TestBitmap(int width, int height, COLORREF fill);
    ~TestBitmap();
    COLORREF pixel(int x, int y) const;
    IkBitmap bitmap;
};

// Draws `drawing` into `bitmap` through a device context on it.
int32_t renderInto(TestBitmap& bitmap, VecHandle* drawing, int32_t fillBackground);

struct MetafileRecord {
    DWORD type;
    std::vector<BYTE> bytes;  // the whole record
    template <class T>
    const T& as() const { return *reinterpret_cast<const T*>(bytes.data()); }
};

// The records of an enhanced metafile that the drawing is rendered into.
std::vector<MetafileRecord> renderToRecords(VecHandle* drawing, int32_t fillBackground = 1);

std::vector<const MetafileRecord*> recordsOfType(const std::vector<MetafileRecord>& records, DWORD type);

#endif
