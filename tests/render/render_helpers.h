// render_helpers.h: bitmaps and metafile record lists for the rendering tests (their drawings
// are vectest::ShownDrawing).
#ifndef KOVEC_TESTS_RENDER_HELPERS_H
#define KOVEC_TESTS_RENDER_HELPERS_H

#include <windows.h>

#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "render/engine_table.h"
#include "support/test_drawing.h"

// The built-in engine's object for an attached drawing, read in place.
inline const vec::VecBuiltinWindow& builtin(const VecHandle& h) {
    return *static_cast<const vec::VecBuiltinWindow*>(h.engineObject);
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
    const T& as() const {
        return *reinterpret_cast<const T*>(bytes.data());
    }
};

// The records of an enhanced metafile that the drawing is rendered into.
std::vector<MetafileRecord> renderToRecords(VecHandle* drawing, int32_t fillBackground = 1);

std::vector<const MetafileRecord*> recordsOfType(const std::vector<MetafileRecord>& records,
                                                 DWORD type);

#endif
