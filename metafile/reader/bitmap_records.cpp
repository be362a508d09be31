// bitmap_records.cpp: decoding a record's bitmap (see bitmap_records.h).
#include "metafile/reader/bitmap_records.h"

namespace vec::playback {

std::optional<Outcome> decodeRecordBitmap(const Bytes& info, const Bytes& bits, uint32_t usage,
                                          DibImage& image, ReaderBudget& budget, bool* malformed) {
    // A usage of 1 means the colour table holds palette indices; every other value is read as RGB
    // colours.
    switch (decodeDib(info, bits, usage == 1 ? DibUsage::paletteIndices : DibUsage::rgbColors,
                      image, &budget)) {
        case DibStatus::decoded:
            return std::nullopt;
        case DibStatus::malformed:
            *malformed = true;
            // The flag is only ever set here, never cleared, so the caller has to initialise it.
            // An unsupported bitmap is passed over too, but leaves the flag alone.
            return Outcome::passedOver;
        case DibStatus::unsupported:
            return Outcome::passedOver;
        case DibStatus::overBudget:
            return Outcome::overBudget;
        default:
            return Outcome::noMemory;
    }
}

std::optional<Outcome> decodePackedBitmap(const Bytes& dib, uint32_t usage, DibImage& image,
                                          ReaderBudget& budget, bool* malformed) {
    const DibUsage how = usage == 1 ? DibUsage::paletteIndices : DibUsage::rgbColors;
    const uint64_t infoLength = dibInfoLength(dib, how);
    // Checking the length before slicing keeps the subtraction below from going under zero.
    if (infoLength == 0 || infoLength > dib.size()) {
        *malformed = true;
        return Outcome::passedOver;
    }
    return decodeRecordBitmap(dib.slice(0, infoLength),
                              dib.slice(infoLength, dib.size() - infoLength), usage, image, budget,
                              malformed);
}

// With 100 rows, a rectangle 20 high starting 10 rows from the bottom has its top at row 70.
// Nothing is clamped: a rectangle reaching above the bitmap gives a negative row.
double rowsFromTop(const DibImage& image, double y, double height) {
    return image.height() - y - height;
}

}  // namespace vec::playback
