// window.cpp: tying a drawing to a window or a device through the active engine: attaching,
// viewport changes, painting, and realizing into an imaging-kernel bitmap. Each forwards to one
// engine entry and keeps engineObject, frozen and viewport in step with the engine's answers.
#include "render/window.h"

#include "kernel/kernel.h"
#include "render/engine_table.h"
#include "render/viewport_blit.h"

namespace vec {
namespace {

// Renders the drawing off screen at the bitmap's size and copies the viewport into the bitmap,
// so that only the viewport rectangle of the caller's bitmap ever changes.
int32_t realizeIntoBitmap(const VecEngineTable& table, IkBitmap* bitmap, VecHandle* handle,
                          int32_t fillBackground) {
    HDC bitmapDC = IkOpenBitmapDC(bitmap);
    if (bitmapDC == nullptr) return VEC_ERR_FAILURE;
    HDC memoryDC = CreateCompatibleDC(bitmapDC);
    HBITMAP memoryBitmap = memoryDC != nullptr
                               ? CreateCompatibleBitmap(bitmapDC, bitmap->width, bitmap->height)
                               : nullptr;
    HGDIOBJ displaced = memoryBitmap != nullptr ? SelectObject(memoryDC, memoryBitmap) : nullptr;
    int32_t result = VEC_ERR_FAILURE;
    if (displaced != nullptr && displaced != HGDI_ERROR) {
        BITMAP description = {};
        GetObjectA(memoryBitmap, sizeof description, &description);
        result =
            table.realize(table.context, memoryDC, handle, description.bmBitsPixel, fillBackground);
        if (result == VEC_OK) vecCopyViewport(bitmapDC, memoryDC, handle->viewport);
        SelectObject(memoryDC, displaced);
    }
    if (memoryDC != nullptr) DeleteDC(memoryDC);
    if (memoryBitmap != nullptr) DeleteObject(memoryBitmap);
    IkReleaseBitmapDC(bitmapDC);
    return result;
}

}  // namespace

int32_t vecSetViewport(VecHandle* handle, const RECT* viewport) {
    VecEngineTable& table = vecEngineTable();
    if (table.setViewport == nullptr) return VEC_ERR_PARAM;
    int32_t result = table.setViewport(table.context, handle, viewport);
    if (result == VEC_OK) handle->viewport = *viewport;
    return result;
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecAttachToWindow(HWND window, VecHandle* handle) {
    if (handle == nullptr) return VEC_ERR_PARAM;
    vec::VecEngineTable& table = vec::vecEngineTable();
    if (handle->engineObject != nullptr) {
        if (table.free == nullptr) return VEC_ERR_PARAM;
        int32_t released = table.free(table.context, handle->engineObject);
        if (released == VEC_OK) handle->engineObject = nullptr;
        handle->frozen = 0;
        if (released != VEC_OK) return released;
    }
    int32_t status = VEC_OK;  // nothing to detach and nothing to attach
    if (window != nullptr) {
        if (table.create == nullptr) {
            status = VEC_ERR_PARAM;
        } else {
            status = VEC_ERR_FAILURE;
            handle->engineObject = table.create(table.context, window, handle, &status);
        }
    }
    handle->frozen = 0;
    if (status == VEC_OK && window != nullptr && table.current == VEC_ENGINE_DX) handle->frozen = 1;
    return status;
}

int32_t VEC_STDCALL Ko_VecSetViewport(VecHandle* handle, const RECT* viewport) {
    if (handle == nullptr || viewport == nullptr) return VEC_ERR_PARAM;
    return vec::vecSetViewport(handle, viewport);
}

void VEC_STDCALL Ko_VecGetViewport(const VecHandle* handle, RECT* viewport) {
    if (handle == nullptr || viewport == nullptr) return;
    *viewport = handle->viewport;
}

int32_t VEC_STDCALL Ko_VecPaint(HDC dc, VecHandle* handle, int32_t fillBackground) {
    vec::VecEngineTable& table = vec::vecEngineTable();
    if (handle == nullptr || table.paint == nullptr) return VEC_ERR_PARAM;
    return table.paint(table.context, dc, handle, fillBackground);
}

int32_t VEC_STDCALL Ko_VecRealize(IkBitmap* bitmap, VecHandle* handle, int32_t fillBackground) {
    vec::VecEngineTable& table = vec::vecEngineTable();
    if (bitmap == nullptr || handle == nullptr || table.realize == nullptr) return VEC_ERR_PARAM;
    return vec::realizeIntoBitmap(table, bitmap, handle, fillBackground);
}

}  // extern "C"
