// picture.cpp: the conversion of one drawing (picture.h).
#include "kovec_convert/picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "common/metafile_bytes.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/summary.h"
#include "kovec_render/svg_writer.h"

namespace {

// The status as its name says it, for a renderer that refused.
std::string refusal(const char* what, int32_t status) {
    return std::string("cannot draw the ") + what + ": " + statusName(status);
}

// The rows libpng writes as they are made from the renderer's pixels: R, G, B where every pixel
// is opaque, else R, G, B, A with the colours whole again (the renderer's are premultiplied).
void pngRow(const unsigned char* bgra, int32_t width, bool opaque, unsigned char* out) {
    for (int32_t x = 0; x < width; ++x, bgra += 4) {
        const unsigned a = bgra[3];
        if (opaque || a == 255) {
            out[0] = bgra[2], out[1] = bgra[1], out[2] = bgra[0];
        } else if (a == 0) {
            out[0] = out[1] = out[2] = 0;
        } else {
            for (int c = 0; c < 3; ++c)
                out[c] =
                    static_cast<unsigned char>(std::min(255u, (bgra[2 - c] * 255u + a / 2) / a));
        }
        if (!opaque) out[3] = static_cast<unsigned char>(a);
        out += opaque ? 3 : 4;
    }
}

bool allOpaque(const std::vector<unsigned char>& pixels) {
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) return false;
    }
    return true;
}

void appendPng(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

// The background's rectangle left out, for a picture with none: it is the one element between
// the clip's definition and the drawing's group.
void dropBackground(std::string* svg) {
    const size_t group = svg->find("<g clip-path=\"url(#viewport)\">");
    const size_t defs = svg->find("</defs>");
    if (group == std::string::npos || defs == std::string::npos || defs > group) return;
    const size_t rect = svg->find("<rect", defs);
    if (rect != std::string::npos && rect < group) svg->erase(rect, group - rect);
}

int32_t VEC_STDCALL appendBytes(void* user, const void* bytes, uint32_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(user);
    const auto* from = static_cast<const unsigned char*>(bytes);
    out->insert(out->end(), from, from + count);
    return VEC_OK;
}

int32_t renderFlags(const PictureSettings& settings) {
    return (settings.antialias ? VEC_NATIVE_ANTIALIAS : 0) |
           (settings.transparent ? 0 : VEC_NATIVE_FILL_BACKGROUND);
}

}  // namespace

PictureOutcome importPicture(const std::vector<unsigned char>& metafile,
                             const PictureSettings& settings, VecHandle* handle) {
    PictureOutcome outcome;
    if (metafileFormat(metafile) == MetafileFormat::unknown) {
        outcome.code = kBadInput;
        outcome.error = "not a metafile";
        return outcome;
    }
    if (!importDrawing(metafile, nullptr, settings.width, settings.height, handle, &outcome.import,
                       &outcome.error)) {
        outcome.code = kImportFailed;
        return outcome;
    }
    outcome.width = settings.width;
    outcome.height = settings.height;
    if (settings.fitted) {
        // The import fitted the frame into the square; the picture is as large as the frame came.
        outcome.width = std::clamp(static_cast<int32_t>(std::lround(outcome.import.viewWidth)), 1,
                                   settings.width);
        outcome.height = std::clamp(static_cast<int32_t>(std::lround(outcome.import.viewHeight)), 1,
                                    settings.height);
    }
    handle->viewport = RECT{0, 0, outcome.width, outcome.height};
    Ko_VecSetViewMode(handle, VEC_SIZE_FIT);
    Ko_VecSetBackgroundColor(handle, settings.background);
    return outcome;
}

bool drawPixels(VecHandle* handle, const PictureSettings& settings, int32_t width, int32_t height,
                std::vector<unsigned char>* pixels, std::string* error) {
    pixels->assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const int32_t status =
        Ko_VecRenderPixels(handle, pixels->data(), width, height, 4 * width, renderFlags(settings));
    if (status == VEC_OK) return true;
    *error = refusal("picture", status);
    return false;
}

// Drawings are mostly runs of one colour, which the fastest compression with each row taken
// from the one above (or, on the first row, from the pixel before) packs almost as small as the
// default level with filters tried row by row, at a fifth of the time: the encoding is most of a
// PNG conversion's work.
std::vector<unsigned char> pixelsToPng(const std::vector<unsigned char>& pixels, int32_t width,
                                       int32_t height, int32_t dpi) {
    const bool opaque = allOpaque(pixels);
    std::vector<unsigned char> png;
    std::vector<unsigned char> row(static_cast<size_t>(width) * (opaque ? 3 : 4));
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return {};
    }
    png_set_write_fn(writer, &png, appendPng, nullptr);
    png_set_compression_level(writer, 1);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
    png_set_pHYs(writer, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(writer, info);
    for (int32_t y = 0; y < height; ++y) {
        pngRow(pixels.data() + static_cast<size_t>(y) * 4 * width, width, opaque, row.data());
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return png;
}

bool drawPicture(VecHandle* handle, PictureFormat format, const PictureSettings& settings,
                 int32_t width, int32_t height, std::vector<unsigned char>* bytes,
                 std::string* error) {
    switch (format) {
        case PictureFormat::svg: {
            std::string svg = drawingToSvg(handle, width, height);
            if (settings.transparent) dropBackground(&svg);
            bytes->assign(svg.begin(), svg.end());
            return true;
        }
        case PictureFormat::pdf: {
            // The page is as many points as the picture's inches hold; the drawing is fitted
            // into it as into an image of that many pixels.
            const double points = 72.0 / settings.dpi;
            bytes->clear();
            const int32_t status = Ko_VecRenderPdf(handle, appendBytes, bytes, width * points,
                                                   height * points, renderFlags(settings));
            if (status == VEC_OK) return true;
            bytes->clear();
            *error = refusal("PDF", status);
            return false;
        }
        default: {
            std::vector<unsigned char> pixels;
            if (!drawPixels(handle, settings, width, height, &pixels, error)) return false;
            *bytes = pixelsToPng(pixels, width, height, settings.dpi);
            if (!bytes->empty()) return true;
            *error = "cannot encode the PNG";
            return false;
        }
    }
}

PictureOutcome convertPicture(const std::vector<unsigned char>& metafile, PictureFormat format,
                              const PictureSettings& settings, std::vector<unsigned char>* bytes) {
    VecHandle drawing;
    Ko_VecInit(&drawing);
    PictureOutcome outcome = importPicture(metafile, settings, &drawing);
    if (outcome.code == kOk && !drawPicture(&drawing, format, settings, outcome.width,
                                            outcome.height, bytes, &outcome.error))
        outcome.code = kOutputFailed;
    Ko_VecFree(&drawing);
    return outcome;
}
