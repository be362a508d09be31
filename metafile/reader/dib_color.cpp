// dib_color.cpp: the mean colour of a device-independent bitmap (see dib_color.h). At most
// 64 by 64 pixels are sampled, evenly spread, so that a large bitmap costs no more than a
// small one.
#include "metafile/reader/dib_color.h"

namespace vec::playback {
namespace {

constexpr int64_t kSamples = 64;

// Sums the channels of COLORREF values, red in the low byte, in 64 bits. The mean rounds down, and
// no samples at all give mid grey.
struct Rgb {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    void add(uint32_t color) {
        r += color & 0xFF;
        g += color >> 8 & 0xFF;
        b += color >> 16 & 0xFF;
        ++n;
    }
    uint32_t mean() const {
        if (n == 0) return kMidGrey;
        return static_cast<uint32_t>(r / n) | static_cast<uint32_t>(g / n) << 8 |
               static_cast<uint32_t>(b / n) << 16;
    }
};

}  // namespace

uint32_t mixColors(uint32_t foreground, uint32_t background, uint64_t set, uint64_t total) {
    if (total == 0) return kMidGrey;
    auto channel = [&](int shift) {
        // The set bits weigh the background and the clear ones the foreground. With 16 of 64 bits
        // set, a foreground channel of 0 and a background of 255 give 63. The count of set bits
        // must not exceed the total, or the unsigned difference wraps.
        const uint64_t f = foreground >> shift & 0xFF, b = background >> shift & 0xFF;
        return static_cast<uint32_t>((b * set + f * (total - set)) / total) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

uint32_t monochromeColor(const Bytes& bits, uint32_t foreground, uint32_t background) {
    uint64_t set = 0;
    for (uint32_t i = 0; i < bits.size(); ++i) {
        // Each pass clears the lowest set bit, so the loop runs once per one bit: 0xA0 becomes
        // 0x80, then 0.
        for (uint32_t b = bits.u8(i); b != 0; b &= b - 1) ++set;
    }
    return mixColors(foreground, background, set, bits.size() * 8ull);
}

Bytes packedBits(const Bytes& dib, bool usesPalette) {
    const uint32_t headerSize = dib.u32(0);
    const uint32_t bitCount = headerSize >= 40 ? dib.u16(14) : dib.u16(10);
    const uint32_t used = headerSize >= 40 ? dib.u32(32) : 0;
    // Up to 8 bits per pixel, a colour count of zero stands for the full table. An 8-bit bitmap
    // with a 40-byte header and 4-byte entries then has 256 of them, 1024 bytes, and its pixels
    // start at 1064.
    const uint64_t entries = bitCount <= 8 ? (used != 0 ? used : 1ull << bitCount) : 0;
    const uint64_t table = entries * (headerSize == 12 ? 3 : (usesPalette ? 2 : 4));
    const uint64_t bitsAt = headerSize + table;
    return bitsAt <= dib.size() ? dib.slice(bitsAt, dib.size() - bitsAt) : Bytes();
}

uint32_t meanColor(const Bytes& header, const Bytes& bits, bool usesPalette) {
    const uint32_t headerSize = header.u32(0);
    int64_t width, height;
    uint32_t bitCount, compression = 0, colorsUsed = 0, entrySize;
    if (headerSize == 12) {  // the old core header
        width = header.u16(4);
        height = header.s16(6);
        bitCount = header.u16(10);
        entrySize = 3;
    } else if (headerSize >= 40 && header.holds(0, 40)) {
        width = header.s32(4);
        height = header.s32(8);
        bitCount = header.u16(14);
        compression = header.u32(16);
        colorsUsed = header.u32(32);
        entrySize = 4;
    } else {
        return kMidGrey;
    }
    // A negative height only says that the rows are stored from the top. The 64-bit type lets even
    // the lowest 32-bit value be negated.
    if (height < 0) height = -height;
    // Bitmaps with colour masks also have a nonzero compression and stop here, which is why 16-bit
    // pixels below can be read as five bits a channel.
    if (width <= 0 || height <= 0 || compression != 0) return kMidGrey;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        return kMidGrey;
    }
    uint32_t tableEntries = 0;
    if (bitCount <= 8) {
        // A declared count of zero, or one too large for the bit depth, falls back to the full
        // table, so there are at most 256 entries.
        tableEntries =
            colorsUsed != 0 && colorsUsed < (1u << bitCount) ? colorsUsed : 1u << bitCount;
        if (usesPalette) return kMidGrey;
        // The whole table must lie in the header span, since tableColor checks only the index.
        if (!header.holds(headerSize, static_cast<uint64_t>(tableEntries) * entrySize)) {
            return kMidGrey;
        }
    }
    // Rows are padded to four bytes: 10 pixels of 24 bits take 30 bytes and are stored in 32.
    const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    // This one check covers every pixel read in the loops. The product fits 64 bits even for the
    // largest width and height a header can give.
    if (!bits.holds(0, stride * static_cast<uint64_t>(height))) return kMidGrey;
    auto tableColor = [&](uint32_t index) {
        // A pixel may name an entry past a shortened table; it counts as black.
        if (index >= tableEntries) return 0u;
        const uint64_t at = headerSize + static_cast<uint64_t>(index) * entrySize;
        // Entries are blue, green, red: a COLORREF is red, green, blue from its low byte.
        return static_cast<uint32_t>(header.u8(at + 2)) | header.u8(at + 1) << 8 |
               static_cast<uint32_t>(header.u8(at)) << 16;
    };
    Rgb sum;
    // The division rounds down: 640 columns are read every tenth, giving 64 samples, while 100
    // columns are all read. A side therefore gives at most 127 samples.
    const int64_t stepX = width > kSamples ? width / kSamples : 1;
    const int64_t stepY = height > kSamples ? height / kSamples : 1;
    for (int64_t y = 0; y < height; y += stepY) {
        const uint64_t row = static_cast<uint64_t>(y) * stride;
        for (int64_t x = 0; x < width; x += stepX) {
            const uint64_t bit = static_cast<uint64_t>(x) * bitCount;
            const uint64_t at = row + bit / 8;
            uint32_t color;
            switch (bitCount) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row,
                    // shifted right by 5.
                    color = tableColor(bits.u8(at) >> (7 - bit % 8) & 1);
                    break;
                case 4:
                    // Of the two pixels in a byte, the left one is the high half.
                    color = tableColor(bits.u8(at) >> (bit % 8 == 0 ? 4 : 0) & 0xF);
                    break;
                case 8:
                    color = tableColor(bits.u8(at));
                    break;
                case 16: {
                    const uint32_t v = bits.u16(at);
                    // Red is in the upper five bits and blue in the lowest. Scaling by 255 / 31
                    // makes 31 a full 255, and 16 becomes 131.
                    color = ((v >> 10 & 31) * 255 / 31) | ((v >> 5 & 31) * 255 / 31) << 8 |
                            ((v & 31) * 255 / 31) << 16;
                    break;
                }
                default:
                    // Both 24 and 32 bits come here, stored as blue, green, red; the fourth byte
                    // of a 32-bit pixel is not used.
                    color = static_cast<uint32_t>(bits.u8(at + 2)) | bits.u8(at + 1) << 8 |
                            static_cast<uint32_t>(bits.u8(at)) << 16;
                    break;
            }
            sum.add(color);
        }
    }
    return sum.mean();
}

}  // namespace vec::playback
