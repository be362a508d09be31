// failing_init_engine.cpp: an engine double whose Init fails with a status of its own.
#include <windows.h>

#include "kovec.h"

extern "C" __declspec(dllexport) void* __stdcall Ko_VecEngineInit(void*, int32_t, int32_t* status) {
    *status = VEC_ERR_READ;
    return nullptr;
}
