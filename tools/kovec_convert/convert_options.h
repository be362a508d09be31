// convert_options.h: the command line of kovec-convert.
#ifndef KOVEC_TOOLS_CONVERT_OPTIONS_H
#define KOVEC_TOOLS_CONVERT_OPTIONS_H

#include <cstdint>
#include <string>

#include "kovec.h"

enum class PictureFormat { png, svg, pdf };

// How each drawing becomes a picture.
struct PictureSettings {
    // The drawing fitted into width x height pixels. With `fitted` (--size N) the picture takes
    // the size the import fitted the drawing to, its proportions kept; else it is width x height
    // with the drawing centred in it.
    int32_t width = 800, height = 800;
    bool fitted = true;
    int32_t dpi = 96;  // how many of the picture's pixels make an inch
    COLORREF background = RGB(255, 255, 255);
    bool transparent = false;  // --background none
    bool antialias = true;
};

struct ConvertOptions {
    std::string input, output;
    PictureFormat format = PictureFormat::png;  // of `output`, or --format for a batch
    PictureSettings picture;
    bool help = false;
    // The folder modes: --batch IN_DIR --out OUT_DIR, and --gallery OUT_DIR with `input` the
    // folder shown.
    std::string batchInput, batchOutput, galleryOutput;
    std::string formatName;  // --format as given: png, svg or pdf
    bool recursive = false;
};

// Parses argv; false with a one-line reason on a bad option or value.
bool parseConvertOptions(int argc, char** argv, ConvertOptions* options, std::string* error);

// The extension of a format, without its dot.
const char* extensionOf(PictureFormat format);

// The --help text.
const char* convertUsageText();

#endif
