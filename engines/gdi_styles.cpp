// gdi_styles.cpp: hatch brushes are aligned to the device origin, so one 8 x 8 tile drawn at the
// origin is the whole pattern; a styled line advances its pattern one step per pixel of its
// major axis, so one long horizontal line shows the sequence.
#include "gdi_styles.h"

#include <windows.h>

#include <cstring>

#include "device_pixels.h"

namespace eng {
namespace {

// Asks GDI to draw its hatch brushes and styled pens in black on a small white bitmap, then packs
// the inked pixels into bit masks. Both readers own a Canvas for the length of the call and wipe
// it to white between styles, so one pattern never leaks into the next. readStyleMasks runs the
// hatches first and skips the dashes if they fail.
constexpr int kDashSteps = 256;

// A white 32-bit top-down bitmap with a memory device context, released on leaving.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width) {
        BITMAPINFO info = topDownBitmap(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (dc_ != nullptr && bitmap_ != nullptr) {
            displaced_ = SelectObject(dc_, bitmap_);
            std::memset(bits_, 0xFF, static_cast<size_t>(width) * height * 4);
        }
    }
    // The bitmap has to be selected out first, since GDI does not delete one still held by a
    // device context.
    ~Canvas() {
        if (displaced_ != nullptr) SelectObject(dc_, displaced_);
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    bool ready() const { return displaced_ != nullptr && displaced_ != HGDI_ERROR; }
    HDC dc() const { return dc_; }
    bool inked(int x, int y) const {
        // GDI batches its drawing, so the flush must come before the bitmap's memory is read
        // directly.
        GdiFlush();
        // The top byte carries no colour and is masked off.
        return (static_cast<const uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFFu) != 0xFFFFFFu;
    }

  private:
    int width_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ displaced_ = nullptr;
    void* bits_ = nullptr;
};

bool readHatches(uint32_t (&hatch)[12]) {
    std::memset(hatch, 0, sizeof hatch);
    Canvas canvas(8, 8);
    if (!canvas.ready()) return false;
    SetBkMode(canvas.dc(), TRANSPARENT);
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        HBRUSH brush = CreateHatchBrush(style, RGB(0, 0, 0));
        if (brush == nullptr) return false;
        RECT all = {0, 0, 8, 8};
        FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(canvas.dc(), &all, brush);
        DeleteObject(brush);
        for (int y = 0; y < 8; ++y) {
            uint32_t row = 0;
            for (int x = 0; x < 8; ++x) row |= canvas.inked(x, y) ? 1u << x : 0u;
            // Style 2, row 5 is byte 21, which lands in word 5 shifted left by 8.
            int byte = style * 8 + y;
            hatch[byte / 4] |= row << (8 * (byte % 4));
        }
    }
    return true;
}

bool readDashes(uint32_t (&dash)[32]) {
    std::memset(dash, 0, sizeof dash);
    Canvas canvas(kDashSteps + 8, 1);
    if (!canvas.ready()) return false;
    SetBkMode(canvas.dc(), TRANSPARENT);
    for (int style = PS_DASH; style <= PS_DASHDOTDOT; ++style) {
        HPEN pen = CreatePen(style, 1, RGB(0, 0, 0));
        if (pen == nullptr) return false;
        RECT all = {0, 0, kDashSteps + 8, 1};
        FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HGDIOBJ old = SelectObject(canvas.dc(), pen);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        // The line runs 8 pixels past the 256 sampled, which keeps its end out of the mask.
        LineTo(canvas.dc(), kDashSteps + 8, 0);
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
        for (int x = 0; x < kDashSteps; ++x) {
            // PS_DASHDOT at step 40 is bit (3 - 1) * 256 + 40 = 552, that is bit 8 of word 17.
            int bit = (style - PS_DASH) * kDashSteps + x;
            if (canvas.inked(x, 0)) dash[bit / 32] |= 1u << (bit % 32);
        }
    }
    return true;
}

}  // namespace

bool readStyleMasks(StyleMasks& masks) {
    return readHatches(masks.hatch) && readDashes(masks.dash);
}

}  // namespace eng
