// hostile_metafiles.cpp: the repeated record patterns of hostile_metafiles.h.
#include "support/hostile_metafiles.h"

#include <cmath>
#include <cstring>
#include <string>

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
