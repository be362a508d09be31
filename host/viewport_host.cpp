// viewport_host.cpp: the viewport's accessor in the native builds, which have no windows to
// attach to; the Windows build has it beside Ko_VecSetViewport in render/. The SVG writer reads
// the view through it.
#include "kovec.h"

extern "C" void VEC_STDCALL Ko_VecGetViewport(const VecHandle* handle, RECT* viewport) {
    if (handle == nullptr || viewport == nullptr) return;
    *viewport = handle->viewport;
}
