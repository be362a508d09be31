// picture.h: one metafile's bytes made into a PNG, SVG or PDF file's bytes, in memory: the
// faithful import, the drawing fitted into the picture, and the native renderer (PNG and PDF)
// or the SVG writer.
#ifndef KOVEC_TOOLS_CONVERT_PICTURE_H
#define KOVEC_TOOLS_CONVERT_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"
#include "kovec_convert/convert_options.h"
#include "kovec_render/drawing_import.h"

// What became of a conversion: kOk, or the exit code kovec-render gives for the same fault
// (kBadInput, kImportFailed, kOutputFailed) and a one-line reason.
struct PictureOutcome {
    int code = 0;
    std::string error;
    DrawingImport import;           // what the import read and passed over
    int32_t width = 0, height = 0;  // the picture's size in pixels
};

// The drawing of a metafile's bytes in the picture's view: imported into the initialised, empty
// handle for the picture's size, fitted, with the background. The caller frees the handle.
PictureOutcome importPicture(const std::vector<unsigned char>& metafile,
                             const PictureSettings& settings, VecHandle* handle);

// The imported drawing as a file of the format, `width` x `height` pixels. False with a
// one-line reason.
bool drawPicture(VecHandle* handle, PictureFormat format, const PictureSettings& settings,
                 int32_t width, int32_t height, std::vector<unsigned char>* bytes,
                 std::string* error);

// The pixels of the drawing: 4 bytes each, premultiplied B, G, R, A, rows from the top, in
// `pixels`. False with a one-line reason.
bool drawPixels(VecHandle* handle, const PictureSettings& settings, int32_t width, int32_t height,
                std::vector<unsigned char>* pixels, std::string* error);

// Premultiplied B, G, R, A pixels (as drawPixels makes them) as a PNG file's bytes with its
// alpha channel and the resolution recorded; empty when they cannot be encoded.
std::vector<unsigned char> pixelsToPng(const std::vector<unsigned char>& pixels, int32_t width,
                                       int32_t height, int32_t dpi);

// A metafile's bytes as a picture file's bytes: importPicture and drawPicture, the drawing freed
// before it returns.
PictureOutcome convertPicture(const std::vector<unsigned char>& metafile, PictureFormat format,
                              const PictureSettings& settings, std::vector<unsigned char>* bytes);

#endif
