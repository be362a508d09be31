// dib_fixtures.cpp: the bitmaps of dib_fixtures.h, each put together byte by byte from the
// picture it shows.
#include "metafile/support/dib_fixtures.h"

#include <functional>

namespace vectest {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kColors[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

int32_t pictureIndex(int32_t x, int32_t y) {
    return (x + 3 * y) % 8;
}

void put16(std::vector<uint8_t>& v, uint32_t value) {
    v.push_back(static_cast<uint8_t>(value));
    v.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t value) {
    put16(v, value & 0xFFFF);
    put16(v, value >> 16);
}
void set32(std::vector<uint8_t>& v, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// RGBQUAD entries (blue, green, red, 0) for 0xRRGGBB colours.
void putQuads(std::vector<uint8_t>& v, std::initializer_list<uint32_t> colors) {
    for (uint32_t c : colors) put32(v, c & 0xFFFFFF);
}

// Rows of `bitCount` bits a pixel, each padded to whole double words; rows from the bottom
// unless `topDown`. `value(x, y)` is the pixel's bits, y from the top.
std::vector<uint8_t> packRows(int32_t width, int32_t height, uint32_t bitCount, bool topDown,
                              const std::function<uint32_t(int32_t, int32_t)>& value) {
    const size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * height, 0);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = topDown ? row : height - 1 - row;
        uint8_t* line = bits.data() + row * stride;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            if (bitCount < 8) {
                const uint32_t bit = x * bitCount;
                line[bit / 8] |= static_cast<uint8_t>(v << (8 - bitCount - bit % 8));
            } else {
                for (uint32_t i = 0; i < bitCount / 8; ++i) {
                    line[x * (bitCount / 8) + i] = static_cast<uint8_t>(v >> (8 * i));
                }
            }
        }
    }
    return bits;
}

std::vector<uint32_t> picture(const std::function<uint32_t(int32_t, int32_t)>& color,
                              int32_t width = kPictureWidth, int32_t height = kPictureHeight) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) pixels.push_back(color(x, y));
    }
    return pixels;
}

std::vector<uint32_t> opaquePicture() {
    return picture([](int32_t x, int32_t y) { return kOpaque | pictureColor(x, y); });
}

// The eight colours as a table after an info header, or as triples after a core header.
DibFixture indexed(std::string name, uint16_t bitCount, std::vector<uint8_t> info) {
    DibFixture f;
    f.name = std::move(name);
    f.info = std::move(info);
    f.width = kPictureWidth;
    f.height = kPictureHeight;
    f.bits = packRows(f.width, f.height, bitCount, false,
                      [](int32_t x, int32_t y) { return pictureIndex(x, y); });
    f.expected = opaquePicture();
    return f;
}

// The picture in a direct-colour format: `encode` makes a pixel's bits of its colour.
DibFixture direct(std::string name, std::vector<uint8_t> info, uint32_t bitCount, bool topDown,
                  const std::function<uint32_t(uint32_t)>& encode,
                  const std::function<uint32_t(uint32_t)>& decoded) {
    DibFixture f;
    f.name = std::move(name);
    f.info = std::move(info);
    f.width = kPictureWidth;
    f.height = kPictureHeight;
    f.bits = packRows(f.width, f.height, bitCount, topDown,
                      [&](int32_t x, int32_t y) { return encode(pictureColor(x, y)); });
    f.expected = picture([&](int32_t x, int32_t y) { return decoded(pictureColor(x, y)); });
    return f;
}

uint32_t channel(uint32_t color, int shift) {
    return color >> shift & 0xFF;
}

// A run-length bitmap of 6 by 4 whose stream is given; `expected` rows from the top, one
// character a pixel: '.' left alone, a digit a colour of the table.
DibFixture runs(std::string name, bool four, std::vector<uint8_t> stream,
                std::vector<std::string> rows) {
    DibFixture f;
    f.name = std::move(name);
    f.width = 6;
    f.height = 4;
    f.info = infoHeader(40, f.width, f.height, four ? 4 : 8, four ? 2 : 1, 8, {});
    set32(f.info, 20, static_cast<uint32_t>(stream.size()));
    putQuads(f.info, {kColors[0], kColors[1], kColors[2], kColors[3], kColors[4], kColors[5],
                      kColors[6], kColors[7]});
    f.bits = std::move(stream);
    for (const std::string& row : rows) {
        for (char c : row) f.expected.push_back(c == '.' ? 0 : kOpaque | kColors[c - '0']);
    }
    return f;
}

}  // namespace

uint32_t pictureColor(int32_t x, int32_t y) {
    return kColors[pictureIndex(x, y)];
}

std::vector<uint8_t> infoHeader(uint32_t size, int32_t width, int32_t height, uint16_t bitCount,
                                uint32_t compression, uint32_t colorsUsed,
                                const std::vector<uint32_t>& masks) {
    std::vector<uint8_t> h;
    put32(h, size);
    put32(h, static_cast<uint32_t>(width));
    put32(h, static_cast<uint32_t>(height));
    put16(h, 1);
    put16(h, bitCount);
    put32(h, compression);
    put32(h, 0);     // image size
    put32(h, 2835);  // 72 dots to the inch
    put32(h, 2835);
    put32(h, colorsUsed);
    put32(h, 0);
    h.resize(size, 0);
    if (size > 40) {
        for (size_t i = 0; i < masks.size() && 40 + 4 * i + 4 <= size; ++i) {
            set32(h, 40 + 4 * i, masks[i]);
        }
    }
    return h;
}

std::vector<DibFixture> dibFixtures() {
    std::vector<DibFixture> all;
    const auto eight = {kColors[0], kColors[1], kColors[2], kColors[3],
                        kColors[4], kColors[5], kColors[6], kColors[7]};

    {  // 1 bit, two colours of a table that is neither black nor white
        DibFixture f;
        f.name = "info 1 bit";
        f.info = infoHeader(40, 13, 2, 1, 0);
        putQuads(f.info, {0x336699, 0xCC9933});
        f.width = 13;
        f.height = 2;
        f.bits =
            packRows(13, 2, 1, false, [](int32_t x, int32_t y) { return (x * 7 + y) % 3 == 0; });
        f.expected = picture(
            [](int32_t x, int32_t y) {
                return kOpaque | ((x * 7 + y) % 3 == 0 ? 0xCC9933 : 0x336699);
            },
            13, 2);
        all.push_back(f);
    }
    {  // the core header: its triples
        std::vector<uint8_t> core;
        put32(core, 12);
        put16(core, kPictureWidth);
        put16(core, kPictureHeight);
        put16(core, 1);
        put16(core, 4);
        for (uint32_t i = 0; i < 16; ++i) {
            const uint32_t c = kColors[i % 8];
            core.push_back(static_cast<uint8_t>(c));
            core.push_back(static_cast<uint8_t>(c >> 8));
            core.push_back(static_cast<uint8_t>(c >> 16));
        }
        all.push_back(indexed("core 4 bits", 4, core));
    }
    {
        std::vector<uint8_t> info = infoHeader(40, kPictureWidth, kPictureHeight, 4, 0);
        putQuads(info, eight);
        putQuads(info, {0, 0, 0, 0, 0, 0, 0, 0});
        all.push_back(indexed("info 4 bits", 4, info));
    }
    {  // a table of eight entries named by its count of colours used
        std::vector<uint8_t> info = infoHeader(40, kPictureWidth, kPictureHeight, 8, 0, 8);
        putQuads(info, eight);
        all.push_back(indexed("info 8 bits, 8 colours used", 8, info));
    }
    {  // indices past a short table are black
        DibFixture f;
        f.name = "info 8 bits, indices past the table";
        f.info = infoHeader(40, 4, 1, 8, 0, 2);
        putQuads(f.info, {0x102030, 0x405060});
        f.width = 4;
        f.height = 1;
        f.bits = {1, 0, 2, 200};
        f.expected = {kOpaque | 0x405060, kOpaque | 0x102030, kOpaque, kOpaque};
        all.push_back(f);
    }
    {  // palette indices name the default palette's entries
        DibFixture f;
        f.name = "info 8 bits, palette indices";
        f.usage = 1;
        f.info = infoHeader(40, 4, 1, 8, 0);
        for (uint32_t i = 0; i < 256; ++i) {
            static constexpr uint16_t kNamed[8] = {0, 13, 14, 16, 7, 19, 9, 25};
            put16(f.info, i < 8 ? kNamed[i] : 0);
        }
        f.width = 4;
        f.height = 1;
        f.bits = {1, 2, 3, 7};
        // Index 25 lies past the default palette's 20 entries and wraps round.
        f.expected = {kOpaque | 0xFF0000, kOpaque | 0x00FF00, kOpaque | 0x0000FF,
                      kOpaque | 0x800080};
        all.push_back(f);
    }
    auto is555 = [](uint32_t c) {
        return (channel(c, 16) >> 3) << 10 | (channel(c, 8) >> 3) << 5 | channel(c, 0) >> 3;
    };
    auto full = [](uint32_t c) { return kOpaque | c; };
    all.push_back(direct("info 16 bits", infoHeader(40, 5, 3, 16, 0), 16, false, is555, full));
    {  // a 5-bit and a 6-bit channel widened as the platform widens them
        DibFixture f;
        f.name = "info 16 bits, mid values";
        f.info = infoHeader(40, 2, 1, 16, 0);
        f.width = 2;
        f.height = 1;
        f.bits = {0x10, 0x42, 0x01, 0x00};  // 0x4210: 16, 16, 16; 0x0001
        f.expected = {kOpaque | 0x848484, kOpaque | 0x000008};
        all.push_back(f);
    }
    {
        std::vector<uint8_t> info = infoHeader(40, 5, 3, 16, 3);
        put32(info, 0xF800);
        put32(info, 0x07E0);
        put32(info, 0x001F);
        auto is565 = [](uint32_t c) {
            return (channel(c, 16) >> 3) << 11 | (channel(c, 8) >> 2) << 5 | channel(c, 0) >> 3;
        };
        all.push_back(direct("info 16 bits, 565 fields", info, 16, false, is565, full));
    }
    {
        DibFixture f;
        f.name = "V5 16 bits, 565 mid values";
        f.info = infoHeader(124, 1, 1, 16, 3, 0, {0xF800, 0x07E0, 0x001F, 0});
        f.width = 1;
        f.height = 1;
        f.bits = {0x10, 0x84, 0, 0};  // 0x8410: 16, 32, 16
        f.expected = {kOpaque | 0x848284};
        all.push_back(f);
    }
    auto as24 = [](uint32_t c) { return c; };
    all.push_back(direct("info 24 bits", infoHeader(40, 5, 3, 24, 0), 24, false, as24, full));
    all.push_back(
        direct("info 24 bits, top down", infoHeader(40, 5, -3, 24, 0), 24, true, as24, full));
    // Plain 32-bit pixels keep their fourth byte.
    all.push_back(direct(
        "info 32 bits", infoHeader(40, 5, 3, 32, 0), 32, false,
        [](uint32_t c) { return c | 0x7F000000u; }, [](uint32_t c) { return c | 0x7F000000u; }));
    {
        std::vector<uint8_t> info = infoHeader(40, 5, -3, 32, 3);
        put32(info, 0x000000FF);
        put32(info, 0x0000FF00);
        put32(info, 0x00FF0000);
        auto swapped = [](uint32_t c) {
            return channel(c, 16) | channel(c, 8) << 8 | channel(c, 0) << 16 | 0x55000000u;
        };
        all.push_back(
            direct("info 32 bits, fields red first, top down", info, 32, true, swapped, full));
    }
    all.push_back(direct(
        "V4 32 bits, fields in the header",
        infoHeader(108, 5, 3, 32, 3, 0, {0xFF000000, 0xFF0000, 0xFF00, 0}), 32, false,
        [](uint32_t c) { return c << 8 | 0x11; }, full));
    {
        std::vector<uint8_t> info = infoHeader(40, 5, 3, 32, 6);
        put32(info, 0x00FF0000);
        put32(info, 0x0000FF00);
        put32(info, 0x000000FF);
        put32(info, 0xFF000000);
        all.push_back(direct(
            "info 32 bits, alpha fields", info, 32, false,
            [](uint32_t c) { return c | 0x40000000u; },
            [](uint32_t c) { return c | 0x40000000u; }));
        all.back().platformDraws = false;
    }
    // Run-length streams, rows from the bottom of the stream; the expected rows from the top.
    all.push_back(runs("RLE8: runs, literal, end of line, end of bitmap", false,
                       {3, 2, 0, 3, 4, 5, 6, 0,  // red x3, then literal blue yellow cyan (padded)
                        0, 0,                    // end of line
                        6, 1,                    // white x6
                        0, 0, 2, 7, 0, 1},       // magenta x2, end of bitmap
                       {"......", "77....", "111111", "222456"}));
    // The row a stream cut short was drawing is dropped.
    all.push_back(runs("RLE8: a move, a run past the row's end, a stream cut short", false,
                       {0, 2, 2, 1,   // move right 2, up 1
                        9, 3,         // green x9: four fit
                        0, 0, 2, 5},  // end of line, yellow x2; no end
                       {"......", "......", "..3333", "......"}));
    all.push_back(runs("RLE8: a move up ends a row, a short stream drops the next", false,
                       {2, 4,        // blue x2
                        0, 2, 1, 1,  // move right 1, up 1
                        1, 6},       // cyan; no end
                       {"......", "......", "......", "44...."}));
    all.push_back(runs("RLE4: alternating runs and a literal", true,
                       {5, 0x23, 0, 0,            // red green red green red
                        0, 3, 0x45, 0x60, 0, 1},  // literal blue yellow cyan, end of bitmap
                       {"......", "......", "456...", "23232."}));
    return all;
}

}  // namespace vectest
