// options.h: the command line of kovec-render.
#ifndef KOVEC_TOOLS_RENDER_OPTIONS_H
#define KOVEC_TOOLS_RENDER_OPTIONS_H

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

struct RenderOptions {
    std::string input;   // empty: the built-in sample
    std::string output;  // -o: the file whose extension picks one of the four below
    std::string png, emf, wmf, svg;
    int32_t width = 800, height = 600;
    COLORREF background = RGB(255, 255, 255);
    std::optional<int32_t> turn, tilt, zoom;
    std::optional<float> rotateX, rotateY, rotateZ;
    std::optional<float> scale;
    std::optional<POINT> pan;
    std::optional<int32_t> viewMode;  // 0 fit, 1 stretch
    int32_t engine = 0;
    std::optional<POINT> selectAt;
    std::optional<RECT> selectRect;
    bool deleteSelection = false;
    bool info = false;
    bool specifiedImport = false;  // Ko_VecConvertFromWMF/EMF instead of Ko_VecImportMetafile
    bool help = false;
    // The folder modes: --batch IN_DIR --out OUT_DIR, and --gallery OUT_DIR with `input` the
    // folder shown.
    std::string batchInput, batchOutput, galleryOutput;
    std::string format;  // the batch's output format: png (when empty), svg, emf or wmf
    bool recursive = false;
};

// Parses argv; false with a one-line reason on a bad option or value.
bool parseOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The --help text: one line per option.
const char* usageText();

#endif
