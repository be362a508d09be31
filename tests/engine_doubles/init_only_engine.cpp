// init_only_engine.cpp: an engine double that exports Init and Deinit and nothing else, so
// that every other entry of the table is missing.
#include <windows.h>

#include "kovec.h"

namespace {
int contextStorage;
}

extern "C" {

__declspec(dllexport) void* __stdcall Ko_VecEngineInit(void*, int32_t, int32_t* status) {
    *status = VEC_OK;
    return &contextStorage;
}

__declspec(dllexport) int32_t __stdcall Ko_VecEngineDeinit(void*) {
    return VEC_OK;
}

}  // extern "C"
