// no_init_engine.cpp: a library without the Init entry: not an engine at all.
#include <windows.h>

#include "kovec.h"

extern "C" __declspec(dllexport) int32_t __stdcall Ko_VecEngineDeinit(void*) {
    return VEC_OK;
}
