// dib_fixtures.h: small device-independent bitmaps of every format the reader decodes, each
// with the pixels it must come out as, for the reader's unit tests and for the comparison with
// the platform's own drawing of the same bitmaps.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_DIB_FIXTURES_H
#define KOVEC_TESTS_METAFILE_SUPPORT_DIB_FIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

namespace vectest {

struct DibFixture {
    std::string name;
    std::vector<uint8_t> info;  // header, then colour table or masks
    std::vector<uint8_t> bits;
    uint32_t usage = 0;  // 0 colours, 1 palette indices
    int32_t width = 0;
    int32_t height = 0;
    // width * height pixels as 0xAARRGGBB, rows from the top; 0 where the bitmap leaves the
    // pixel alone, else the fourth byte the reader gives.
    std::vector<uint32_t> expected;
    // The platform's StretchDIBits draws it (it refuses alpha bit fields, which the reader
    // decodes all the same).
    bool platformDraws = true;
};

std::vector<DibFixture> dibFixtures();

// The picture most fixtures encode: 5 by 3 pixels (rows of an odd width, so that each is
// padded) in eight colours, as 0xRRGGBB rows from the top.
constexpr int32_t kPictureWidth = 5;
constexpr int32_t kPictureHeight = 3;
uint32_t pictureColor(int32_t x, int32_t y);

// An info header of `size` bytes (40, 108 for V4, 124 for V5): the fields of the 40-byte
// header, and for the longer ones the masks at their places.
std::vector<uint8_t> infoHeader(uint32_t size, int32_t width, int32_t height, uint16_t bitCount,
                                uint32_t compression, uint32_t colorsUsed = 0,
                                const std::vector<uint32_t>& masks = {});

}  // namespace vectest

#endif
