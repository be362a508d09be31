// png_writer.h: PNG encoding of an imaging-kernel bitmap, through stb's image writer.
#ifndef KOVEC_TOOLS_PNG_WRITER_H
#define KOVEC_TOOLS_PNG_WRITER_H

#include <vector>

#include "ImagingKernel.h"

// The bitmap (24 or 32 bits, top-down BGR) as a PNG file's bytes; empty on failure.
std::vector<unsigned char> encodePng(const IkBitmap& bitmap);

// Pixels of four bytes each, red, green, blue and alpha (not premultiplied), rows from the top,
// as a PNG file's bytes with its alpha channel; empty on failure.
std::vector<unsigned char> encodePngRgba(const unsigned char* rgba, int width, int height);

#endif
