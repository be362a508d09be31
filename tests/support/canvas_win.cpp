// canvas_win.cpp: the rendering canvas of canvas.h.
#include "support/canvas.h"

namespace vectest {

Canvas::Canvas(int32_t size) : size_(size) {
    ok_ = IkBitmapCreate(&bitmap_, size, size, 32) == 1;
}

Canvas::~Canvas() {
    // Only a bitmap that was really created is freed.
    if (ok_) IkBitmapFree(&bitmap_);
}

bool Canvas::render(VecHandle* handle) {
    if (!ok_) return false;
    // This overwrites the handle's own colour for good; drawn() relies on the white.
    handle->backgroundColor = RGB(255, 255, 255);
    HDC dc = IkOpenBitmapDC(&bitmap_);
    if (dc == nullptr) return false;
    int32_t result = Ko_VecRealizeDC(dc, handle, 1);
    IkReleaseBitmapDC(dc);
    return result == VEC_OK;
}

bool Canvas::drawn(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
    const auto* row = static_cast<const BYTE*>(bitmap_.bits) + y * bitmap_.bytesPerLine;
    DWORD value = reinterpret_cast<const DWORD*>(row)[x];
    // The top byte is masked off, so 0x00FFFFFF and 0xFFFFFFFF both count as background.
    return (value & 0xFFFFFF) != 0xFFFFFF;
}

}  // namespace vectest
