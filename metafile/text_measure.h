// text_measure.h: the size of a text as the platform would draw it. With a reference device
// context the platform measures it; without one it is estimated from the font's height: the
// cell is 1.12 times the character height (1.11 for serif faces, 1.13 for fixed-pitch ones),
// the ascent 0.81 of the cell, and each character as wide as in the standard metrics of the
// sans-serif, serif or fixed-pitch face the font's name and family point to (bold faces 6 %
// wider, a set average width scaling them all).
#ifndef KOVEC_METAFILE_TEXT_MEASURE_H
#define KOVEC_METAFILE_TEXT_MEASURE_H

#include <cstdint>

#include "kovec.h"

namespace vec::playback {

// In device pixels.
struct TextMetrics {
    double width = 0;   // advance of the whole string
    double height = 0;  // the cell: ascent and descent
    double ascent = 0;  // from the cell's top to the baseline
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // `font` as the platform would be asked for it: lfHeight in pixels, negative for the
    // character height. False when it cannot measure; the caller then estimates.
    virtual bool measure(const LOGFONTA& font, const char* text, uint32_t length,
                         TextMetrics* out) = 0;
};

void estimateText(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out);

// The measure of a reference device context, made in `storage` (room for kMeasureStorage
// bytes, lasting as long as the measure), or null where there is no platform to measure with.
constexpr uint32_t kMeasureStorage = 256;
TextMeasure* deviceTextMeasure(HDC dc, void* storage);

}  // namespace vec::playback

#endif
