// builtin_engine.cpp: the built-in engine, which draws with the device-context renderer,
// through an off-screen back buffer per window when asked to. It meets the same seven-entry
// contract as the engine libraries and rejects records that are not its own.
#include "kernel/kernel.h"
#include "render/engine_table.h"
#include "render/realize_dc.h"
#include "render/viewport_blit.h"

namespace vec {
namespace {

// The size field written at creation serves as the type tag: null or a record of another size
// yields null, which the entries below turn into VEC_ERR_PARAM.
VecBuiltinContext* ownContext(void* context) {
    auto* c = static_cast<VecBuiltinContext*>(context);
    return c != nullptr && c->size == static_cast<int32_t>(sizeof(VecBuiltinContext)) ? c : nullptr;
}

VecBuiltinWindow* ownWindow(void* object) {
    auto* w = static_cast<VecBuiltinWindow*>(object);
    return w != nullptr && w->size == static_cast<int32_t>(sizeof(VecBuiltinWindow)) ? w : nullptr;
}

// The DC goes first because GDI does not delete a bitmap that is still selected into one. Clearing
// both fields makes a second call harmless and sends later paints straight to the target.
void releaseBackBuffer(VecBuiltinWindow* w) {
    if (w->backDC != nullptr) DeleteDC(w->backDC);
    if (w->backBitmap != nullptr) DeleteObject(w->backBitmap);
    w->backDC = nullptr;
    w->backBitmap = nullptr;
}

void* VEC_STDCALL builtinInit(void*, int32_t flags, int32_t* status) {
    auto* c = static_cast<VecBuiltinContext*>(vecAllocateBytes(sizeof(VecBuiltinContext)));
    if (c == nullptr) {
        *status = VEC_ERR_FAILURE;
        return nullptr;
    }
    c->size = static_cast<int32_t>(sizeof(VecBuiltinContext));
    c->flags = flags;
    *status = VEC_OK;
    return c;
}

int32_t VEC_STDCALL builtinDeinit(void* context) {
    VecBuiltinContext* c = ownContext(context);
    if (c == nullptr) return VEC_ERR_PARAM;
    vecReleaseBlock(c);
    return VEC_OK;
}

void* VEC_STDCALL builtinCreate(void*, HWND window, VecHandle*, int32_t* status) {
    auto* w = static_cast<VecBuiltinWindow*>(vecAllocateBytes(sizeof(VecBuiltinWindow)));
    if (w == nullptr) {
        *status = VEC_ERR_FAILURE;
        return nullptr;
    }
    w->size = static_cast<int32_t>(sizeof(VecBuiltinWindow));
    w->window = window;
    // releaseBackBuffer and builtinPaint test these handles, so they must be null before any
    // viewport is set.
    w->backBitmap = nullptr;
    w->backDC = nullptr;
    *status = VEC_OK;
    return w;
}

int32_t VEC_STDCALL builtinFree(void*, void* object) {
    VecBuiltinWindow* w = ownWindow(object);
    if (w == nullptr) return VEC_ERR_PARAM;
    releaseBackBuffer(w);
    vecReleaseBlock(w);
    return VEC_OK;
}

// The new viewport is compared with the one still stored in the handle, so a caller must store it
// only after this call, or a resize would go unnoticed. Moving from (0, 0, 800, 600) to (100, 50,
// 800, 600) keeps the buffer, while a right edge of 1024 rebuilds it as 1024 by 600.
int32_t VEC_STDCALL builtinSetViewport(void* context, VecHandle* handle, const RECT* viewport) {
    VecBuiltinContext* c = ownContext(context);
    VecBuiltinWindow* w = ownWindow(handle->engineObject);
    if (c == nullptr || w == nullptr) return VEC_ERR_PARAM;
    if ((c->flags & VEC_ENGINE_BACKBUFFER) == 0) return VEC_OK;
    // The buffer covers (0, 0) to the viewport's right and bottom, so only those matter.
    if (w->backDC != nullptr && viewport->right == handle->viewport.right &&
        viewport->bottom == handle->viewport.bottom) {
        return VEC_OK;
    }
    releaseBackBuffer(w);
    HDC windowDC = GetDC(w->window);
    if (windowDC == nullptr) return VEC_ERR_FAILURE;
    w->backDC = CreateCompatibleDC(windowDC);
    // Made from the window's DC, because a fresh memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would be monochrome too.
    w->backBitmap = CreateCompatibleBitmap(windowDC, viewport->right, viewport->bottom);
    ReleaseDC(w->window, windowDC);
    if (w->backDC != nullptr && w->backBitmap != nullptr) {
        HGDIOBJ displaced = SelectObject(w->backDC, w->backBitmap);
        if (displaced != nullptr && displaced != HGDI_ERROR) return VEC_OK;
    }
    // Either handle may be missing here; whatever was created is freed, and painting goes on
    // without a buffer.
    releaseBackBuffer(w);
    return VEC_ERR_FAILURE;
}

// A null dc means the window's own DC, which is fetched and released here; a caller's dc is left
// for the caller to release.
int32_t VEC_STDCALL builtinPaint(void*, HDC dc, VecHandle* handle, int32_t fillBackground) {
    VecBuiltinWindow* w = ownWindow(handle->engineObject);
    if (w == nullptr) return VEC_ERR_PARAM;
    HDC target = dc;
    if (target == nullptr) {
        target = GetDC(w->window);
        if (target == nullptr) return VEC_ERR_FAILURE;
    }
    int32_t result;
    if (w->backDC != nullptr) {
        result = vecRealizeDC(w->backDC, handle, fillBackground);
        // The copy runs whatever the drawing returned, and that result is still what the caller
        // gets.
        vecCopyViewport(target, w->backDC, handle->viewport);
    } else {
        result = vecRealizeDC(target, handle, fillBackground);
    }
    if (dc == nullptr) ReleaseDC(w->window, target);
    return result;
}

// Draws straight into the given dc, bypassing the back buffer; the window record is only checked,
// not used.
int32_t VEC_STDCALL builtinRealize(void*, HDC dc, VecHandle* handle, int32_t,
                                   int32_t fillBackground) {
    if (ownWindow(handle->engineObject) == nullptr) return VEC_ERR_PARAM;
    return vecRealizeDC(dc, handle, fillBackground);
}

}  // namespace

// Replaces the seven entries together, since each accepts only this engine's records;
// table.context is left as it was.
void vecInstallBuiltinEngine(VecEngineTable& table) {
    table.init = builtinInit;
    table.deinit = builtinDeinit;
    table.create = builtinCreate;
    table.free = builtinFree;
    table.setViewport = builtinSetViewport;
    table.paint = builtinPaint;
    table.realize = builtinRealize;
}

}  // namespace vec
