// fidelity_score.h: how closely an import's rendering of a picture matches the platform's own
// playback of it, as plain arithmetic over 32-bit pixel buffers. Each image is cropped to the
// box of its ink and reduced to a grid of cells; the score is the share of the ink cells of both
// images that find, near the same place in the other image, an ink cell of a like colour. So a
// picture drawn at another size or place still scores 1, while lost shapes, lost fills, wrong
// colours and distorted proportions inside the picture lower the score.
#ifndef KOVEC_TOOLS_FIDELITY_SCORE_H
#define KOVEC_TOOLS_FIDELITY_SCORE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fidelity {

// A pixel more than this far from white in some channel is ink.
constexpr int kInkDistance = 40;
// The grid both crops are reduced to, in each direction.
constexpr int kCells = 256;
// Two cells match when every channel of their colours is at most this far apart.
constexpr int kColorTolerance = 60;

// A 32-bit image as a device-independent bitmap holds it: rows from top to bottom, each pixel
// 0x00RRGGBB (the top byte is ignored), `stride` pixels from the start of one row to the next.
// The pixels are borrowed.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t at(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) +
                      static_cast<size_t>(x)];
    }
};

bool isInk(uint32_t pixel);

// The smallest box holding every ink pixel; right and bottom are exclusive, and a picture
// without ink has an empty box.
struct InkBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};
InkBox inkBox(const PixelView& image);

// The ink box reduced to kCells x kCells cells, row by row. A cell covers the pixels of its
// share of the box (at least one pixel, so that a small crop is stretched, not left with holes);
// it is ink when any of them is, and then holds the rounded mean colour of its ink pixels.
struct CellGrid {
    static constexpr uint32_t kNoInk = 0xFFFFFFFFu;
    std::vector<uint32_t> cells;  // kCells * kCells colours 0x00RRGGBB, or kNoInk
    int32_t inkCells = 0;
    bool inkAt(int32_t column, int32_t row) const { return cells[row * kCells + column] != kNoInk; }
};
CellGrid reduceToCells(const PixelView& image);

struct Score {
    double value = 0;            // 0 to 1
    int32_t referenceInk = 0;    // ink cells of the reference
    int32_t candidateInk = 0;    // ink cells of the rendering measured
    int32_t referenceFound = 0;  // reference ink cells with a match in the candidate
    int32_t candidateFound = 0;  // candidate ink cells with a match in the reference
};

// (reference ink cells that have a candidate ink cell of a colour within kColorTolerance at most
// one cell away, plus the same the other way round) / (ink cells of both). Two images without
// ink agree: 1.
Score score(const PixelView& reference, const PixelView& candidate);

// The figures a set of scores is summed up by: the median (the mean of the two middle scores
// for an even count) and the share of scores at `good` or more. No scores give zeros.
struct Summary {
    int32_t count = 0;
    double median = 0;
    double shareGood = 0;
};
Summary summarize(std::vector<double> scores, double good = 0.9);

}  // namespace fidelity

#endif
