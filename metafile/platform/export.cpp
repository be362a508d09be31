// export.cpp: Ko_VecConvertToWMF and Ko_VecConvertToEMF. Both record the drawing with the
// device-context renderer into a memory Windows metafile of 800 x 800 logical units, fitted
// with its aspect ratio kept; the enhanced form is made from that recording by the platform.
// The drawing's viewport is lent to the recording and given back.
//
// A drawing that holds paths, images, clips, placed texts or gradients would lose them on the
// way through a Windows metafile, which has no paths, world transforms, alpha or gradients:
// its enhanced form is recorded by the renderer directly into an enhanced metafile of the same
// 800 x 800 units, and its Windows form says each of them in the records that format has.
#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "metafile/platform/windows_metafile_kinds.h"
#include "render/realize_dc.h"
#include "render/window.h"

namespace vec {
namespace {

constexpr int32_t kRecordingSize = 800;

// The area the drawing is fitted into: the whole height, or the whole width, whichever the
// drawing's longer side needs, and the other side in proportion, rounded to the nearest unit.
// A drawing without extent in x and y would divide zero by zero; it fits into an area of
// width 0.
RECT fittedArea(const VecHandle& handle, int32_t width, int32_t height) {
    const float dx = handle.maxPoint.x - handle.minPoint.x;
    const float dy = handle.maxPoint.y - handle.minPoint.y;
    if (dx == 0.0f && dy == 0.0f) return RECT{0, 0, 0, height};
    if (dy >= dx) {
        const float right = static_cast<float>(height) / dy * dx + 0.5f;
        return RECT{0, 0, vecToDevice(right), height};
    }
    const float bottom = static_cast<float>(width) / dx * dy + 0.5f;
    return RECT{0, 0, width, vecToDevice(bottom)};
}

// Gives the drawing back the viewport it had. The engine may refuse the change (a back buffer
// of the old size that cannot be made again); the drawing then still reports its own viewport
// rather than the recording's, and the engine makes its buffer at the next change.
void restoreViewport(VecHandle* handle, const RECT& kept) {
    if (vecSetViewport(handle, &kept) != VEC_OK) handle->viewport = kept;
}

// How far past the recording's square the glyphs of texts are kept.
RECT inkLimit(int32_t width, int32_t height) {
    return RECT{-width, -height, 2 * width, 2 * height};
}

// The drawing recorded as it is drawn on screen into a memory Windows metafile with the given
// window extent (and, with `withViewport`, the same viewport extent, so that the platform's
// conversion maps one logical unit to one device unit), or null.
HMETAFILE vecRecordMetafile(VecHandle* handle, int32_t width, int32_t height, bool withViewport) {
    HDC dc = CreateMetaFileA(nullptr);
    if (dc == nullptr) return nullptr;
    // The area takes effect only where the engine accepts it; otherwise the drawing is
    // recorded in the viewport it has.
    const RECT area = fittedArea(*handle, width, height);
    const RECT kept = handle->viewport;
    vecSetViewport(handle, &area);
    const bool furtherKinds = vecHasFurtherKinds(handle);
    // A drawing of further kinds has the viewport it is recorded in as its window, so that a
    // player fits the picture into its rectangle as the drawing fills it; glyphs of texts that
    // reach out of it are kept, to be shown where the player has room for them.
    const RECT used = handle->viewport;
    const bool ownWindow = furtherKinds && used.right > used.left && used.bottom > used.top;
    const RECT ink = furtherKinds ? vecInkArea(handle, inkLimit(width, height)) : used;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, ownWindow ? used.left : 0, ownWindow ? used.top : 0, nullptr);
    SetWindowExtEx(dc, ownWindow ? used.right - used.left : width,
                   ownWindow ? used.bottom - used.top : height, nullptr);
    if (withViewport) {
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, width, height, nullptr);
    }
    if (furtherKinds) {
        vecRealizeWindowsMetafile(dc, handle, 1, ink);
    } else {
        vecRealizeDC(dc, handle, 1);
    }
    restoreViewport(handle, kept);
    return CloseMetaFile(dc);
}

// The drawing recorded directly into an enhanced metafile mapped as the Windows recording is,
// `width` x `height` logical units, whose frame is the area the drawing is fitted into there
// (the viewport it has where its engine keeps that), in device units of the reference device (the
// screen without one), so that a program that fits the frame into its rectangle shows the drawing,
// not the empty rest of the square; null when the metafile cannot be made. Glyphs of texts that
// reach out of the frame are kept, as a player of the original shows them where it has room.
HENHMETAFILE vecRecordEnhancedMetafile(HDC reference, VecHandle* handle, int32_t width,
                                       int32_t height) {
    const RECT area = fittedArea(*handle, width, height);
    const RECT kept = handle->viewport;
    vecSetViewport(handle, &area);
    const RECT ink = vecInkArea(handle, inkLimit(width, height));
    HDC screen = reference == nullptr ? GetDC(nullptr) : nullptr;
    HDC measure = reference != nullptr ? reference : screen;
    RECT frame = {0, 0, 0, 0};
    if (measure != nullptr) {
        // Hundredths of a millimetre.
        const int hres = GetDeviceCaps(measure, HORZRES), vres = GetDeviceCaps(measure, VERTRES);
        const int hsize = GetDeviceCaps(measure, HORZSIZE),
                  vsize = GetDeviceCaps(measure, VERTSIZE);
        const RECT& used = handle->viewport;
        if (hres > 0 && vres > 0 && used.right > used.left && used.bottom > used.top) {
            frame.left = MulDiv(used.left, hsize * 100, hres);
            frame.top = MulDiv(used.top, vsize * 100, vres);
            frame.right = MulDiv(used.right, hsize * 100, hres);
            frame.bottom = MulDiv(used.bottom, vsize * 100, vres);
        }
    }
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    HDC dc = CreateEnhMetaFileA(reference, nullptr, frame.right > frame.left ? &frame : nullptr,
                                nullptr);
    if (dc == nullptr) {
        restoreViewport(handle, kept);
        return nullptr;
    }
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, width, height, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    vecRealizeDCWithin(dc, handle, 1, ink);
    restoreViewport(handle, kept);
    return CloseEnhMetaFile(dc);
}

// The enhanced form of a recording, made through a copy of the recording's bits; null when a
// step fails. The recording stays the caller's.
HENHMETAFILE enhancedFrom(HDC dc, HMETAFILE recorded) {
    const UINT size = GetMetaFileBitsEx(recorded, 0, nullptr);
    if (size == 0) return nullptr;
    auto* bits = static_cast<BYTE*>(vecAllocateBytes(size));
    if (bits == nullptr) return nullptr;
    HENHMETAFILE enhanced = nullptr;
    if (GetMetaFileBitsEx(recorded, size, bits) != 0) {
        METAFILEPICT picture = {MM_ANISOTROPIC, 0, 0, recorded};
        enhanced = SetWinMetaFileBits(size, bits, dc, &picture);
    }
    vecReleaseBlock(bits);
    return enhanced;
}

}  // namespace
}  // namespace vec

extern "C" {

HMETAFILE VEC_STDCALL Ko_VecConvertToWMF(HDC, VecHandle* handle) {
    if (handle == nullptr) return nullptr;
    // No viewport records: the program that plays the metafile decides its size.
    return vec::vecRecordMetafile(handle, vec::kRecordingSize, vec::kRecordingSize, false);
}

HENHMETAFILE VEC_STDCALL Ko_VecConvertToEMF(HDC dc, VecHandle* handle) {
    if (handle == nullptr) return nullptr;
    if (vec::vecHasFurtherKinds(handle)) {
        return vec::vecRecordEnhancedMetafile(dc, handle, vec::kRecordingSize, vec::kRecordingSize);
    }
    HMETAFILE recorded =
        vec::vecRecordMetafile(handle, vec::kRecordingSize, vec::kRecordingSize, true);
    if (recorded == nullptr) return nullptr;
    HENHMETAFILE enhanced = vec::enhancedFrom(dc, recorded);
    DeleteMetaFile(recorded);
    return enhanced;
}

}  // extern "C"
