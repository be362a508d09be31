// fidelity_score.cpp: the ink box, the cell grid and the score of fidelity_score.h.
#include "common/fidelity_score.h"

#include <algorithm>
#include <cstdlib>

namespace fidelity {
namespace {

// Measures how alike two pictures are by where their ink lies and what colour it has. score
// reduces each image with reduceToCells, which crops to the box from inkBox, divides it with
// cellSpan and averages the ink of each cell; cellsFound then seeks the ink cells of one grid in
// the other, once in each direction. summarize stands apart and condenses a list of finished
// scores. Colours are compared by their low three bytes alone, so a pixel's top byte has no
// influence.
int channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

bool closeColors(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(channel(a, shift) - channel(b, shift)) > kColorTolerance) return false;
    }
    return true;
}

// The first pixel of cell `index` of a span of `length` pixels, and the end of its pixels:
// at least one pixel, so that spans shorter than the grid repeat pixels instead of leaving
// cells empty.
struct Span {
    int32_t first, end;
};
Span cellSpan(int32_t index, int32_t length) {
    // The product is taken in 64 bits so that a long span cannot overflow it. With length 1000,
    // cell 1 runs from 1000 / 256 = 3 to 2000 / 256 = 7, where cell 2 begins, so no pixel is lost
    // or shared.
    const auto first = static_cast<int32_t>(int64_t{index} * length / kCells);
    const auto end = static_cast<int32_t>(int64_t{index + 1} * length / kCells);
    // With length 100, cell 1 gets first 0 and end 0, and the end is raised to 1: pixel 0 serves
    // again. As first stays below length, the raised end cannot pass it.
    return Span{first, std::max(end, first + 1)};
}

// How many ink cells of `from` have a close-coloured ink cell of `to` at most one cell away.
int32_t cellsFound(const CellGrid& from, const CellGrid& to) {
    int32_t found = 0;
    for (int32_t row = 0; row < kCells; ++row) {
        for (int32_t column = 0; column < kCells; ++column) {
            const uint32_t color = from.cells[row * kCells + column];
            if (color == CellGrid::kNoInk) continue;
            bool match = false;
            // The clamps keep the neighbourhood inside the grid at its edges. One cell of `to` may
            // answer for several of `from`, which is why score counts both directions.
            for (int32_t y = std::max(row - 1, 0); !match && y <= std::min(row + 1, kCells - 1);
                 ++y) {
                for (int32_t x = std::max(column - 1, 0);
                     !match && x <= std::min(column + 1, kCells - 1); ++x) {
                    const uint32_t other = to.cells[y * kCells + x];
                    match = other != CellGrid::kNoInk && closeColors(color, other);
                }
            }
            if (match) ++found;
        }
    }
    return found;
}

}  // namespace

bool isInk(uint32_t pixel) {
    for (int shift : {0, 8, 16}) {
        // A channel at 214 is 41 from white and makes ink; at 215 it is 40 away and does not.
        if (255 - channel(pixel, shift) > kInkDistance) return true;
    }
    return false;
}

InkBox inkBox(const PixelView& image) {
    // Starts inside out, so the first ink pixel sets all four sides; without ink, right stays 0
    // and the box counts as empty.
    InkBox box{image.width, image.height, 0, 0};
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (!isInk(image.at(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box.empty() ? InkBox{} : box;
}

CellGrid reduceToCells(const PixelView& image) {
    CellGrid grid;
    grid.cells.assign(static_cast<size_t>(kCells) * kCells, CellGrid::kNoInk);
    const InkBox box = inkBox(image);
    if (box.empty()) return grid;
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    for (int32_t row = 0; row < kCells; ++row) {
        const Span rows = cellSpan(row, height);
        for (int32_t column = 0; column < kCells; ++column) {
            const Span columns = cellSpan(column, width);
            uint64_t sums[3] = {0, 0, 0};
            uint64_t ink = 0;
            for (int32_t y = rows.first; y < rows.end; ++y) {
                for (int32_t x = columns.first; x < columns.end; ++x) {
                    const uint32_t pixel = image.at(box.left + x, box.top + y);
                    // Paper pixels stay out of the mean, so a thin line keeps its colour instead
                    // of fading towards white.
                    if (!isInk(pixel)) continue;
                    ++ink;
                    for (int c = 0; c < 3; ++c)
                        sums[c] += static_cast<uint64_t>(channel(pixel, 8 * c));
                }
            }
            if (ink == 0) continue;
            uint32_t color = 0;
            for (int c = 0; c < 3; ++c) {
                // Adding half the divisor rounds to nearest: a sum of 301 over 2 pixels gives 302
                // / 2 = 151, not 150.
                color |= static_cast<uint32_t>((sums[c] + ink / 2) / ink) << (8 * c);
            }
            grid.cells[row * kCells + column] = color;
            ++grid.inkCells;
        }
    }
    return grid;
}

Score score(const PixelView& reference, const PixelView& candidate) {
    const CellGrid referenceCells = reduceToCells(reference);
    const CellGrid candidateCells = reduceToCells(candidate);
    Score result;
    result.referenceInk = referenceCells.inkCells;
    result.candidateInk = candidateCells.inkCells;
    const int32_t ink = result.referenceInk + result.candidateInk;
    // Without this return the division below would be 0 / 0.
    if (ink == 0) {
        result.value = 1;
        return result;
    }
    result.referenceFound = cellsFound(referenceCells, candidateCells);
    result.candidateFound = cellsFound(candidateCells, referenceCells);
    result.value = static_cast<double>(result.referenceFound + result.candidateFound) / ink;
    return result;
}

Summary summarize(std::vector<double> scores, double good) {
    Summary summary;
    summary.count = static_cast<int32_t>(scores.size());
    if (scores.empty()) return summary;
    // `scores` is a copy, so sorting leaves the caller's order alone.
    std::sort(scores.begin(), scores.end());
    const size_t middle = scores.size() / 2;
    summary.median =
        scores.size() % 2 != 0 ? scores[middle] : (scores[middle - 1] + scores[middle]) / 2;
    const auto goodCount =
        std::count_if(scores.begin(), scores.end(), [good](double s) { return s >= good; });
    summary.shareGood = static_cast<double>(goodCount) / static_cast<double>(scores.size());
    return summary;
}

}  // namespace fidelity
