// picture.cpp: the conversion of one drawing (picture.h).
#include "kovec_convert/picture.h"

#include <cairo.h>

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

cairo_status_t appendPng(void* user, const unsigned char* bytes, unsigned int count) {
    auto* out = static_cast<std::vector<unsigned char>*>(user);
    out->insert(out->end(), bytes, bytes + count);
    return CAIRO_STATUS_SUCCESS;
}

uint32_t crc32(const unsigned char* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void putBigEndian(uint32_t value, unsigned char* at) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The resolution in a pHYs chunk (pixels per metre) after the PNG's header chunk.
void recordResolution(std::vector<unsigned char>* png, int32_t dpi) {
    constexpr size_t kAfterHeader = 8 + 25;  // the signature, then IHDR's length, type, data, CRC
    if (png->size() < kAfterHeader) return;
    const auto perMetre = static_cast<uint32_t>(std::lround(dpi / 0.0254));
    unsigned char chunk[21] = {0, 0, 0, 9, 'p', 'H', 'Y', 's'};
    putBigEndian(perMetre, chunk + 8);
    putBigEndian(perMetre, chunk + 12);
    chunk[16] = 1;  // the unit is the metre
    putBigEndian(crc32(chunk + 4, 13), chunk + 17);
    png->insert(png->begin() + kAfterHeader, chunk, chunk + sizeof chunk);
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

// Cairo's PNG writer takes the renderer's pixels as they are and encodes two to three times
// faster than the tools' own encoder, into smaller files; where every pixel is opaque, the file
// has no alpha channel.
std::vector<unsigned char> pixelsToPng(const std::vector<unsigned char>& pixels, int32_t width,
                                       int32_t height, int32_t dpi) {
    bool opaque = true;
    for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(pixels.data()),
        opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height, 4 * width);
    std::vector<unsigned char> png;
    if (cairo_surface_write_to_png_stream(surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
        png.clear();
    cairo_surface_destroy(surface);
    if (!png.empty()) recordResolution(&png, dpi);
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
