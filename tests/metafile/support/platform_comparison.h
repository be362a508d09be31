// platform_comparison.h: metafiles recorded through the platform's own metafile device
// contexts, and each one seen both ways: imported by Ko_VecImportMetafile and rendered fitted
// into 800 x 800 on white, and played by the platform into the same size, then scored with the
// fidelity score (1: the same ink in the same colours).
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_PLATFORM_COMPARISON_H
#define KOVEC_TESTS_METAFILE_SUPPORT_PLATFORM_COMPARISON_H

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "kovec.h"
#include "metafile/support/metafile_records.h"

namespace vectest {

// The bytes of a Windows metafile of the calls `draw` makes, after a placeable header of the
// box (0, 0)-(width, height) in logical units at 96 to the inch.
std::vector<uint8_t> recordWindows(int width, int height, const std::function<void(HDC)>& draw);

// The bytes of an enhanced metafile of the calls `draw` makes, its frame the bounds of what it
// drew, recorded for the screen.
std::vector<uint8_t> recordEnhanced(const std::function<void(HDC)>& draw);

struct Comparison {
    int32_t result = VEC_ERR_FAILURE;  // the import's
    bool played = false;               // the platform made a metafile of the bytes and drew it
    double score = 0;
    VecImportReport report{};
};

// The import, measuring text in the reference device context, against the platform's playback
// of the same bytes; the drawing is freed after.
Comparison compareWithPlatform(const std::vector<uint8_t>& bytes, HDC referenceDC);

// The objects of the bytes' import with the option flags, text measured in a memory device
// context as a caller measures it; the import is expected to succeed and leave a consistent
// drawing.
std::vector<Drawn> importMeasured(const std::vector<uint8_t>& bytes,
                                  VecImportReport* report = nullptr, int32_t flags = 0);

// Expects the platform to play the bytes, the import to take them, and its picture to score at
// least `atLeast` against the platform's.
void expectLikeThePlatform(const std::vector<uint8_t>& bytes, double atLeast);

// What neither reader keeps around shapes it does: a rectangle, a bitmap stretched over
// (200, 20)-(300, 120), then what `between` draws, a line drawn by exclusive or, and a clip
// with an ellipse under it.
void drawAroundWhatHasNoPlace(HDC dc, const std::function<void(HDC)>& between);

// Expects the rectangle, the line, the clip and the ellipse kept, the line counted as
// approximated, no record malformed and every record counted once.
void expectTheShapesAround(const std::vector<Drawn>& drawn, const VecImportReport& report);

// How often the report lists a record type as passed over; 0 when it does not.
int32_t passedOverCount(const VecImportReport& report, int32_t type);

// Bitmaps drawn by every call that records one, each a picture of its own: a bitmap of 16 by
// 16 pixels in sixteen blocks of colour, its rows from the bottom or the top, stretched whole,
// in part and mirrored, set to the device, blitted from a bitmap's device context, and under
// raster operations over a fill.
struct BitmapDrawing {
    const char* name;
    std::function<void(HDC)> draw;
};
std::vector<BitmapDrawing> bitmapDrawings();

}  // namespace vectest

#endif
