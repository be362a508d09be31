// dib_color.h: the one colour a pattern or bitmap brush is kept as: the mean colour of its
// bitmap's pixels, read from a device-independent bitmap (a BITMAPINFO header, its colour
// table and its bits) inside a record. Only uncompressed bitmaps with their own colours are
// read; anything else gives mid grey.
#ifndef KOVEC_METAFILE_READER_DIB_COLOR_H
#define KOVEC_METAFILE_READER_DIB_COLOR_H

#include <cstdint>

#include "metafile/metafile_bytes.h"

namespace vec::playback {

constexpr uint32_t kMidGrey = 0x808080;

// `header` holds the BITMAPINFO (header and colour table); `bits` the pixels, which may follow
// in the same span. `usesPalette` is set when the colour table holds palette indices.
uint32_t meanColor(const Bytes& header, const Bytes& bits, bool usesPalette);

// A monochrome pattern of `set` ones among `total` bits, drawn with the text colour where a
// bit is 0 and the background colour where it is 1.
uint32_t mixColors(uint32_t foreground, uint32_t background, uint64_t set, uint64_t total);

// The same for the pattern whose bits are `bits`, every one of them counted.
uint32_t monochromeColor(const Bytes& bits, uint32_t foreground, uint32_t background);

// The pixels of a packed bitmap, which follow its header and colour table in the one span
// `dib`; empty when the header claims more than the span holds.
Bytes packedBits(const Bytes& dib, bool usesPalette);

}  // namespace vec::playback

#endif
