// Tests of the fidelity score on small hand-made images: what the crop and the cell grid forgive
// (placement, size) and what they do not (colour, missing ink, a cell too far), with exact
// counts where the images are 256 pixels wide, so that each pixel is one cell.
#include "common/fidelity_score.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// A white image that owns its pixels.
struct Image {
    Image(int32_t width, int32_t height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, kWhite) {}
    int32_t width, height;
    std::vector<uint32_t> pixels;
    Image& fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x)
                pixels[static_cast<size_t>(y) * width + x] = color;
        }
        return *this;
    }
    Image& dot(int32_t x, int32_t y, uint32_t color) { return fill(x, y, x + 1, y + 1, color); }
    fidelity::PixelView view() const { return {pixels.data(), width, height, width}; }
};

double scoreOf(const Image& reference, const Image& candidate) {
    return fidelity::score(reference.view(), candidate.view()).value;
}

// An L of a thick and a thin stroke in a 100 x 80 box at (x, y), `size` times as large.
Image figure(int32_t x, int32_t y, int32_t size, uint32_t color, int32_t width = 400) {
    Image image(width, 400);
    image.fill(x, y, x + 20 * size, y + 80 * size, color);
    image.fill(x, y + 76 * size, x + 100 * size, y + 80 * size, color);
    return image;
}

TEST(FidelityScore, PlacementAndSizeAreForgiven) {
    const Image reference = figure(10, 10, 1, kBlack);
    EXPECT_EQ(scoreOf(reference, reference), 1.0);
    EXPECT_EQ(scoreOf(reference, figure(250, 200, 1, kBlack)), 1.0);    // a shifted copy
    EXPECT_GE(scoreOf(reference, figure(0, 0, 4, kBlack, 400)), 0.99);  // four times as large
}

TEST(FidelityScore, ColoursMatchWithinTheTolerance) {
    const Image reference = figure(10, 10, 1, 0x808080);
    struct Case {
        uint32_t color;
        double expected;
    } cases[] = {
        {0x808080 + 0x3C0000, 1.0},  // red 60 brighter
        {0x808080 - 0x00003C, 1.0},  // blue 60 darker
        {0x808080 + 0x003D00, 0.0},  // green 61 brighter
        {0x808080 - 0x3D3D3D, 0.0},  // every channel 61 darker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(scoreOf(reference, figure(10, 10, 1, c.color)), c.expected);
    }
    EXPECT_EQ(scoreOf(figure(10, 10, 1, kRed), figure(10, 10, 1, kBlue)), 0.0);  // recoloured
}

TEST(FidelityScore, InkIsMoreThanFortyFromWhiteInSomeChannel) {
    struct Case {
        uint32_t pixel;
        bool ink;
    } cases[] = {
        {0xFFFFFF, false}, {0xD7D7D7, false},                       // 215: 40 from white
        {0xFFD6FF, true},                                           // green 214
        {0xD6FFFF, true},  {0x000000, true},  {0xD6FFFFFF, false},  // the top byte is not a channel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        EXPECT_EQ(fidelity::isInk(c.pixel), c.ink);
    }
}

TEST(FidelityScore, EmptyImages) {
    const Image empty(50, 40);
    Image faint(50, 40);
    faint.fill(0, 0, 50, 40, 0xE0E0E0);  // light grey is not ink
    EXPECT_TRUE(fidelity::inkBox(faint.view()).empty());
    EXPECT_EQ(scoreOf(empty, faint), 1.0);  // two pictures of nothing agree
    EXPECT_EQ(scoreOf(empty, figure(10, 10, 1, kBlack)), 0.0);
    EXPECT_EQ(scoreOf(figure(10, 10, 1, kBlack), empty), 0.0);
}

TEST(FidelityScore, InkBoxIsTheSmallestBoxAroundTheInk) {
    Image image(300, 200);
    image.dot(12, 150, kBlack).dot(280, 7, kBlue);
    const fidelity::InkBox box = fidelity::inkBox(image.view());
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.right, 281);
    EXPECT_EQ(box.bottom, 151);
}

// Corner dots make the crop the whole 256 x 256 image, so a pixel is a cell.
Image cornered() {
    Image image(256, 256);
    return image.dot(0, 0, kBlack).dot(255, 255, kBlack);
}

TEST(FidelityScore, AMatchMayLieOneCellAway) {
    Image reference = cornered();
    reference.dot(100, 100, kRed);
    struct Case {
        int32_t x, y;
        double expected;
    } cases[] = {
        {100, 100, 1.0},     {101, 101, 1.0},  // diagonally next to it
        {99, 100, 1.0},                        // beside it
        {102, 100, 4.0 / 6},                   // two cells away: the dot is missed both ways
        {100, 98, 4.0 / 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Image candidate = cornered();
        candidate.dot(c.x, c.y, kRed);
        EXPECT_DOUBLE_EQ(scoreOf(reference, candidate), c.expected);
    }
}

TEST(FidelityScore, AnOutlineInPlaceOfAFillKeepsOnlyTheCellsAlongIt) {
    Image filled(256, 256);
    filled.fill(0, 0, 256, 256, kBlack);
    Image outline(256, 256);
    outline.fill(0, 0, 256, 256, kBlack).fill(1, 1, 255, 255, kWhite);
    const fidelity::Score s = fidelity::score(filled.view(), outline.view());
    EXPECT_EQ(s.referenceInk, 256 * 256);
    EXPECT_EQ(s.candidateInk, 256 * 256 - 254 * 254);
    EXPECT_EQ(s.referenceFound, 256 * 256 - 252 * 252);  // the outline and the ring inside it
    EXPECT_EQ(s.candidateFound, s.candidateInk);
    EXPECT_DOUBLE_EQ(s.value,
                     (256.0 * 256 - 252 * 252 + s.candidateInk) / (256 * 256 + s.candidateInk));
}

TEST(FidelityScore, ACellTakesTheMeanColourOfItsInkPixelsOnly) {
    // 512 pixels wide: each cell is 2 x 2 pixels, here one red, one blue and two white ones.
    Image fine(512, 512);
    for (int32_t y = 0; y < 512; y += 2) {
        for (int32_t x = 0; x < 512; x += 2) fine.dot(x, y, kRed).dot(x + 1, y + 1, kBlue);
    }
    const fidelity::CellGrid grid = fidelity::reduceToCells(fine.view());
    EXPECT_EQ(grid.inkCells, 256 * 256);
    EXPECT_EQ(grid.cells[0], 0x800080u);  // (255 + 0) / 2 rounded, not diluted by the white
    EXPECT_EQ(grid.cells[256 * 256 - 1], 0x800080u);
}

TEST(FidelityScore, ACropSmallerThanTheGridIsStretched) {
    Image small(40, 30);
    small.fill(5, 5, 15, 9, kBlack);  // 10 x 4 pixels
    const fidelity::CellGrid grid = fidelity::reduceToCells(small.view());
    EXPECT_EQ(grid.inkCells, 256 * 256);
    Image large(400, 400);
    large.fill(20, 30, 320, 150, kBlack);
    EXPECT_EQ(scoreOf(small, large), 1.0);
}

TEST(FidelityScore, SummaryGivesTheMedianAndTheShareOfGoodScores) {
    struct Case {
        std::vector<double> scores;
        double median, shareGood;
    } cases[] = {
        {{}, 0, 0},
        {{0.5}, 0.5, 0},
        {{0.95, 0.1, 0.9}, 0.9, 2.0 / 3},
        {{1, 0, 0.2, 0.4}, 0.3, 0.25},  // an even count: the mean of the middle two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scores.size());
        const fidelity::Summary summary = fidelity::summarize(c.scores, 0.9);
        EXPECT_EQ(summary.count, static_cast<int32_t>(c.scores.size()));
        EXPECT_DOUBLE_EQ(summary.median, c.median);
        EXPECT_DOUBLE_EQ(summary.shareGood, c.shareGood);
    }
}

}  // namespace
