// text_measure.h: the size of a text as the platform would draw it. The platform measures it,
// in the caller's reference device context or in one the import makes; where there is no
// platform, the same faces are measured through the machine's fonts (host/). Where neither
// can, the size is estimated with the metrics of the faces the platform falls back to for a
// face it does not have: a serif face for the roman family, a fixed-pitch face for the modern
// family or a fixed pitch, a sans-serif face otherwise; each has its ascent and descent and the
// advance widths of its characters (those of the standard base faces it matches), rounded to
// whole pixels as the platform rounds them.
#ifndef KOVEC_METAFILE_PLAYBACK_TEXT_MEASURE_H
#define KOVEC_METAFILE_PLAYBACK_TEXT_MEASURE_H

#include <cstdint>

#include "kovec.h"

namespace vec::playback {

// In device pixels.
struct TextMetrics {
    double width = 0;   // advance of the whole string
    double height = 0;  // the cell: ascent and descent
    double ascent = 0;  // from the cell's top to the baseline
    // The character set of the face the platform draws with, which decides how it reads a
    // string of bytes (a symbol face's bytes as its characters U+F000 + byte); -1 where it is
    // not known (an estimate).
    int32_t charSet = -1;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // `font` as the platform would be asked for it: lfHeight in pixels, negative for the
    // character height. `advances`, when not null, receives each character's advance. False
    // when it cannot measure; the caller then estimates.
    virtual bool measure(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                         double* advances) = 0;
};

void estimateText(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                  double* advances);

// The import's measure, made in `storage` (room for kMeasureStorage bytes, lasting as long as
// the measure; the caller destroys it): in the reference device context `dc`, or where it is
// null in what the build has of its own to measure with; null where there is nothing.
constexpr uint32_t kMeasureStorage = 24576;
TextMeasure* deviceTextMeasure(HDC dc, void* storage);

}  // namespace vec::playback

#endif
