// bitmap.cpp: top-down DIB sections, device contexts on them, and palette duplicates (Windows
// only). A bitmap's device context remembers the bitmap it displaced so that the release can
// put it back before the context goes.
#include <atomic>
#include <cstring>

#include "ImagingKernel.h"
#include "fault.h"

namespace ik {
namespace {

// Creates zeroed 24- or 32-bit pixel buffers that GDI can draw on, lends out memory device
// contexts for them, and copies palettes. IkBitmapCreate fills the caller's record, IkOpenBitmapDC
// selects its DIB into a new context, and IkReleaseBitmapDC undoes that. The open and release
// calls share a fixed table of slots, claimed by atomic exchange, where a null dc marks a free
// slot. Release a context before freeing its bitmap, because GDI does not delete a bitmap that is
// still selected.
struct OpenDC {
    std::atomic<HDC> dc;
    HGDIOBJ displaced;
};
constexpr int kMaxOpenDCs = 64;
OpenDC openDCs[kMaxOpenDCs];

void rememberDC(HDC dc, HGDIOBJ displaced) {
    for (auto& slot : openDCs) {
        HDC expected = nullptr;
        if (slot.dc.compare_exchange_strong(expected, dc)) {
            slot.displaced = displaced;
            return;
        }
    }
}

HGDIOBJ forgetDC(HDC dc) {
    for (auto& slot : openDCs) {
        if (slot.dc.load() == dc) {
            // Read before the slot is cleared: once dc is null, another thread may claim the slot
            // and overwrite displaced.
            HGDIOBJ displaced = slot.displaced;
            slot.dc.store(nullptr);
            return displaced;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace ik

extern "C" {

int32_t IK_STDCALL IkBitmapCreate(IkBitmap* bitmap, int32_t width, int32_t height,
                                  int32_t bitsPerPixel) {
    if (bitmap == nullptr || width < 1 || height < 1) return 0;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes. The 64-bit arithmetic keeps a large width from overflowing before the
    // size check below.
    int64_t stride = ((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4;
    if (stride * height > 0x7FFFFFFF) return 0;

    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        if (dib != nullptr) DeleteObject(dib);
        return 0;
    }
    std::memset(bits, 0, static_cast<size_t>(stride * height));
    bitmap->size = static_cast<int32_t>(sizeof(IkBitmap));
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bytesPerLine = static_cast<int32_t>(stride);
    bitmap->bits = bits;
    bitmap->dib = dib;
    return 1;
}

void IK_STDCALL IkBitmapFree(IkBitmap* bitmap) {
    if (bitmap == nullptr) return;
    if (bitmap->dib != nullptr) DeleteObject(bitmap->dib);
    // Clearing the record leaves dib null, so a second free deletes nothing and IkOpenBitmapDC
    // refuses the bitmap.
    std::memset(bitmap, 0, sizeof *bitmap);
}

HDC IK_STDCALL IkOpenBitmapDC(IkBitmap* bitmap) {
    // Counted before the arguments are checked, so a call with a null bitmap also uses up one
    // fallible call.
    if (ik::fallibleCallFails()) return nullptr;
    if (bitmap == nullptr || bitmap->dib == nullptr) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return nullptr;
    HGDIOBJ displaced = SelectObject(dc, bitmap->dib);
    if (displaced == nullptr || displaced == HGDI_ERROR) {
        DeleteDC(dc);
        return nullptr;
    }
    ik::rememberDC(dc, displaced);
    return dc;
}

void IK_STDCALL IkReleaseBitmapDC(HDC dc) {
    if (dc == nullptr) return;
    // GDI batches drawing calls; flushing completes them, so the pixels are current when the
    // caller reads bits directly.
    GdiFlush();
    HGDIOBJ displaced = ik::forgetDC(dc);
    if (displaced != nullptr) SelectObject(dc, displaced);
    DeleteDC(dc);
}

HPALETTE IK_STDCALL IkDuplicatePalette(HPALETTE palette) {
    if (ik::fallibleCallFails()) return nullptr;
    if (palette == nullptr) return nullptr;
    // With no buffer given, GetPaletteEntries returns the number of entries.
    UINT entries = GetPaletteEntries(palette, 0, 0, nullptr);
    if (entries == 0 || entries > 0xFFFF) return nullptr;
    // LOGPALETTE already holds one entry, so the block has room for one more than needed.
    SIZE_T bytes = sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY);
    auto* logical = static_cast<LOGPALETTE*>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (logical == nullptr) return nullptr;
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(entries);
    GetPaletteEntries(palette, 0, entries, logical->palPalEntry);
    HPALETTE duplicate = CreatePalette(logical);
    HeapFree(GetProcessHeap(), 0, logical);
    return duplicate;
}

}  // extern "C"
