// dib_pixels.h: a device-independent bitmap as a record carries it (a BITMAPINFO header with
// its colour table or masks, and its bits) decoded into 32-bit pixels, blue, green, red and a
// fourth byte, rows from the top, as the platform reads it when it draws it at 1:1. The core,
// info, V4 and V5 headers; 1, 4, 8, 16, 24 and 32 bits a pixel; uncompressed, run-length
// encoded (4 and 8 bits) and bit-field formats; rows from the bottom or the top. A colour
// table that the header's bytes hold only part of is padded with black.
//
// Nothing is asked of the kernel before the bytes show the pixels are there: the bits of an
// uncompressed bitmap must hold every row it declares, and a run-length stream justifies at
// most kRunPixelsPerByte pixels for each of its bytes, so that a few bytes cannot ask for a
// huge block. A run-length stream may still make 1 024 bytes of pixels of each of its bytes,
// and a monochrome bitmap 128: the block is also charged to the reader's budget when one is
// given, and the charge stays, as the drawing keeps a copy of the pixels to the end.
#ifndef KOVEC_METAFILE_DIB_PIXELS_H
#define KOVEC_METAFILE_DIB_PIXELS_H

#include <cstdint>

#include "metafile/metafile_bytes.h"
#include "metafile/reader_budget.h"

namespace vec::playback {

// How a colour table's entries are read: colours (DIB_RGB_COLORS) or 16-bit indices into the
// device context's palette (DIB_PAL_COLORS), which is the default palette during playback.
enum class DibUsage : uint32_t { rgbColors = 0, paletteIndices = 1 };

enum class DibStatus {
    decoded,
    unsupported,  // well formed, but JPEG or PNG, or more pixels than an image can hold
    malformed,    // a header, table or size that the bytes do not hold
    overBudget,   // the pixels would take the reader past its budget
    noMemory,
};

// A width by height pixel for every one drawn. Pixels a run-length stream leaves alone (by a
// delta, an early end of line or of the bitmap, or a stream that runs short) keep what is
// under them when the platform draws the bitmap: they are 0 (transparent) and the others have
// 255 in their fourth byte, and `unsetPixels` says so. Otherwise the fourth byte is the file's
// for 32-bit pixels (`fourthByte`) and 255 for the rest.
class DibImage {
  public:
    DibImage() = default;
    ~DibImage();
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const uint32_t* pixels() const { return pixels_; }
    bool unsetPixels() const { return unsetPixels_; }
    bool fourthByte() const { return fourthByte_; }

    // The pixel at column x of row y from the top, as 0xAARRGGBB.
    uint32_t at(int32_t x, int32_t y) const { return pixels_[int64_t(y) * width_ + x]; }

  private:
    friend DibStatus decodeDib(const Bytes&, const Bytes&, DibUsage, DibImage&, ReaderBudget*);
    uint32_t* pixels_ = nullptr;  // owned block
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool unsetPixels_ = false;
    bool fourthByte_ = false;
};

constexpr uint64_t kRunPixelsPerByte = 256;

// Decodes the bitmap whose header and colour table or masks lie in `info` and whose pixels
// are `bits` (which may be a part of the same bytes). `image` holds the pixels afterwards
// only when the answer is decoded; whatever it held before is released. With a `budget`, the
// pixel block is taken from it before it is asked for, and kept taken.
DibStatus decodeDib(const Bytes& info, const Bytes& bits, DibUsage usage, DibImage& image,
                    ReaderBudget* budget = nullptr);

// The bytes a bitmap's header, colour table and masks take before its bits in a packed
// bitmap (one span that holds all three, as Windows metafile records carry it); 0 for a
// header this reader does not know.
uint64_t dibInfoLength(const Bytes& info, DibUsage usage);

}  // namespace vec::playback

#endif
