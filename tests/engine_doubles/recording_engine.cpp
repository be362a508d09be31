// recording_engine.cpp: an engine double that records every entry call into the log its
// engineData points to, so that tests can check the order of engine switches.
#include <windows.h>

#include "engine_log.h"
#include "kovec.h"

namespace {
EngineLog* logOf(void* context) {
    return static_cast<EngineLog*>(context);
}
}  // namespace

extern "C" {

__declspec(dllexport) void* __stdcall Ko_VecEngineInit(void* engineData, int32_t flags,
                                                       int32_t* status) {
    auto* log = static_cast<EngineLog*>(engineData);
    log->add(KOVEC_DOUBLE_NAME, "init", flags);
    *status = VEC_OK;
    return log;  // the log doubles as the context
}

__declspec(dllexport) int32_t __stdcall Ko_VecEngineDeinit(void* context) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "deinit", 0);
    return VEC_OK;
}

__declspec(dllexport) void* __stdcall Ko_VecEngineCreate(void* context, HWND, VecHandle*,
                                                         int32_t* status) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "create", 0);
    *status = VEC_OK;
    return context;
}

__declspec(dllexport) int32_t __stdcall Ko_VecEngineFree(void* context, void* object) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "free", object != nullptr);
    return object != nullptr ? VEC_OK : VEC_ERR_PARAM;
}

__declspec(dllexport) int32_t
    __stdcall Ko_VecEngineSetViewport(void* context, VecHandle*, const RECT* viewport) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "viewport", viewport->right);
    return VEC_OK;
}

__declspec(dllexport) int32_t
    __stdcall Ko_VecEnginePaint(void* context, HDC, VecHandle*, int32_t fill) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "paint", fill);
    return VEC_OK;
}

__declspec(dllexport) int32_t
    __stdcall Ko_VecEngineRealize(void* context, HDC, VecHandle*, int32_t bits, int32_t fill) {
    logOf(context)->add(KOVEC_DOUBLE_NAME, "realize", bits);
    return VEC_OK;
}

}  // extern "C"
