// native_render.cpp: the drawing into a caller's image or a PDF page with Cairo, for the native
// builds that have no GDI. One pass walks the objects in drawing order through the same view as
// the GDI renderer, in a viewport of the image's size at (0, 0), following the clip objects.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

#include "cairo/cairo_pass.h"
#include "cairo/clip_masks.h"
#include "cairo/paint_styles.h"
#include "kovec.h"
#include "model/drawing.h"

namespace vec::native {
namespace {

// The type field decides which struct the pointer is read as, so each case must pair a tag with
// the struct that carries it. The draw functions get the shared pass and may leave a pen, a brush
// or a Cairo source behind for the objects that follow.
void drawObject(CairoPass& pass, const VecObject* object) {
    switch (object->type) {
        case VEC_LINE:
            drawLine(pass, *reinterpret_cast<const VecLineObject*>(object));
            break;
        case VEC_TEXT:
            drawText(pass, *reinterpret_cast<const VecTextObject*>(object));
            break;
        case VEC_POLYGON:
            drawPolygon(pass, *reinterpret_cast<const VecPolygonObject*>(object));
            break;
        case VEC_ELLIPTICAL:
            drawElliptical(pass, *reinterpret_cast<const VecEllipticalObject*>(object));
            break;
        case VEC_SPLINE:
            drawSpline(pass, *reinterpret_cast<const VecSplineObject*>(object));
            break;
        case VEC_PATH:
            drawPath(pass, *reinterpret_cast<const VecPathObject*>(object));
            break;
        case VEC_IMAGE:
            drawImage(pass, *reinterpret_cast<const VecImageObject*>(object));
            break;
        case VEC_PLACED_TEXT:
            drawPlacedText(pass, *reinterpret_cast<const VecPlacedTextObject*>(object));
            break;
        case VEC_GRADIENT:
            drawGradient(pass, *reinterpret_cast<const VecGradientObject*>(object));
            break;
        default:
            break;  // a clip, or not an object type
    }
}

// Folds Cairo's many statuses into three results. Running out of memory keeps a code of its own,
// and other errors become VEC_ERR_FAILURE.
int32_t statusOf(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return VEC_OK;
    return status == CAIRO_STATUS_NO_MEMORY ? VEC_ERR_MEMORY : VEC_ERR_FAILURE;
}

// The whole drawing into the context, whose surface is width x height.
int32_t drawAll(cairo_t* cr, const VecHandle* handle, int32_t width, int32_t height, int32_t flags,
                bool raster) {
    // The handle's own viewport is neither read nor changed: the pass sees a copy.
    VecHandle shown = *handle;
    // The viewport has to be set before vecBeginViewPass below, which is handed this copy. The
    // copy and the faces are locals of this function because the pass keeps pointers into them for
    // as long as objects are drawn.
    shown.viewport = RECT{0, 0, width, height};
    TextFaces faces;
    CairoPass pass = {};
    pass.cr = cr;
    pass.view = vecBeginViewPass(&shown);
    pass.width = width;
    pass.height = height;
    pass.frontal = vecIsFrontalView(&shown);
    pass.antialias = (flags & VEC_NATIVE_ANTIALIAS) != 0;
    pass.raster = raster;
    // The offset moves a whole device coordinate to its pixel's centre. For hard-edged images it
    // falls short by 1/256, one step of Cairo's 24.8 fixed point: 10 becomes 10.49609375, so an
    // edge on whole coordinates doesn't run exactly through the centres at 10.5. deviceOf in
    // paint_styles.cpp takes the same offset off again, so both must use this field.
    pass.offset = pass.antialias || !raster ? 0.5 : 0.5 - 1.0 / 256;
    pass.axes = vecViewAxes(pass.view);
    pass.strokeScale = vecStrokeScale(pass.axes);
    pass.faces = &faces;
    // The pen and brush in force until an object brings its own: a solid white line one pixel wide
    // and no filling. usePen and useBrush leave them alone when given null, so they need a defined
    // start.
    pass.pen = PenStyle{true, 0x00FFFFFF, 1, nullptr, 0};
    pass.brush.lbStyle = BS_NULL;

    cairo_set_antialias(cr, pass.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    if (flags & VEC_NATIVE_FILL_BACKGROUND) {
        setColor(cr, shown.backgroundColor);
        cairo_paint(cr);
    }
    {
        // The block ends the life of the clip masks before the status is read below, so whatever
        // their destructor does to the context still counts in the result.
        ClipMasks clips(pass);
        for (int32_t i = 0; i < shown.objects.count && !pass.outOfMemory; ++i) {
            const VecObject* object = vecObjectAt(&shown, i);
            if (object == nullptr) continue;
            // Clip objects must reach visit too, so the call comes before they are skipped, and it
            // sees the objects in ascending index order. A false answer ends the walk, and the
            // result then comes from the two checks after the block.
            if (!clips.visit(i, *object)) break;
            if (object->type == VEC_CLIP) continue;
            if (pass.clipMask != nullptr) {
                // Under a mask the object is first drawn whole into a group and then laid down
                // once through the mask. Masking its fill and its outline one by one would let
                // them mix along soft mask edges.
                cairo_push_group(cr);
                drawObject(pass, object);
                cairo_pop_group_to_source(cr);
                cairo_mask(cr, pass.clipMask);
            } else {
                drawObject(pass, object);
            }
            // A Cairo context stays in its error state and ignores further drawing, so going on
            // would be wasted work.
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) break;
        }
    }
    // This flag is looked at first because a failed allocation in an Outline never reaches Cairo,
    // whose status would still read as success.
    if (pass.outOfMemory) return VEC_ERR_MEMORY;
    return statusOf(cairo_status(cr));
}

// The sink of a PDF and what it answered last.
struct PdfSink {
    VecBytesSink sink;
    void* user;
    // Starts as VEC_OK and keeps the first other answer, since writePdf doesn't call the sink
    // again after one.
    int32_t answer;
};

// Cairo's write callback, with the PdfSink as its closure. Cairo can be told no more than that the
// write failed, so the sink's own code stays in the struct for vecRenderPdf to return.
cairo_status_t writePdf(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<PdfSink*>(closure);
    if (out->answer != VEC_OK) return CAIRO_STATUS_WRITE_ERROR;
    out->answer = out->sink(out->user, data, length);
    return out->answer == VEC_OK ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

int32_t vecRenderPixels(VecHandle* handle, void* pixels, int32_t width, int32_t height,
                        int32_t bytesPerLine, int32_t flags) {
    // Cairo takes rows whole pixels apart; other row lengths are drawn through a copy.
    const bool direct = bytesPerLine % 4 == 0;
    // A row length divisible by 4 lets Cairo draw straight into the caller's memory. For a width
    // of 3, rows of 12 or 16 bytes are drawn directly, while rows of 14 go through a surface with
    // Cairo's own stride.
    cairo_surface_t* surface =
        direct
            ? cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                  CAIRO_FORMAT_ARGB32, width, height, bytesPerLine)
            : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    int32_t result = statusOf(cairo_surface_status(surface));
    auto* caller = static_cast<unsigned char*>(pixels);
    if (result == VEC_OK && !direct) {
        // The copy starts from the caller's pixels because the drawing goes over them when no
        // background fill is asked for. Each row moves 4 * width bytes, so the padding at the end
        // of the caller's rows is neither read nor written.
        unsigned char* own = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(own + static_cast<size_t>(y) * stride,
                        caller + static_cast<size_t>(y) * bytesPerLine, 4 * size_t(width));
        }
        // Cairo must be told that its pixels were changed behind its back before it draws on them.
        cairo_surface_mark_dirty(surface);
    }
    if (result == VEC_OK) {
        cairo_t* cr = cairo_create(surface);
        result = statusOf(cairo_status(cr));
        if (result == VEC_OK) result = drawAll(cr, handle, width, height, flags, true);
        cairo_destroy(cr);
        // Pending drawing has to land in memory before the rows are read back, or before the
        // caller looks at its own buffer.
        cairo_surface_flush(surface);
        // The copy goes back even when drawAll failed, so the caller gets the partial picture just
        // as it would with direct rows.
        if (!direct) {
            const unsigned char* own = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int32_t y = 0; own != nullptr && y < height; ++y) {
                std::memcpy(caller + static_cast<size_t>(y) * bytesPerLine,
                            own + static_cast<size_t>(y) * stride, 4 * size_t(width));
            }
        }
    }
    // Also right after a failed creation, since Cairo then returns an error surface rather than
    // null.
    cairo_surface_destroy(surface);
    return result;
}

int32_t vecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user, double width, double height,
                     int32_t flags) {
    // Cairo holds the address of this local and writes through it until the surface is finished,
    // so it must live past cairo_surface_finish.
    PdfSink out = {sink, user, VEC_OK};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writePdf, &out, width, height);
    int32_t result = statusOf(cairo_surface_status(surface));
    if (result == VEC_OK) {
        cairo_t* cr = cairo_create(surface);
        result = statusOf(cairo_status(cr));
        // The view's viewport is the page in whole points, as an image of its size.
        const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
        // The page size loses its fraction for the viewport: a page of 595.28 by 841.89 points is
        // drawn as 595 by 841. Passing false for raster selects the offset of 0.5 and keeps thin
        // lines as real strokes instead of pixel runs.
        if (result == VEC_OK) result = drawAll(cr, handle, w, h, flags, false);
        cairo_destroy(cr);
    }
    // Finishing writes out what remains of the document, so the sink can still refuse here. The
    // status is therefore read again afterwards, without replacing an earlier error.
    cairo_surface_finish(surface);
    if (result == VEC_OK) result = statusOf(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    // The sink's answer goes before Cairo's, which would report the same stop as a plain
    // VEC_ERR_FAILURE.
    if (out.answer != VEC_OK) return out.answer;
    return result;
}

}  // namespace vec::native

extern "C" int32_t VEC_STDCALL Ko_VecRenderPixels(VecHandle* handle, void* pixels, int32_t width,
                                                  int32_t height, int32_t bytesPerLine,
                                                  int32_t flags) {
    // The order of the tests matters: width is known to be at most 32767 before 4 * width is
    // formed, so the product stays at or below 131068 and cannot overflow. A negative row length
    // fails the last test.
    if (handle == nullptr || pixels == nullptr || width < 1 || height < 1 || width > 32767 ||
        height > 32767 || bytesPerLine < 4 * width)
        return VEC_ERR_PARAM;
    return vec::native::vecRenderPixels(handle, pixels, width, height, bytesPerLine, flags);
}

extern "C" int32_t VEC_STDCALL Ko_VecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user,
                                               double width, double height, int32_t flags) {
    // The sizes are tested as a negated range so that a NaN, for which both comparisons are false,
    // is turned away as well.
    if (handle == nullptr || sink == nullptr || !(width >= 1 && width <= 32767) ||
        !(height >= 1 && height <= 32767))
        return VEC_ERR_PARAM;
    return vec::native::vecRenderPdf(handle, sink, user, width, height, flags);
}
