// png_writer.cpp: the one place the image writer is compiled. The bitmap's rows are BGR(X);
// PNG wants RGB.
#include "common/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {
// Turns pixels in memory into a PNG file's bytes through stb's encoder. Both encoding functions
// pass append as the write callback with their own vector as its context, so the file collects
// there piece by piece. encodePng first repacks the bitmap as RGB; encodePngRgba hands the
// caller's rows straight on.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    auto* bytes = static_cast<unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<unsigned char> encodePng(const IkBitmap& bitmap) {
    std::vector<unsigned char> rgb(static_cast<size_t>(bitmap.width) * bitmap.height * 3);
    int step = bitmap.bitsPerPixel / 8;
    for (int y = 0; y < bitmap.height; ++y) {
        // Source rows advance by bytesPerLine, which may exceed the pixels' own bytes; the copy is
        // packed at width * 3.
        const auto* row = static_cast<const unsigned char*>(bitmap.bits) +
                          static_cast<size_t>(y) * bitmap.bytesPerLine;
        unsigned char* out = &rgb[static_cast<size_t>(y) * bitmap.width * 3];
        for (int x = 0; x < bitmap.width; ++x) {
            // At 32 bits the step is 4 and the fourth byte is dropped.
            out[3 * x + 0] = row[step * x + 2];
            out[3 * x + 1] = row[step * x + 1];
            out[3 * x + 2] = row[step * x + 0];
        }
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(append, &png, bitmap.width, bitmap.height, 3, rgb.data(),
                                bitmap.width * 3)) {
        // Discards anything append collected before the failure.
        png.clear();
    }
    return png;
}

std::vector<unsigned char> encodePngRgba(const unsigned char* rgba, int width, int height) {
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) png.clear();
    return png;
}
