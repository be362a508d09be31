// png_file.h: the renderer's pixels as a PNG file, with no alpha channel where every pixel is
// opaque.
#ifndef KOVEC_PYTHON_PNG_FILE_H
#define KOVEC_PYTHON_PNG_FILE_H

#include <cstdint>
#include <vector>

namespace pykovec {

// width x height premultiplied B, G, R, A pixels, bytesPerLine apart, as a PNG file that
// records dpi pixels to the inch; empty when the encoder fails.
std::vector<unsigned char> pngFile(const unsigned char* pixels, int32_t width, int32_t height,
                                   int32_t bytesPerLine, int32_t dpi);

}  // namespace pykovec

#endif
