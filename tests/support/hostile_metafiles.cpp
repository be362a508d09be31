// hostile_metafiles.cpp: the repeated record patterns of hostile_metafiles.h.
#include "support/hostile_metafiles.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace vectest {
namespace {

constexpr uint32_t kView = 1000;  // the picture's logical size in both formats

// A few records: their bytes and count, the file's size limit and what each format writes.
class Writer {
  public:
    Writer(bool enhanced, size_t most) : enhanced_(enhanced), most_(most) {}

    bool full() const { return out_.size() >= most_; }
    bool enhanced() const { return enhanced_; }

    // An enhanced metafile record: type, size, then the words.
    void emf(uint32_t type, std::initializer_list<uint32_t> words) {
        dword(type);
        dword(static_cast<uint32_t>(8 + 4 * words.size()));
        for (uint32_t w : words) dword(w);
        ++records_;
    }
    // Starts an enhanced record whose size is set by endEmf.
    size_t beginEmf(uint32_t type) {
        const size_t at = out_.size();
        dword(type);
        dword(0);
        return at;
    }
    void endEmf(size_t at) {
        while (out_.size() % 4 != 0) out_.push_back(0);
        setDword(at + 4, static_cast<uint32_t>(out_.size() - at));
        ++records_;
    }
    // A Windows metafile record: size in words, function, then the words.
    void wmf(uint16_t function, std::initializer_list<uint16_t> words) {
        dword(static_cast<uint32_t>(3 + words.size()));
        word(function);
        for (uint16_t w : words) word(w);
        ++records_;
        if (words.size() + 3 > longest_) longest_ = static_cast<uint32_t>(words.size() + 3);
    }
    size_t beginWmf(uint16_t function) {
        const size_t at = out_.size();
        dword(0);
        word(function);
        return at;
    }
    void endWmf(size_t at) {
        if (out_.size() % 2 != 0) out_.push_back(0);
        const uint32_t words = static_cast<uint32_t>((out_.size() - at) / 2);
        setDword(at, words);
        if (words > longest_) longest_ = words;
        ++records_;
    }

    void word(uint16_t w) {
        out_.push_back(static_cast<uint8_t>(w));
        out_.push_back(static_cast<uint8_t>(w >> 8));
    }
    void dword(uint32_t d) {
        word(static_cast<uint16_t>(d));
        word(static_cast<uint16_t>(d >> 16));
    }
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }

    size_t size() const { return out_.size(); }
    // The bytes written so far, as they are: no header, no end record.
    std::vector<uint8_t> take() { return std::move(out_); }

    // The whole file: header, records and end record.
    std::vector<uint8_t> finish();

  private:
    void setDword(size_t at, uint32_t d) {
        for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(d >> (8 * i));
    }

    bool enhanced_;
    size_t most_;
    std::vector<uint8_t> out_;
    uint32_t records_ = 0;
    uint32_t longest_ = 3;
};

std::vector<uint8_t> Writer::finish() {
    std::vector<uint8_t> body;
    body.swap(out_);
    if (enhanced_) {
        // The header: a frame of 1000 x 1000 pixels of a device of 0.25 mm pixels.
        const uint32_t frame = kView * 25;
        emf(1, {0, 0, kView, kView, 0, 0, frame, frame, 0x464D4520u, 0x10000,
                0, 0, 16,    0,     0, 0, 1000,  1000,  250,         250});
        bytes(body.data(), body.size());
        emf(14, {0, 16, 20});  // the end record: no palette
        setDword(48, static_cast<uint32_t>(out_.size()));
        setDword(52, records_);
        return out_;
    }
    // The placeable header with the picture's box, then the metafile header.
    dword(0x9AC6CDD7u);
    word(0);
    for (uint32_t v : {0u, 0u, kView, kView}) word(static_cast<uint16_t>(v));
    word(1440);
    dword(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < out_.size(); i += 2) {
        sum ^= static_cast<uint16_t>(out_[i] | out_[i + 1] << 8);
    }
    word(sum);
    word(1);
    word(9);
    word(0x300);
    dword(static_cast<uint32_t>(9 + body.size() / 2 + 3));
    word(4);  // objects: every pattern deletes what it creates
    dword(longest_);
    word(0);
    bytes(body.data(), body.size());
    wmf(0, {});  // the end record
    return out_;
}

uint16_t lo(uint32_t v) {
    return static_cast<uint16_t>(v);
}
uint16_t hi(uint32_t v) {
    return static_cast<uint16_t>(v >> 16);
}

// Coordinates that wander over the picture.
uint32_t at(uint32_t i, uint32_t step) {
    return (i * step) % kView;
}

void pixels(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t color = i & 0xFFFFFF, x = at(i, 7), y = at(i / kView, 13) + i % 3;
        if (w.enhanced()) {
            w.emf(15, {x, y, color});
        } else {
            w.wmf(0x041F,
                  {lo(color), hi(color), static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
        }
    }
}

void pens(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t color = (i * 2654435761u) & 0xFFFFFF;
        const uint16_t x = static_cast<uint16_t>(at(i, 11)), y = static_cast<uint16_t>(at(i, 17));
        if (w.enhanced()) {
            w.emf(38, {1, 0, 1, 0, color});
            w.emf(37, {1});
            w.emf(27, {x, y});
            w.emf(54, {x + 20u, y + 10u});
            w.emf(37, {0x80000007u});  // the black pen
            w.emf(40, {1});
        } else {
            w.wmf(0x02FA, {0, 1, 0, lo(color), hi(color)});
            w.wmf(0x012D, {0});
            w.wmf(0x0214, {y, x});
            w.wmf(0x0213, {static_cast<uint16_t>(y + 10), static_cast<uint16_t>(x + 20)});
            w.wmf(0x01F0, {0});
        }
    }
}

void brushes(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t color = (i * 40503u + 7) & 0xFFFFFF;
        const uint16_t x = static_cast<uint16_t>(at(i, 19)), y = static_cast<uint16_t>(at(i, 23));
        if (w.enhanced()) {
            w.emf(39, {1, 0, color, 0});
            w.emf(37, {1});
            w.emf(43, {x, y, x + 9u, y + 7u});
            w.emf(37, {0x80000000u});  // the white brush
            w.emf(40, {1});
        } else {
            w.wmf(0x02FC, {0, lo(color), hi(color), 0});
            w.wmf(0x012D, {0});
            w.wmf(0x041B, {static_cast<uint16_t>(y + 7), static_cast<uint16_t>(x + 9), y, x});
            w.wmf(0x01F0, {0});
        }
    }
}

// A face name of its own for each font: "F" and the number in letters.
std::string faceFor(uint32_t i) {
    std::string face = "F";
    do {
        face += static_cast<char>('a' + i % 26);
        i /= 26;
    } while (i != 0);
    return face;
}

void fonts(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const std::string face = faceFor(i);
        const uint16_t x = static_cast<uint16_t>(at(i, 29)), y = static_cast<uint16_t>(at(i, 31));
        if (w.enhanced()) {
            const size_t r = w.beginEmf(82);
            w.dword(1);
            for (uint32_t v : {static_cast<uint32_t>(-20), 0u, 0u, 0u, 400u}) w.dword(v);
            w.dword(0);  // italic, underline, strike-out, character set
            w.dword(0);  // precisions, quality, pitch and family
            for (size_t k = 0; k < 32; ++k) w.word(k < face.size() ? face[k] : 0);
            w.endEmf(r);
            w.emf(37, {1});
            const size_t t = w.beginEmf(84);
            for (uint32_t v : {0u, 0u, 0u, 0u, 1u, 0u, 0u}) w.dword(v);  // bounds, mode, scales
            w.dword(x);
            w.dword(y);
            w.dword(2);   // characters
            w.dword(76);  // the string's offset
            w.dword(0);   // options
            for (int k = 0; k < 4; ++k) w.dword(0);
            w.dword(80);  // the advances' offset
            w.word('A');
            w.word('b');
            w.dword(10);
            w.dword(10);
            w.endEmf(t);
            w.emf(37, {0x8000000Du});  // the system font
            w.emf(40, {1});
        } else {
            const size_t r = w.beginWmf(0x02FB);
            for (uint16_t v : {uint16_t(0xFFEC), uint16_t{0}, uint16_t{0}, uint16_t{0},
                               uint16_t{400}, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0}}) {
                w.word(v);
            }
            char name[32] = {};
            std::memcpy(name, face.data(), face.size() < 31 ? face.size() : 31);
            w.bytes(name, sizeof name);
            w.endWmf(r);
            w.wmf(0x012D, {0});
            w.wmf(0x0521, {2, 'A' | 'b' << 8, y, x});
            w.wmf(0x01F0, {0});
        }
    }
}

void nesting(Writer& w, uint32_t count, uint32_t variant) {
    uint32_t saves = 0;
    for (; saves < count && !w.full(); ++saves) {
        if (variant % 3 == 1) {
            const uint32_t color = saves & 0xFFFFFF;
            if (w.enhanced()) {
                w.emf(24, {color});
            } else {
                w.wmf(0x0209, {lo(color), hi(color)});
            }
        }
        if ((variant / 3) % 2 == 1) {
            // A clip of its own at every level, narrowing and widening again.
            const uint16_t in = static_cast<uint16_t>(saves % 400);
            const uint16_t out = static_cast<uint16_t>(1000 - in);
            if (w.enhanced()) {
                w.emf(30, {in, in, out, out});
            } else {
                w.wmf(0x0416, {out, out, in, in});
            }
        }
        if (w.enhanced()) {
            w.emf(33, {});
        } else {
            w.wmf(0x001E, {});
        }
    }
    if (saves > 0) {
        // A line drawn at the deepest level, then the way back out.
        if (w.enhanced()) {
            w.emf(27, {10, 10});
            w.emf(54, {990, 990});
        } else {
            w.wmf(0x0214, {10, 10});
            w.wmf(0x0213, {990, 990});
        }
    }
    if (variant % 3 == 2 && saves > 0) {
        if (w.enhanced()) {
            w.emf(34, {static_cast<uint32_t>(-static_cast<int32_t>(saves))});
        } else {
            w.wmf(0x0127, {1});
        }
        return;
    }
    for (uint32_t i = 0; i < saves; ++i) {
        if (w.enhanced()) {
            w.emf(34, {0xFFFFFFFFu});
        } else {
            w.wmf(0x0127, {0xFFFF});
        }
    }
}

void texts(Writer& w, uint32_t count, uint32_t variant) {
    const uint32_t length = (variant % 256) * 64 + 64;
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint16_t x = static_cast<uint16_t>(at(i, 37)), y = static_cast<uint16_t>(at(i, 41));
        if (w.enhanced()) {
            const size_t t = w.beginEmf(84);
            for (uint32_t v : {0u, 0u, 0u, 0u, 1u, 0u, 0u}) w.dword(v);
            w.dword(x);
            w.dword(y);
            w.dword(length);
            w.dword(76);
            w.dword(0);
            for (int k = 0; k < 4; ++k) w.dword(0);
            w.dword(76 + 2 * length + (length % 2 != 0 ? 2 : 0));
            for (uint32_t k = 0; k < length; ++k) w.word(static_cast<uint16_t>('a' + (i + k) % 26));
            if (length % 2 != 0) w.word(0);
            for (uint32_t k = 0; k < length; ++k) w.dword(3);
            w.endEmf(t);
        } else {
            const uint32_t shown = length > 8000 ? 8000 : length;
            const size_t t = w.beginWmf(0x0521);
            w.word(static_cast<uint16_t>(shown));
            for (uint32_t k = 0; k < shown; ++k) {
                const char c = static_cast<char>('a' + (i + k) % 26);
                w.bytes(&c, 1);
            }
            if (shown % 2 != 0) w.bytes("", 1);
            w.word(y);
            w.word(x);
            w.endWmf(t);
        }
    }
}

void polyPolygons(Writer& w, uint32_t count, uint32_t variant) {
    const uint32_t outlines = variant % 128 + 2, corners = variant >= 128 ? 24 : 64;
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const size_t r = w.enhanced() ? w.beginEmf(91) : w.beginWmf(0x0538);
        if (w.enhanced()) {
            for (int k = 0; k < 4; ++k) w.dword(k < 2 ? 0 : kView);
            w.dword(outlines);
            w.dword(outlines * corners);
            for (uint32_t k = 0; k < outlines; ++k) w.dword(corners);
        } else {
            w.word(static_cast<uint16_t>(outlines));
            for (uint32_t k = 0; k < outlines; ++k) w.word(static_cast<uint16_t>(corners));
        }
        // Rings side by side, as a map's or a region's outlines; with variant 128 and above,
        // star-shaped outlines that cross each other, the costliest fills to cut.
        for (uint32_t k = 0; k < outlines; ++k) {
            const double cx = (k * 97 + i * 31) % (kView - 60) + 30.0;
            const double cy = (k * 59 + i * 17) % (kView - 60) + 30.0;
            for (uint32_t c = 0; c < corners; ++c) {
                uint32_t x, y;
                if (variant >= 128) {
                    x = (k * 37 + c * 211 + i) % kView;
                    y = (k * 53 + c * 97 + (c % 2) * 400 + i) % kView;
                } else {
                    const double a = 6.283185307179586 * c / corners;
                    x = static_cast<uint32_t>(cx + 25 * std::cos(a));
                    y = static_cast<uint32_t>(cy + 25 * std::sin(a));
                }
                w.word(static_cast<uint16_t>(x));
                w.word(static_cast<uint16_t>(y));
            }
        }
        if (w.enhanced()) {
            w.endEmf(r);
        } else {
            w.endWmf(r);
        }
    }
}

void curves(Writer& w, uint32_t count) {
    if (count == 0) return;
    if (!w.enhanced()) {
        // No paths in a Windows metafile: polylines of the same points.
        for (uint32_t i = 0; i < count && !w.full(); i += 1000) {
            const size_t r = w.beginWmf(0x0325);
            const uint32_t n = count - i < 1000 ? count - i : 1000;
            w.word(static_cast<uint16_t>(n));
            for (uint32_t k = 0; k < n; ++k) {
                w.word(static_cast<uint16_t>(at(i + k, 101)));
                w.word(static_cast<uint16_t>(at(i + k, 59)));
            }
            w.endWmf(r);
        }
        return;
    }
    w.emf(59, {});  // begin the path
    w.emf(27, {0, 0});
    for (uint32_t i = 0; i < count && !w.full(); i += 999) {
        const uint32_t n = count - i < 999 ? count - i : 999;  // whole curves of three points
        const size_t r = w.beginEmf(88);
        for (int k = 0; k < 4; ++k) w.dword(k < 2 ? 0 : kView);
        w.dword(n - n % 3);
        for (uint32_t k = 0; k < n - n % 3; ++k) {
            // Far-flung control points: each curve flattens into many lines.
            w.word(static_cast<uint16_t>((i + k) % 3 == 2 ? at(i + k, 7) : (k % 2) * kView));
            w.word(static_cast<uint16_t>((i + k) % 3 == 2 ? at(i + k, 13) : (k % 4 / 2) * kView));
        }
        w.endEmf(r);
    }
    w.emf(60, {});                    // end it
    w.emf(65, {});                    // flatten it
    w.emf(62, {0, 0, kView, kView});  // fill it
}

void hugeCounts(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        if (w.enhanced()) {
            // POLYLINE16, POLYPOLYGON16 and EXTTEXTOUTW claiming far more than they hold.
            w.emf(87, {0, 0, kView, kView, 0x7FFFFFFFu, 0x00050005u});
            w.emf(91, {0, 0, kView, kView, 0x40000000u, 0x7FFFFFFFu, 3});
            w.emf(84, {0, 0, 0, 0, 1, 0, 0, 5, 5, 0x7FFFFFF0u, 76, 0, 0, 0, 0, 0, 0});
        } else {
            w.wmf(0x0325, {0x7FFF, 5, 5});
            w.wmf(0x0538, {0x7FFF, 0x7FFF, 0x7FFF});
            w.wmf(0x0521, {0x7FFF, 'a' | 'b' << 8, 5, 5});
        }
    }
}

// A bitmap of `width` by `height` pixels in 24 bits, its colours from `seed`: the header and the
// bits, rows from the bottom.
std::vector<uint8_t> smallDib(uint32_t width, uint32_t height, uint32_t seed) {
    Writer d(true, SIZE_MAX);
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    for (uint32_t v : {40u, width, height}) d.dword(v);
    d.word(1);
    d.word(24);
    for (uint32_t v : {0u, stride * height, 0u, 0u, 0u, 0u}) d.dword(v);
    std::vector<uint8_t> out = d.take();
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < stride; ++x) {
            out.push_back(static_cast<uint8_t>(seed * 31 + x * 17 + y * 5));
        }
    }
    return out;
}

// A monochrome bitmap of 8 by 8 pixels: the header, two colours and the bits.
std::vector<uint8_t> monoDib(uint32_t seed) {
    Writer d(true, SIZE_MAX);
    for (uint32_t v : {40u, 8u, 8u}) d.dword(v);
    d.word(1);
    d.word(1);
    for (uint32_t v : {0u, 32u, 0u, 0u, 2u, 0u, 0u, seed & 0xFFFFFF}) d.dword(v);
    std::vector<uint8_t> out = d.take();
    for (uint32_t y = 0; y < 8; ++y) {
        out.push_back(static_cast<uint8_t>(0xAA >> (y % 2) ^ seed));
        for (int k = 0; k < 3; ++k) out.push_back(0);
    }
    return out;
}

// A run-length bitmap whose stream of `streamBytes` bytes declares 256 pixels for each of
// them: runs of 255 pixels of alternating indices.
std::vector<uint8_t> runBombDib(uint32_t streamBytes, bool four) {
    Writer d(true, SIZE_MAX);
    const uint32_t pixels = 256 * streamBytes, width = 1024, height = pixels / width;
    for (uint32_t v : {40u, width, height}) d.dword(v);
    d.word(1);
    d.word(four ? 4 : 8);
    for (uint32_t v : {four ? 2u : 1u, streamBytes, 0u, 0u, 2u, 0u, 0x0000FFu, 0xFF0000u}) {
        d.dword(v);
    }
    std::vector<uint8_t> out = d.take();
    for (uint32_t i = 0; i + 2 <= streamBytes; i += 2) {
        out.push_back(255);
        out.push_back(four ? 0x10 : static_cast<uint8_t>(i / 2 % 2));
    }
    return out;
}

// The length of a bitmap's header and colour table, as the records give it apart from its bits.
uint32_t infoLength(const std::vector<uint8_t>& dib) {
    const uint32_t bitCount = dib[14], used = dib[32] | dib[33] << 8;
    return 40 + 4 * (bitCount <= 8 ? (used != 0 ? used : 1u << bitCount) : 0);
}

// An enhanced record of a fixed part of `fixed` words after the type and size, then bitmaps
// whose header's offset and length, then bits' offset and length, go at a word of the record.
struct DibSlot {
    uint32_t headerAt;  // the word of the record (the type being word 0) of the header's offset
    const std::vector<uint8_t>* dib;
};
void emfWithBitmaps(Writer& w, uint32_t type, std::vector<uint32_t> fixed,
                    std::initializer_list<DibSlot> slots) {
    uint32_t at = 8 + 4 * static_cast<uint32_t>(fixed.size());
    for (const DibSlot& slot : slots) {
        const uint32_t info = infoLength(*slot.dib);
        const uint32_t size = static_cast<uint32_t>(slot.dib->size());
        fixed[slot.headerAt - 2] = at;
        fixed[slot.headerAt - 1] = info;
        fixed[slot.headerAt] = at + info;
        fixed[slot.headerAt + 1] = size - info;
        at += (size + 3) / 4 * 4;
    }
    const size_t r = w.beginEmf(type);
    for (uint32_t v : fixed) w.dword(v);
    for (const DibSlot& slot : slots) {
        w.bytes(slot.dib->data(), slot.dib->size());
        while (w.size() % 4 != 0) w.bytes("", 1);
    }
    w.endEmf(r);
}

// A Windows metafile record of the given words, then a packed bitmap.
void wmfWithBitmap(Writer& w, uint16_t function, std::initializer_list<uint16_t> words,
                   const std::vector<uint8_t>& dib) {
    const size_t r = w.beginWmf(function);
    for (uint16_t v : words) w.word(v);
    w.bytes(dib.data(), dib.size());
    w.endWmf(r);
}

constexpr uint32_t kSrcCopy = 0x00CC0020, kPatCopy = 0x00F00021;
constexpr uint32_t kIdentity[6] = {0x3F800000, 0, 0, 0x3F800000, 0, 0};  // floats 1, 0, 0, 1, 0, 0

void bitmaps(Writer& w, uint32_t count, uint32_t variant) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        std::vector<uint8_t> dib = smallDib(4 + i % 5, 3 + i % 4, i);
        const std::vector<uint8_t> mask = monoDib(i);
        const uint32_t x = at(i, 43), y = at(i, 47);
        const uint32_t family = (variant & 15) < 8 ? variant & 15 : i % 8;
        // Variant 16 and above: each bitmap declares 64 times the rows its bits hold, and set
        // bits claim them all.
        if ((variant & 16) != 0) {
            dib[9] = static_cast<uint8_t>(dib[8] >> 2);
            dib[8] = static_cast<uint8_t>(dib[8] << 6);
        }
        const uint16_t scans = (variant & 16) != 0 ? 0 : 2;
        std::vector<uint32_t> blt = {0, 0, kView, kView, x, y, 20, 16, kSrcCopy, 0, 0};
        blt.insert(blt.end(), kIdentity, kIdentity + 6);
        blt.insert(blt.end(), {0xFFFFFF, 0, 0, 0, 0, 0});  // colour, usage, bitmap
        if (!w.enhanced()) {
            const uint16_t sx = 0, sy = 0, cx = 20, cy = 16;
            const uint16_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
            switch (family % 4) {
                case 0:  // STRETCHDIB
                    wmfWithBitmap(w, 0x0F43,
                                  {lo(kSrcCopy), hi(kSrcCopy), 0, 3, 4, sy, sx, cy, cx, uy, ux},
                                  dib);
                    break;
                case 1:  // DIBSTRETCHBLT
                    wmfWithBitmap(w, 0x0B41,
                                  {lo(kSrcCopy), hi(kSrcCopy), 3, 4, sy, sx, cy, cx, uy, ux}, dib);
                    break;
                case 2:  // DIBBITBLT
                    wmfWithBitmap(w, 0x0940, {lo(kSrcCopy), hi(kSrcCopy), sy, sx, 3, 4, uy, ux},
                                  dib);
                    break;
                default:  // SETDIBTODEV, some scans only
                    wmfWithBitmap(w, 0x0D33, {0, scans, 1, 0, 0, 2, 4, uy, ux}, dib);
                    break;
            }
            continue;
        }
        switch (family) {
            case 0: {  // STRETCHDIBITS
                emfWithBitmaps(
                    w, 81, {0, 0, kView, kView, x, y, 0, 0, 4, 3, 0, 0, 0, 0, 0, kSrcCopy, 30, 24},
                    {DibSlot{12, &dib}});
                break;
            }
            case 1:  // SETDIBITSTODEVICE, some scans only
                emfWithBitmaps(w, 80,
                               {0, 0, kView, kView, x, y, 0, 0, 4, 2, 0, 0, 0, 0, 0, 1, scans},
                               {DibSlot{12, &dib}});
                break;
            case 2:  // BITBLT
                emfWithBitmaps(w, 76, blt, {DibSlot{21, &dib}});
                break;
            case 3:    // STRETCHBLT
            case 4:    // ALPHABLEND, with the pixels' own alpha
            case 5: {  // TRANSPARENTBLT
                std::vector<uint32_t> stretched = blt;
                if (family == 4) stretched[8] = 0x01800000;
                if (family == 5) stretched[8] = 0x00112233;
                stretched.insert(stretched.end(), {4, 3});
                emfWithBitmaps(w,
                               family == 3   ? 77
                               : family == 4 ? 114
                                             : 116,
                               stretched, {DibSlot{21, &dib}});
                break;
            }
            case 6: {  // MASKBLT
                std::vector<uint32_t> masked = blt;
                masked.insert(masked.end(), {1, 1, 0, 0, 0, 0, 0});
                emfWithBitmaps(w, 78, masked, {DibSlot{21, &dib}, DibSlot{28, &mask}});
                break;
            }
            default: {  // PLGBLT, turned
                std::vector<uint32_t> plg = {0,     0, kView,  kView, x + 5, y, x + 25,
                                             y + 5, x, y + 16, 0,     0,     4, 3};
                plg.insert(plg.end(), kIdentity, kIdentity + 6);
                plg.insert(plg.end(), {0xFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                emfWithBitmaps(w, 79, plg, {DibSlot{24, &dib}, DibSlot{31, &mask}});
                break;
            }
        }
    }
}

void runBombs(Writer& w, uint32_t count, uint32_t variant) {
    const std::vector<uint8_t> dib = runBombDib(4096, variant % 2 != 0);
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t x = at(i, 53), y = at(i, 59);
        if (w.enhanced()) {
            emfWithBitmaps(
                w, 81,
                {0, 0, kView, kView, x, y, 0, 0, 1024, 1024, 0, 0, 0, 0, 0, kSrcCopy, 100, 100},
                {DibSlot{12, &dib}});
        } else {
            wmfWithBitmap(w, 0x0F43,
                          {lo(kSrcCopy), hi(kSrcCopy), 0, 1024, 1024, 0, 0, 100, 100,
                           static_cast<uint16_t>(y), static_cast<uint16_t>(x)},
                          dib);
        }
    }
}

void patterns(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const std::vector<uint8_t> dib = i % 2 == 0 ? smallDib(8, 8, i) : monoDib(i);
        const uint32_t x = at(i, 61), y = at(i, 67);
        const uint16_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
        if (w.enhanced()) {
            emfWithBitmaps(w, i % 4 == 1 ? 93 : 94, {1, 0, 0, 0, 0, 0}, {DibSlot{4, &dib}});
            w.emf(37, {1});
            std::vector<uint32_t> patBlt = {0, 0, kView, kView, x, y, 30, 20, kPatCopy, 0, 0};
            patBlt.insert(patBlt.end(), kIdentity, kIdentity + 6);
            patBlt.insert(patBlt.end(), {0, 0, 0, 0, 0, 0});
            emfWithBitmaps(w, 76, patBlt, {});  // a rectangle blit of the pattern
            w.emf(43, {x, y + 25, x + 30, y + 45});
            w.emf(37, {0x80000000u});  // the white brush
            w.emf(40, {1});
        } else {
            wmfWithBitmap(w, 0x0142, {5, 0}, dib);
            w.wmf(0x012D, {0});
            w.wmf(0x061D, {lo(kPatCopy), hi(kPatCopy), 20, 30, uy, ux});
            w.wmf(0x0940,
                  {lo(kPatCopy), hi(kPatCopy), 0, 0, 0, 20, 30, static_cast<uint16_t>(y + 25), ux});
            w.wmf(0x041B, {static_cast<uint16_t>(y + 70), static_cast<uint16_t>(x + 30),
                           static_cast<uint16_t>(y + 50), ux});
            w.wmf(0x01F0, {0});
        }
    }
}

void clips(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t x = at(i, 71), y = at(i, 73);
        const uint16_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
        if (w.enhanced()) {
            w.emf(33, {});
            w.emf(30, {x, y, x + 60, y + 40});            // intersect
            w.emf(29, {x + 10, y + 10, x + 20, y + 20});  // exclude
            w.emf(26, {1, 2});                            // offset
            // A region of two rectangles, combined by the variant's mode.
            w.emf(75, {64, 1 + i % 5, 32, 1, 2, 32, x, y, x + 50, y + 30, x, y, x + 25, y + 15,
                       x + 25, y + 15, x + 50, y + 30});
            w.emf(59, {});
            w.emf(43, {x + 5, y + 5, x + 45, y + 35});
            w.emf(60, {});
            w.emf(67, {1 + i % 5});  // the path becomes the clip
            w.emf(27, {x, y});
            w.emf(54, {x + 60, y + 40});
            w.emf(34, {0xFFFFFFFFu});
        } else {
            w.wmf(0x001E, {});
            w.wmf(0x0416, {static_cast<uint16_t>(y + 40), static_cast<uint16_t>(x + 60), uy, ux});
            w.wmf(0x0415, {static_cast<uint16_t>(y + 20), static_cast<uint16_t>(x + 20),
                           static_cast<uint16_t>(y + 10), static_cast<uint16_t>(x + 10)});
            w.wmf(0x0220, {2, 1});
            w.wmf(0x0214, {uy, ux});
            w.wmf(0x0213, {static_cast<uint16_t>(y + 40), static_cast<uint16_t>(x + 60)});
            w.wmf(0x0127, {0xFFFF});
        }
    }
}

void gradients(Writer& w, uint32_t count, uint32_t variant) {
    const bool triangles = variant % 2 != 0;
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t x = at(i, 79), y = at(i, 83);
        if (!w.enhanced()) {
            w.wmf(0x0324, {3, static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                           static_cast<uint16_t>(x + 40), static_cast<uint16_t>(y),
                           static_cast<uint16_t>(x), static_cast<uint16_t>(y + 30)});
            continue;
        }
        const size_t r = w.beginEmf(118);
        for (uint32_t v : {0u, 0u, kView, kView}) w.dword(v);
        w.dword(3);  // vertices
        w.dword(triangles ? 1 : 1);
        w.dword(triangles ? 2 : i % 2);  // triangle, or horizontal or vertical rectangle
        const uint32_t corners[3][2] = {{x, y}, {x + 40, y + 30}, {x, y + 30}};
        for (int k = 0; k < 3; ++k) {
            w.dword(corners[k][0]);
            w.dword(corners[k][1]);
            w.word(static_cast<uint16_t>((i * 97 + k * 0x5000) & 0xFFFF));
            w.word(static_cast<uint16_t>(k * 0x7000));
            w.word(static_cast<uint16_t>(0xFFFF - k * 0x4000));
            w.word(0);
        }
        w.dword(0);
        w.dword(1);
        if (triangles) w.dword(2);
        w.endEmf(r);
    }
}

void geometricPens(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t x = at(i, 89), y = at(i, 97);
        // Styles 0 to 4 and the user style, round, square and flat caps, round, bevel and
        // mitre joins, 1 to 12 units wide.
        const uint32_t dash = i % 6 == 5 ? 7 : i % 6, cap = (i / 6 % 3) << 8,
                       join = (i / 18 % 3) << 12, width = 1 + i % 12;
        if (w.enhanced()) {
            const uint32_t entries = dash == 7 ? 4 : 0;
            const size_t r = w.beginEmf(95);
            for (uint32_t v : {1u, 0u, 0u, 0u, 0u, 0x10000u | dash | cap | join, width, 0u,
                               (i * 2654435761u) & 0xFFFFFF, 0u, entries}) {
                w.dword(v);
            }
            for (uint32_t k = 0; k < entries; ++k) w.dword(2 + k * 3);
            w.endEmf(r);
            w.emf(37, {1});
            w.emf(27, {x, y});
            w.emf(54, {x + 50, y + 20});
            w.emf(54, {x + 10, y + 40});
            w.emf(37, {0x80000007u});
            w.emf(40, {1});
        } else {
            w.wmf(0x02FA, {static_cast<uint16_t>(dash == 7 ? 0 : dash | cap | join),
                           static_cast<uint16_t>(width), 0, lo(i * 40503u), hi(i * 40503u & 0xFF)});
            w.wmf(0x012D, {0});
            w.wmf(0x0214, {static_cast<uint16_t>(y), static_cast<uint16_t>(x)});
            w.wmf(0x0213, {static_cast<uint16_t>(y + 20), static_cast<uint16_t>(x + 50)});
            w.wmf(0x01F0, {0});
        }
    }
}

void placedTexts(Writer& w, uint32_t count) {
    for (uint32_t i = 0; i < count && !w.full(); ++i) {
        const uint32_t x = at(i, 101), y = at(i, 103), length = 3 + i % 9;
        const uint32_t options = i % 3 == 0 ? 2u : i % 3 == 1 ? 4u : 6u;  // opaque, clipped, both
        if (w.enhanced()) {
            const size_t t = w.beginEmf(84);
            for (uint32_t v : {0u, 0u, 0u, 0u, 1u, 0u, 0u}) w.dword(v);
            w.dword(x);
            w.dword(y);
            w.dword(length);
            w.dword(76);
            w.dword(options);
            for (uint32_t v : {x, y, x + 8 * length / 2, y + 12}) w.dword(v);
            const uint32_t padded = (length + 1) / 2 * 2;
            w.dword(76 + 2 * padded);
            for (uint32_t k = 0; k < padded; ++k) {
                w.word(k < length ? static_cast<uint16_t>('A' + (i + k) % 26) : 0);
            }
            for (uint32_t k = 0; k < length; ++k) w.dword(4 + (i + k) % 7);
            w.endEmf(t);
        } else {
            const size_t t = w.beginWmf(0x0A32);
            w.word(static_cast<uint16_t>(y));
            w.word(static_cast<uint16_t>(x));
            w.word(static_cast<uint16_t>(length));
            w.word(static_cast<uint16_t>(options));
            for (uint32_t v : {x, y, x + 8 * length / 2, y + 12}) w.word(static_cast<uint16_t>(v));
            for (uint32_t k = 0; k < (length + 1) / 2 * 2; ++k) {
                const char c = k < length ? static_cast<char>('A' + (i + k) % 26) : 0;
                w.bytes(&c, 1);
            }
            for (uint32_t k = 0; k < length; ++k) w.word(static_cast<uint16_t>(4 + (i + k) % 7));
            w.endWmf(t);
        }
    }
}

}  // namespace

std::vector<uint8_t> hostileMetafile(const std::vector<HostilePart>& parts, bool enhanced,
                                     size_t mostBytes) {
    Writer w(enhanced, mostBytes);
    if (!enhanced) {
        w.wmf(0x0103, {8});  // anisotropic
        w.wmf(0x020B, {0, 0});
        w.wmf(0x020C, {kView, kView});
    }
    for (const HostilePart& part : parts) {
        switch (part.kind) {
            case Hostile::pixels:
                pixels(w, part.count);
                break;
            case Hostile::pens:
                pens(w, part.count);
                break;
            case Hostile::brushes:
                brushes(w, part.count);
                break;
            case Hostile::fonts:
                fonts(w, part.count);
                break;
            case Hostile::nesting:
                nesting(w, part.count, part.variant);
                break;
            case Hostile::texts:
                texts(w, part.count, part.variant);
                break;
            case Hostile::polyPolygons:
                polyPolygons(w, part.count, part.variant);
                break;
            case Hostile::curves:
                curves(w, part.count);
                break;
            case Hostile::hugeCounts:
                hugeCounts(w, part.count);
                break;
            case Hostile::bitmaps:
                bitmaps(w, part.count, part.variant);
                break;
            case Hostile::runBombs:
                runBombs(w, part.count, part.variant);
                break;
            case Hostile::patterns:
                patterns(w, part.count);
                break;
            case Hostile::clips:
                clips(w, part.count);
                break;
            case Hostile::gradients:
                gradients(w, part.count, part.variant);
                break;
            case Hostile::geometricPens:
                geometricPens(w, part.count);
                break;
            case Hostile::placedTexts:
                placedTexts(w, part.count);
                break;
        }
    }
    return w.finish();
}

std::vector<uint8_t> hostileFromRecipe(const uint8_t* data, size_t size, size_t mostBytes) {
    std::vector<HostilePart> parts;
    for (size_t i = 1; i + 4 <= size; i += 4) {
        const uint32_t count = (static_cast<uint32_t>(data[i + 1]) | data[i + 2] << 8) * 64u;
        parts.push_back(
            HostilePart{static_cast<Hostile>(data[i] % kHostileKinds), count, data[i + 3]});
    }
    return hostileMetafile(parts, size > 0 && (data[0] & 1) != 0, mostBytes);
}

}  // namespace vectest
