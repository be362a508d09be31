// device_pixels.h: moving pixels between a device context and the engines' render targets, in
// 32-bit top-down rows (blue, green, red, unused), which GDI converts to the context's depth.
#ifndef KOVEC_ENGINES_DEVICE_PIXELS_H
#define KOVEC_ENGINES_DEVICE_PIXELS_H

#include <windows.h>

#include <cstdint>

#include "kernel_array.h"
#include "kovec.h"

namespace eng {

// What `dc` shows in `area`, for drawing over it. False when GDI or memory failed.
bool capturePixels(HDC dc, const RECT& area, KernelArray<uint32_t>& pixels);

// Copies width x height pixels (rows top-down, `stride` pixels apart) to `area`'s top-left.
bool showPixels(HDC dc, const RECT& area, const uint32_t* pixels, int32_t stride);

// The rectangle's width and height, 0 when it is empty or inverted.
inline int32_t areaWidth(const RECT& r) {
    return r.right > r.left ? r.right - r.left : 0;
}
inline int32_t areaHeight(const RECT& r) {
    return r.bottom > r.top ? r.bottom - r.top : 0;
}

// The header of a 32-bit top-down DIB of width x height pixels.
BITMAPINFO topDownBitmap(int32_t width, int32_t height);

COLORREF backgroundOf(const VecHandle& h);

}  // namespace eng

#endif
