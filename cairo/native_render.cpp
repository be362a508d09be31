// native_render.cpp: the drawing into a caller's image or a PDF page with Cairo, for the native
// builds that have no GDI.
#include "kovec.h"

namespace vec {

int32_t vecRenderPixels(VecHandle* handle, void* pixels, int32_t width, int32_t height,
                        int32_t bytesPerLine, int32_t flags) {
    (void)handle, (void)pixels, (void)width, (void)height, (void)bytesPerLine, (void)flags;
    return VEC_ERR_FAILURE;  // drawn by the renderer being built
}

int32_t vecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user, double width,
                     double height, int32_t flags) {
    (void)handle, (void)sink, (void)user, (void)width, (void)height, (void)flags;
    return VEC_ERR_FAILURE;
}

}  // namespace vec

extern "C" int32_t VEC_STDCALL Ko_VecRenderPixels(VecHandle* handle, void* pixels, int32_t width,
                                                  int32_t height, int32_t bytesPerLine,
                                                  int32_t flags) {
    if (handle == nullptr || pixels == nullptr || width < 1 || height < 1 || width > 32767 ||
        height > 32767 || bytesPerLine < 4 * width)
        return VEC_ERR_PARAM;
    return vec::vecRenderPixels(handle, pixels, width, height, bytesPerLine, flags);
}

extern "C" int32_t VEC_STDCALL Ko_VecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user,
                                               double width, double height, int32_t flags) {
    if (handle == nullptr || sink == nullptr || !(width >= 1 && width <= 32767) ||
        !(height >= 1 && height <= 32767))
        return VEC_ERR_PARAM;
    return vec::vecRenderPdf(handle, sink, user, width, height, flags);
}
