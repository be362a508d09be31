// offscreen_engine.cpp: an engine library for kovec. It meets the seven-entry engine contract
// and shows each attached drawing through an off-screen buffer of its own, drawn with
// Ko_VecRealizeDC, so that a program switched to this engine still sees its drawing. The same
// source is built as each of the engine libraries; KOVEC_ENGINE_TAG tells them apart.
#include <windows.h>

#include <cstring>

#include "ImagingKernel.h"
#include "kovec.h"

namespace {

// Records are recognised by size and tag, so that objects of another engine are refused.
struct EngineContext {
    int32_t size;
    uint32_t tag;
    void* engineData;  // the caller's value, kept for the life of the engine
    int32_t flags;
};

struct EngineWindow {
    int32_t size;
    uint32_t tag;
    HWND window;
    HDC bufferDC;  // memory device context with buffer selected, or null
    HBITMAP buffer;
    HGDIOBJ displaced;  // what buffer displaced in bufferDC
    LONG width;
    LONG height;
};

EngineContext* ownContext(void* context) {
    auto* c = static_cast<EngineContext*>(context);
    return c != nullptr && c->size == sizeof(EngineContext) && c->tag == KOVEC_ENGINE_TAG ? c
                                                                                          : nullptr;
}

EngineWindow* ownWindow(void* object) {
    auto* w = static_cast<EngineWindow*>(object);
    return w != nullptr && w->size == sizeof(EngineWindow) && w->tag == KOVEC_ENGINE_TAG ? w
                                                                                         : nullptr;
}

void releaseBuffer(EngineWindow* w) {
    if (w->bufferDC != nullptr) {
        SelectObject(w->bufferDC, w->displaced);
        DeleteDC(w->bufferDC);
    }
    if (w->buffer != nullptr) DeleteObject(w->buffer);
    w->bufferDC = nullptr;
    w->buffer = nullptr;
    w->displaced = nullptr;
    w->width = w->height = 0;
}

bool makeBuffer(EngineWindow* w, LONG width, LONG height) {
    releaseBuffer(w);
    if (width <= 0 || height <= 0) return true;  // nothing to show: paint straight through
    HDC windowDC = GetDC(w->window);
    if (windowDC == nullptr) return false;
    w->bufferDC = CreateCompatibleDC(windowDC);
    w->buffer = CreateCompatibleBitmap(windowDC, width, height);
    ReleaseDC(w->window, windowDC);
    if (w->bufferDC != nullptr && w->buffer != nullptr) {
        w->displaced = SelectObject(w->bufferDC, w->buffer);
        if (w->displaced != nullptr && w->displaced != HGDI_ERROR) {
            w->width = width;
            w->height = height;
            return true;
        }
    }
    w->displaced = nullptr;
    if (w->bufferDC != nullptr) DeleteDC(w->bufferDC);
    if (w->buffer != nullptr) DeleteObject(w->buffer);
    w->bufferDC = nullptr;
    w->buffer = nullptr;
    return false;
}

}  // namespace

extern "C" {

void* __stdcall Ko_VecEngineInit(void* engineData, int32_t flags, int32_t* status) {
    auto* c = static_cast<EngineContext*>(IkAllocate(sizeof(EngineContext)));
    if (c == nullptr) {
        *status = VEC_ERR_FAILURE;
        return nullptr;
    }
    *c = EngineContext{sizeof(EngineContext), KOVEC_ENGINE_TAG, engineData, flags};
    *status = VEC_OK;
    return c;
}

int32_t __stdcall Ko_VecEngineDeinit(void* context) {
    EngineContext* c = ownContext(context);
    if (c == nullptr) return VEC_ERR_PARAM;
    c->tag = 0;
    IkFree(c);
    return VEC_OK;
}

void* __stdcall Ko_VecEngineCreate(void* context, HWND window, VecHandle*, int32_t* status) {
    if (ownContext(context) == nullptr || window == nullptr) {
        *status = VEC_ERR_PARAM;
        return nullptr;
    }
    auto* w = static_cast<EngineWindow*>(IkAllocate(sizeof(EngineWindow)));
    if (w == nullptr) {
        *status = VEC_ERR_FAILURE;
        return nullptr;
    }
    std::memset(w, 0, sizeof *w);
    w->size = sizeof(EngineWindow);
    w->tag = KOVEC_ENGINE_TAG;
    w->window = window;
    *status = VEC_OK;
    return w;
}

int32_t __stdcall Ko_VecEngineFree(void*, void* object) {
    EngineWindow* w = ownWindow(object);
    if (w == nullptr) return VEC_ERR_PARAM;
    releaseBuffer(w);
    w->tag = 0;
    IkFree(w);
    return VEC_OK;
}

int32_t __stdcall Ko_VecEngineSetViewport(void* context, VecHandle* handle, const RECT* viewport) {
    EngineWindow* w = ownWindow(handle->engineObject);
    if (ownContext(context) == nullptr || w == nullptr) return VEC_ERR_PARAM;
    // The buffer spans (0, 0) to the viewport's right and bottom, so that the renderer draws
    // into it at the viewport's own coordinates.
    if (w->bufferDC != nullptr && w->width == viewport->right && w->height == viewport->bottom) {
        return VEC_OK;
    }
    return makeBuffer(w, viewport->right, viewport->bottom) ? VEC_OK : VEC_ERR_FAILURE;
}

int32_t __stdcall Ko_VecEnginePaint(void*, HDC dc, VecHandle* handle, int32_t fillBackground) {
    EngineWindow* w = ownWindow(handle->engineObject);
    if (w == nullptr) return VEC_ERR_PARAM;
    HDC target = dc != nullptr ? dc : GetDC(w->window);
    if (target == nullptr) return VEC_ERR_FAILURE;
    int32_t result;
    if (w->bufferDC != nullptr) {
        result = Ko_VecRealizeDC(w->bufferDC, handle, fillBackground);
        const RECT& v = handle->viewport;
        BitBlt(target, v.left, v.top, v.right - v.left, v.bottom - v.top, w->bufferDC, v.left,
               v.top, SRCCOPY);
    } else {
        result = Ko_VecRealizeDC(target, handle, fillBackground);
    }
    if (dc == nullptr) ReleaseDC(w->window, target);
    return result;
}

int32_t __stdcall Ko_VecEngineRealize(void*, HDC dc, VecHandle* handle, int32_t,
                                      int32_t fillBackground) {
    if (ownWindow(handle->engineObject) == nullptr) return VEC_ERR_PARAM;
    return Ko_VecRealizeDC(dc, handle, fillBackground);
}

}  // extern "C"
