// device_pixels.cpp: a DIB section is the meeting point with GDI; StretchDIBits at 1:1 copies
// into any device context and converts to its format.
#include "device_pixels.h"

#include <cstring>

namespace eng {
// Used for capturing and for showing, so both agree on the layout. The negative height puts the
// top row first, and 32-bit rows need no padding.
BITMAPINFO topDownBitmap(int32_t width, int32_t height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool capturePixels(HDC dc, const RECT& area, KernelArray<uint32_t>& pixels) {
    int32_t width = areaWidth(area), height = areaHeight(area);
    // An empty area is a failure here, as there is nothing to capture, while showPixels takes it
    // as done.
    if (width == 0 || height == 0) return false;
    BITMAPINFO info = topDownBitmap(width, height);
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool done = false;
    if (memory != nullptr && bitmap != nullptr &&
        pixels.resize(static_cast<uint32_t>(width * height))) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (old != nullptr && old != HGDI_ERROR) {
            done = BitBlt(memory, 0, 0, width, height, dc, area.left, area.top, SRCCOPY) != 0;
            // The copy may still be batched; the bits may be read only after the flush.
            GdiFlush();
            if (done) std::memcpy(pixels.data(), bits, static_cast<size_t>(width) * height * 4);
            // The DIB section must be out of the memory context before DeleteObject can delete it.
            SelectObject(memory, old);
        }
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    return done;
}

bool showPixels(HDC dc, const RECT& area, const uint32_t* pixels, int32_t stride) {
    int32_t width = areaWidth(area), height = areaHeight(area);
    if (width == 0 || height == 0) return true;
    // The bitmap is declared stride pixels wide so that GDI steps from row to row correctly, while
    // only width pixels of each are copied. With a stride of 512 and a width of 400, the last 112
    // are skipped.
    BITMAPINFO info = topDownBitmap(stride, height);
    return StretchDIBits(dc, area.left, area.top, width, height, 0, 0, width, height, pixels, &info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

COLORREF backgroundOf(const VecHandle& h) {
    // Drops the high byte, leaving plain red, green and blue.
    return h.backgroundColor & 0x00FFFFFFu;
}

}  // namespace eng
