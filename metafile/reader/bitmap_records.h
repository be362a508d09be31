// bitmap_records.h: what both readers share of the bitmaps their records carry: a bitmap
// decoded from the bytes of a record, the answer for the record when it cannot be, and where a
// source rectangle given from a bitmap's bottom row starts from its top.
#ifndef KOVEC_METAFILE_READER_BITMAP_RECORDS_H
#define KOVEC_METAFILE_READER_BITMAP_RECORDS_H

#include <cstdint>
#include <optional>

#include "metafile/dib_pixels.h"
#include "metafile/metafile_bytes.h"
#include "metafile/playback/playback.h"

namespace vec::playback {

// The bitmap of header `info` and pixels `bits` into `image`: nothing when it was decoded,
// else the record's outcome (passed over, and counted as malformed when its bytes cannot hold
// the bitmap it declares; past the reader's budget, as its pixels are charged to `budget`; or
// memory ran out).
std::optional<Outcome> decodeRecordBitmap(const Bytes& info, const Bytes& bits, uint32_t usage,
                                          DibImage& image, ReaderBudget& budget, bool* malformed);

// The same for a packed bitmap: header, colour table and pixels in one span.
std::optional<Outcome> decodePackedBitmap(const Bytes& dib, uint32_t usage, DibImage& image,
                                          ReaderBudget& budget, bool* malformed);

// The top row of a source rectangle `y` rows from the origin the platform's StretchDIBits and
// SetDIBitsToDevice count from, and `height` rows high: the bitmap's bottom row, whether its
// rows are stored from the bottom or from the top.
double rowsFromTop(const DibImage& image, double y, double height);

}  // namespace vec::playback

#endif
