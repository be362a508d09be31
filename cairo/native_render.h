// native_render.h: a whole drawing into a caller's 32-bit image or onto one PDF page with Cairo,
// the picture of the GDI renderer in a viewport of the image's size at (0, 0), for the native
// builds (see kovec.h, "Native drawing into images and PDF").
#ifndef KOVEC_CAIRO_NATIVE_RENDER_H
#define KOVEC_CAIRO_NATIVE_RENDER_H

#include "kovec.h"

namespace vec {

// The arguments as the exports have checked them. VEC_OK, VEC_ERR_MEMORY or VEC_ERR_FAILURE.
int32_t vecRenderPixels(VecHandle* handle, void* pixels, int32_t width, int32_t height,
                        int32_t bytesPerLine, int32_t flags);
// VEC_OK, the sink's own answer when it stopped the writing, VEC_ERR_MEMORY or VEC_ERR_FAILURE.
int32_t vecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user, double width, double height,
                     int32_t flags);

}  // namespace vec

#endif
