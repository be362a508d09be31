// dib_pixels.cpp: decoding a device-independent bitmap (see dib_pixels.h). Every header field
// and every offset is checked in 64-bit arithmetic against the bytes before it is used, and the
// pixel block is asked for only once the bytes are known to justify it.
#include "metafile/dib_pixels.h"

#include <cstring>

#include "kernel/kernel.h"

namespace vec::playback {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                   kAlphaBitFields = 6;
constexpr uint32_t kCoreHeader = 12, kInfoHeader = 40;
constexpr uint32_t kOpaque = 0xFF000000u;

// The default palette that playback starts with: what palette indices name without one.
constexpr uint32_t kDefaultPalette[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                          0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                          0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// One channel's mask as the platform reads it: its lowest bit and its length, at most 8 bits
// kept (the highest ones).
struct Field {
    int shift = 0;
    int length = 0;

    static Field of(uint32_t mask) {
        Field f;
        if (mask == 0) return f;
        while ((mask & 1) == 0) {
            mask >>= 1;
            ++f.shift;
        }
        while ((mask & 1) != 0) {
            mask >>= 1;
            ++f.length;
        }
        if (f.length > 8) {
            f.shift += f.length - 8;
            f.length = 8;
        }
        return f;
    }

    // The channel widened to 8 bits by repeating its top bits once below it.
    uint32_t of8(uint32_t value) const {
        static constexpr uint32_t kTop[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
        const int move = shift - (8 - length);
        uint32_t v = move < 0 ? value << -move : value >> move;
        v &= kTop[length];
        return (v | v >> length) & 0xFF;
    }
};

struct Header {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  // rows, positive
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint64_t colors = 0;     // colour table entries recorded
    uint64_t tableAt = 0;    // where the table starts
    uint32_t entrySize = 4;  // bytes of one table entry
    uint32_t masks[4] = {};
    bool alphaMask = false;
};

// The header's fields, or false when the bytes hold no header this reader knows.
bool readHeader(const Bytes& info, DibUsage usage, Header& h) {
    h.size = info.u32(0);
    const bool indices = usage == DibUsage::paletteIndices;
    if (h.size == kCoreHeader && info.holds(0, kCoreHeader)) {
        h.width = info.u16(4);
        h.height = info.u16(6);
        h.bitCount = info.u16(10);
        h.colors = h.bitCount <= 8 ? 1u << h.bitCount : 0;
        h.tableAt = kCoreHeader;
        h.entrySize = indices ? 2 : 3;
        return true;
    }
    if (h.size < kInfoHeader || !info.holds(0, kInfoHeader)) return false;
    h.width = info.s32(4);
    const int64_t height = info.s32(8);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bitCount = info.u16(14);
    h.compression = info.u32(16);
    const uint32_t used = info.u32(32);
    h.colors = used != 0 ? (used < 256 ? used : 256) : (h.bitCount <= 8 ? 1u << h.bitCount : 0);
    const uint32_t maskCount =
        h.compression == kBitFields ? 3 : (h.compression == kAlphaBitFields ? 4 : 0);
    // Masks follow an info header and lie inside the longer headers, at the same offset.
    h.tableAt = h.size > kInfoHeader + 4 * maskCount ? h.size : kInfoHeader + 4 * maskCount;
    h.entrySize = indices ? 2 : 4;
    if (maskCount != 0) {
        if (!info.holds(kInfoHeader, 4 * maskCount)) return false;
        for (uint32_t i = 0; i < maskCount; ++i) h.masks[i] = info.u32(kInfoHeader + 4 * i);
        h.alphaMask = maskCount == 4;
    }
    return true;
}

// Colour table entries as pixels; entries past the end of the header's bytes, and indices
// past the table, are black, as playback pads a table its record holds only part of.
bool readTable(const Bytes& info, const Header& h, DibUsage usage, uint32_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = kOpaque;
    if (h.bitCount > 8) return true;
    const uint64_t entries = h.colors < (1u << h.bitCount) ? h.colors : 1u << h.bitCount;
    if (!info.holds(h.tableAt, 0)) return false;
    const uint64_t held = (info.size() - h.tableAt) / h.entrySize;
    const uint64_t paletteSize = entries < 20 ? entries : 20;
    for (uint64_t i = 0; i < entries && i < held; ++i) {
        const uint64_t at = h.tableAt + i * h.entrySize;
        if (usage == DibUsage::paletteIndices) {
            table[i] = kOpaque | kDefaultPalette[info.u16(at) % paletteSize];
        } else {
            table[i] = kOpaque | uint32_t(info.u8(at + 2)) << 16 | uint32_t(info.u8(at + 1)) << 8 |
                       info.u8(at);
        }
    }
    return true;
}

// A pixel block for the whole image, all of it 0.
uint32_t* pixelBlock(int64_t width, int64_t height) {
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    uint32_t* block = vecAllocateArray<uint32_t>(static_cast<int64_t>(count));
    if (block != nullptr) std::memset(block, 0, count * 4);
    return block;
}

void decodeRows(const Bytes& bits, const Header& h, const uint32_t table[256], uint32_t* out) {
    const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (h.compression == kRgb && h.bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.compression == kRgb && h.bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
    const Field red = Field::of(masks[0]), green = Field::of(masks[1]), blue = Field::of(masks[2]),
                alpha = Field::of(masks[3]);
    const bool plain32 = h.compression == kRgb && h.bitCount == 32;
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* line = bits.data() + static_cast<uint64_t>(row) * stride;
        uint32_t* target = out + (h.topDown ? row : h.height - 1 - row) * h.width;
        for (int64_t x = 0; x < h.width; ++x) {
            uint32_t pixel;
            switch (h.bitCount) {
                case 1:
                    pixel = table[line[x >> 3] >> (7 - (x & 7)) & 1];
                    break;
                case 4:
                    pixel = table[line[x >> 1] >> ((x & 1) != 0 ? 0 : 4) & 0xF];
                    break;
                case 8:
                    pixel = table[line[x]];
                    break;
                case 24:
                    pixel = kOpaque | uint32_t(line[3 * x + 2]) << 16 |
                            uint32_t(line[3 * x + 1]) << 8 | line[3 * x];
                    break;
                default: {
                    const uint32_t v =
                        h.bitCount == 16
                            ? uint32_t(line[2 * x] | line[2 * x + 1] << 8)
                            : uint32_t(line[4 * x] | line[4 * x + 1] << 8 | line[4 * x + 2] << 16) |
                                  uint32_t(line[4 * x + 3]) << 24;
                    const uint32_t fourth = plain32 ? v >> 24 : (h.alphaMask ? alpha.of8(v) : 0xFF);
                    pixel = fourth << 24 | red.of8(v) << 16 | green.of8(v) << 8 | blue.of8(v);
                    break;
                }
            }
            target[x] = pixel;
        }
    }
}

// Plays a run-length stream; answers how many pixels it set. Rows count from the bottom. The
// platform keeps a row's pixels once the stream ends the row (an end of line, a move up, the
// end of the bitmap): a stream that runs short drops what it set in its last row.
uint64_t decodeRuns(const Bytes& bits, const Header& h, const uint32_t table[256], uint32_t* out) {
    const bool four = h.compression == kRle4;
    int64_t x = 0, y = 0;
    uint64_t set = 0, inRow = 0;
    bool ended = false;
    auto put = [&](uint32_t index) {
        if (x < h.width && y < h.height) {
            out[(h.height - 1 - y) * h.width + x] = table[index];
            ++inRow;
        }
        ++x;
    };
    auto nextRows = [&](int64_t rows) {
        if (rows == 0) return;
        set += inRow;
        inRow = 0;
        y += rows;
    };
    uint64_t at = 0;
    while (y < h.height && bits.holds(at, 2)) {
        const uint32_t count = bits.u8(at), value = bits.u8(at + 1);
        at += 2;
        if (count > 0) {  // a run of one index, or of two alternating
            for (uint32_t i = 0; i < count; ++i) {
                put(four ? ((i & 1) != 0 ? value & 0xF : value >> 4) : value);
            }
        } else if (value == 0) {  // end of line
            x = 0;
            nextRows(1);
        } else if (value == 1) {  // end of bitmap
            ended = true;
            break;
        } else if (value == 2) {  // a move right and up
            if (!bits.holds(at, 2)) break;
            x += bits.u8(at);
            nextRows(bits.u8(at + 1));
            at += 2;
        } else {  // `value` indices as they are, padded to a whole word
            const uint64_t length = four ? (value + 1) / 2 : value;
            for (uint32_t i = 0; i < value; ++i) {
                const uint64_t byte = at + (four ? i / 2 : i);
                if (!bits.holds(byte, 1)) break;
                const uint32_t b = bits.u8(byte);
                put(four ? ((i & 1) != 0 ? b & 0xF : b >> 4) : b);
            }
            at += (length + 1) / 2 * 2;
        }
    }
    if (ended || y >= h.height) return set + inRow;
    std::memset(out + (h.height - 1 - y) * h.width, 0, static_cast<uint64_t>(h.width) * 4);
    return set;
}

}  // namespace

DibImage::~DibImage() {
    vecReleaseBlock(pixels_);
}

uint64_t dibInfoLength(const Bytes& info, DibUsage usage) {
    Header h;
    if (!readHeader(info, usage, h)) return 0;
    return h.tableAt + h.colors * h.entrySize;
}

DibStatus decodeDib(const Bytes& info, const Bytes& bits, DibUsage usage, DibImage& image,
                    ReaderBudget* budget) {
    vecReleaseBlock(image.pixels_);
    image.pixels_ = nullptr;
    image.width_ = image.height_ = 0;
    image.unsetPixels_ = image.fourthByte_ = false;

    Header h;
    if (!readHeader(info, usage, h)) return DibStatus::malformed;
    if (h.compression == kJpeg || h.compression == kPng) return DibStatus::unsupported;
    if (h.width <= 0 || h.height <= 0) return DibStatus::malformed;
    const uint32_t b = h.bitCount;
    const bool runs = h.compression == kRle8 || h.compression == kRle4;
    const bool formatFits =
        (h.compression == kRgb && (b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32)) ||
        (h.compression == kRle8 && b == 8) || (h.compression == kRle4 && b == 4) ||
        ((h.compression == kBitFields || h.compression == kAlphaBitFields) && (b == 16 || b == 32));
    // Run-length bitmaps are drawn from the bottom only.
    if (!formatFits || (runs && h.topDown)) return DibStatus::malformed;

    uint32_t table[256];
    if (!readTable(info, h, usage, table)) return DibStatus::malformed;

    const uint64_t pixelCount = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
    if (runs) {
        if (pixelCount > kRunPixelsPerByte * bits.size()) return DibStatus::malformed;
    } else {
        const uint64_t stride = (static_cast<uint64_t>(h.width) * b + 31) / 32 * 4;
        if (stride > bits.size() || static_cast<uint64_t>(h.height) > bits.size() / stride) {
            return DibStatus::malformed;
        }
    }
    // An image record holds its pixels in one block of at most 2^31 bytes with its header.
    if (pixelCount > (0x7FFFFFFFu - 32) / 4) return DibStatus::unsupported;
    if (budget != nullptr && !budget->take(4 * pixelCount)) return DibStatus::overBudget;
    uint32_t* pixels = pixelBlock(h.width, h.height);
    if (pixels == nullptr) {
        if (budget != nullptr) budget->giveBack(4 * pixelCount);
        return DibStatus::noMemory;
    }

    if (runs) {
        image.unsetPixels_ = decodeRuns(bits, h, table, pixels) < pixelCount;
    } else {
        decodeRows(bits, h, table, pixels);
        image.fourthByte_ = b == 32 && (h.compression == kRgb || h.alphaMask);
    }
    image.pixels_ = pixels;
    image.width_ = static_cast<int32_t>(h.width);
    image.height_ = static_cast<int32_t>(h.height);
    return DibStatus::decoded;
}

}  // namespace vec::playback
