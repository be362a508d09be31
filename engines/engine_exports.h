// engine_exports.h: the seven exports every engine library has (engine.def), written once over
// what each engine gives: its `Engine` names the context and window records (each beginning with
// its size and tag, the context keeping the caller's engine data and flags, the window its
// HWND), its tag, and the steps that differ:
//
//   static bool startContext(Context&);      everything Init makes; false leaves the parts made
//   static void releaseContext(Context*);    so far for releaseContext
//   static bool startWindow(Context&, Window&, VecHandle&);
//   static void releaseWindow(Context*, Window*);   the context may be null
//   static int32_t renderToWindow(Context&, Window&, VecHandle&, int32_t fillBackground);
//   static int32_t renderInto(Context&, Window&, HDC, VecHandle&, int32_t fillBackground);
//
// KOVEC_ENGINE_EXPORTS(Engine) at the end of the engine's file defines the exports.
#ifndef KOVEC_ENGINES_ENGINE_EXPORTS_H
#define KOVEC_ENGINES_ENGINE_EXPORTS_H

#include <windows.h>

#include <cstdint>

#include "engine_record.h"
#include "kovec.h"

namespace eng {

template <class Engine>
struct EngineExports {
    using Context = typename Engine::Context;
    using Window = typename Engine::Window;

    static Context* ownContext(void* context) { return ownRecord<Context>(context, Engine::kTag); }
    static Window* ownWindow(void* object) { return ownRecord<Window>(object, Engine::kTag); }

    static void* init(void* engineData, int32_t flags, int32_t* status) {
        Context* c = allocateRecord<Context>();
        if (c == nullptr) {
            *status = VEC_ERR_FAILURE;
            return nullptr;
        }
        c->size = sizeof(Context);
        c->tag = Engine::kTag;
        c->engineData = engineData;
        c->flags = flags;
        if (!Engine::startContext(*c)) {
            Engine::releaseContext(c);
            *status = VEC_ERR_FAILURE;
            return nullptr;
        }
        *status = VEC_OK;
        return c;
    }

    static int32_t deinit(void* context) {
        Context* c = ownContext(context);
        if (c == nullptr) return VEC_ERR_PARAM;
        Engine::releaseContext(c);
        return VEC_OK;
    }

    static void* create(void* context, HWND window, VecHandle* handle, int32_t* status) {
        Context* c = ownContext(context);
        if (c == nullptr || window == nullptr || handle == nullptr) {
            *status = VEC_ERR_PARAM;
            return nullptr;
        }
        Window* w = allocateRecord<Window>();
        if (w == nullptr) {
            *status = VEC_ERR_FAILURE;
            return nullptr;
        }
        w->size = sizeof(Window);
        w->tag = Engine::kTag;
        w->window = window;
        if (!IsWindow(window) || !Engine::startWindow(*c, *w, *handle)) {
            Engine::releaseWindow(c, w);
            *status = VEC_ERR_FAILURE;
            return nullptr;
        }
        *status = VEC_OK;
        return w;
    }

    static int32_t free(void* context, void* object) {
        Window* w = ownWindow(object);
        if (w == nullptr) return VEC_ERR_PARAM;
        Engine::releaseWindow(ownContext(context), w);
        return VEC_OK;
    }

    static int32_t setViewport(void* context, VecHandle* handle, const RECT* viewport) {
        // The targets follow the viewport at the next paint; any rectangle is accepted.
        if (ownContext(context) == nullptr || handle == nullptr || viewport == nullptr ||
            ownWindow(handle->engineObject) == nullptr) {
            return VEC_ERR_PARAM;
        }
        return VEC_OK;
    }

    static int32_t paint(void* context, HDC dc, VecHandle* handle, int32_t fillBackground) {
        Context* c = ownContext(context);
        Window* w = handle != nullptr ? ownWindow(handle->engineObject) : nullptr;
        if (c == nullptr || w == nullptr) return VEC_ERR_PARAM;
        if (dc == nullptr || WindowFromDC(dc) == w->window)
            return Engine::renderToWindow(*c, *w, *handle, fillBackground);
        return Engine::renderInto(*c, *w, dc, *handle, fillBackground);
    }

    static int32_t realize(void* context, HDC dc, VecHandle* handle, int32_t fillBackground) {
        Context* c = ownContext(context);
        Window* w = handle != nullptr ? ownWindow(handle->engineObject) : nullptr;
        if (c == nullptr || w == nullptr || dc == nullptr) return VEC_ERR_PARAM;
        return Engine::renderInto(*c, *w, dc, *handle, fillBackground);
    }
};

}  // namespace eng

// The exports' feet, each handing its arguments to the engine's EngineExports.
#define KOVEC_ENGINE_EXPORTS(Engine)                                                         \
    extern "C" {                                                                             \
    void* __stdcall Ko_VecEngineInit(void* engineData, int32_t flags, int32_t* status) {     \
        return eng::EngineExports<Engine>::init(engineData, flags, status);                  \
    }                                                                                        \
    int32_t __stdcall Ko_VecEngineDeinit(void* context) {                                    \
        return eng::EngineExports<Engine>::deinit(context);                                  \
    }                                                                                        \
    void* __stdcall Ko_VecEngineCreate(void* context, HWND window, VecHandle* handle,        \
                                       int32_t* status) {                                    \
        return eng::EngineExports<Engine>::create(context, window, handle, status);          \
    }                                                                                        \
    int32_t __stdcall Ko_VecEngineFree(void* context, void* object) {                        \
        return eng::EngineExports<Engine>::free(context, object);                            \
    }                                                                                        \
    int32_t __stdcall Ko_VecEngineSetViewport(void* context, VecHandle* handle,              \
                                              const RECT* viewport) {                        \
        return eng::EngineExports<Engine>::setViewport(context, handle, viewport);           \
    }                                                                                        \
    int32_t __stdcall Ko_VecEnginePaint(void* context, HDC dc, VecHandle* handle,            \
                                        int32_t fillBackground) {                            \
        return eng::EngineExports<Engine>::paint(context, dc, handle, fillBackground);       \
    }                                                                                        \
    int32_t __stdcall Ko_VecEngineRealize(void* context, HDC dc, VecHandle* handle, int32_t, \
                                          int32_t fillBackground) {                          \
        return eng::EngineExports<Engine>::realize(context, dc, handle, fillBackground);     \
    }                                                                                        \
    }

#endif
